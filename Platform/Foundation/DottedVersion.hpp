#pragma once
#include <cstdint>
#include <string_view>

namespace Foundation {

// The one rule by which the plug-in kit's feed check and the application's updater read and
// order versions, so that the two never disagree about which version is newer.
struct DottedVersion {
    // The first dotted part counts 10000, the second 100, every later part 1 ("1.2.3" weighs
    // 10203, "1.10" 11000). Empty parts are skipped; a part that is not a whole decimal number
    // (optional sign, digits) counts 0. Versions come from the network, so a term or sum beyond
    // the 64-bit range saturates at its limit instead of overflowing.
    static std::int64_t weight(std::string_view version);

    // True for the versions the weight orders as written: dotted whole numbers (digits only, no
    // empty part, no sign or blank) whose every part, term and sum fits in 64 bits. Any other text
    // weighs what it does by accident ("2.0b1" as "2.0", "-1" below "0").
    static bool canRead(std::string_view version);
};

}  // namespace Foundation
