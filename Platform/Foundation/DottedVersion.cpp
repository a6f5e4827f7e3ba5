/*
 * Weighs a dotted version as a sum of its parts, each times a falling place factor, and tells
 * whether a version is plain enough for that sum to order it. `weight` takes a saturated sum as it
 * comes, while `canRead` refuses any text whose parts, terms or sum leave the 64-bit range.
 */
#include "Foundation/DottedVersion.hpp"

#include <cstdint>

#include "Foundation/NumberText.hpp"
#include "Foundation/Strings.hpp"

namespace Foundation {

namespace {

// The weight, noting whether a term or the sum went past the 64-bit range.
std::int64_t weigh(std::string_view version, bool& overflow) {
    std::int64_t weight = 0;
    std::int64_t factor = 10000;
    for (const auto& part : split(version, '.')) {
        const std::int64_t number = NumberText::parseInt64(part).value_or(0);
        std::int64_t term = 0;
        if (__builtin_mul_overflow(number, factor, &term)) {
            overflow = true;
            // The term saturates toward its own sign, so a huge negative part still weighs as low
            // as it can.
            term = number < 0 ? INT64_MIN : INT64_MAX;
        }
        if (__builtin_add_overflow(weight, term, &weight)) {
            overflow = true;
            weight = term < 0 ? INT64_MIN : INT64_MAX;
        }
        factor = factor == 10000 ? 100 : 1;
    }
    return weight;
}

}  // namespace

std::int64_t DottedVersion::weight(std::string_view version) {
    bool ignored = false;
    return weigh(version, ignored);
}

bool DottedVersion::canRead(std::string_view version) {
    for (const auto& part : split(version, '.', false)) {
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return false;
        // Digits beyond the 64-bit range would count 0.
        if (!NumberText::parseInt64(part)) return false;
    }
    bool overflow = false;
    (void)weigh(version, overflow);
    return !overflow;
}

}  // namespace Foundation
