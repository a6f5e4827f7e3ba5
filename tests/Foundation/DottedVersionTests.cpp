#include <gtest/gtest.h>

#include <cstdint>

#include "Foundation/DottedVersion.hpp"

namespace {

using Foundation::DottedVersion;

constexpr std::int64_t max64 = INT64_MAX, min64 = INT64_MIN;

struct Case {
    const char* version;
    std::int64_t weight;
    bool read;
};

void expect(const Case& c) {
    EXPECT_EQ(DottedVersion::weight(c.version), c.weight) << '"' << c.version << '"';
    EXPECT_EQ(DottedVersion::canRead(c.version), c.read) << '"' << c.version << '"';
}

// Only dotted whole numbers are read; any other text still weighs something, by accident.
TEST(DottedVersion, WeighsDottedPartsAndReadsOnlyDottedWholeNumbers) {
    const Case cases[] = {
        {"1.2.3", 10203, true},    {"2.0", 20000, true},      {"1.10", 11000, true},     {"1.9", 10900, true},
        {"1.2.3.4", 10207, true},  {"2.0b1", 20000, false},   {"", 0, false},            {"1..2", 10200, false},
        {".1.", 10000, false},     {"1.2", 10200, true},      {"1.2.0", 10200, true},    {"0.99.0", 9900, true},
        {"1.0", 10000, true},      {"1.0.100", 10100, true},  {"1.1", 10100, true},      {"+1.-2", 9800, false},
        {" 1", 0, false},          {"1 ", 0, false},          {"0b1", 0, false},         {"...", 0, false},
        {"1.+", 10000, false},     {"-", 0, false},           {"1.2.3.4.5", 10212, true}, {"1.2.300", 10500, true},
        {"01.2", 10200, true},     {"1.", 10000, false},      {".", 0, false},
    };
    for (const auto& c : cases) expect(c);
}

// A part, a term or a sum beyond 64 bits saturates the weight, and such a version is not read;
// the largest that fit are.
TEST(DottedVersion, PartsAndSumsBeyondSixtyFourBitsSaturateAndAreNotRead) {
    const Case cases[] = {
        {"99999999999999999999", 0, false},  // the part itself is out of range: counts 0
        {"99999999999999999999.1", 100, false},
        {"9223372036854775807", max64, false},  // part x 10000 overflows
        {"922337203685478.1", max64, false},
        {"922337203685478", max64, false},
        {"-922337203685478", min64, false},
        {"922337203685477", 9223372036854770000, true},
        {"0.92233720368547759", max64, false},  // part x 100
        {"0.92233720368547758", 9223372036854775800, true},
        {"0.0.9223372036854775807.1", max64, false},  // running sum
        {"922337203685477.0.5807", max64, true},
        {"922337203685477.0.5808", max64, false},
        {"0.0.-9223372036854775808.-1", min64, false},
        {"9223372036854775807.-9223372036854775808", -1, false},  // each term saturates, their sum fits
    };
    for (const auto& c : cases) expect(c);
}

}  // namespace
