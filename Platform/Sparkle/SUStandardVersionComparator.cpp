/*
 * Compares versions by DottedVersion weight, giving -1, 0 or 1, so two different strings of equal
 * weight compare equal; canRead only forwards.
 */
#include "Sparkle/SUStandardVersionComparator.hpp"

#include "Foundation/DottedVersion.hpp"

namespace Sparkle {

int SUStandardVersionComparator::compareVersions(std::string_view a, std::string_view b) {
    const auto wa = Foundation::DottedVersion::weight(a), wb = Foundation::DottedVersion::weight(b);
    return wa < wb ? -1 : wa > wb ? 1 : 0;
}

bool SUStandardVersionComparator::canRead(std::string_view version) { return Foundation::DottedVersion::canRead(version); }

}  // namespace Sparkle
