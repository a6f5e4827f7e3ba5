#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestSupport/ScratchDirectory.hpp"

namespace CoreGraphicsTests {

// The font file `from` with its family renamed: every name of the name table in which `family`
// appears has it replaced by `other`, of the same length, so that the face can be told from
// the one it was copied from (and from the system's copy of it).
inline void copyFontRenamed(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& family, const std::string& other) {
    ASSERT_EQ(family.size(), other.size());
    std::string font = TestSupport::contentsOf(from.string());
    const auto u16 = [&](std::size_t at) { return std::size_t(std::uint8_t(font[at])) << 8 | std::uint8_t(font[at + 1]); };
    const auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    std::size_t name = 0;
    for (std::size_t table = 0; table < u16(4); ++table)
        if (font.compare(12 + 16 * table, 4, "name") == 0) name = u32(12 + 16 * table + 8);
    ASSERT_NE(name, 0u) << "no name table in " << from;
    std::string wide, otherWide;  // as UTF-16BE, the Windows names
    for (std::size_t i = 0; i < family.size(); ++i) wide += {'\0', family[i]}, otherWide += {'\0', other[i]};
    int renamed = 0;
    for (std::size_t record = 0; record < u16(name + 2); ++record) {
        const std::size_t at = name + 6 + 12 * record;
        const std::size_t begin = name + u16(name + 4) + u16(at + 10), length = u16(at + 8);
        const bool windows = u16(at) == 3 || u16(at) == 0;
        const std::string& was = windows ? wide : family;
        const std::string& now = windows ? otherWide : other;
        for (std::size_t hit = font.find(was, begin); hit != std::string::npos && hit + was.size() <= begin + length;
             hit = font.find(was, hit + was.size())) {
            font.replace(hit, was.size(), now);
            ++renamed;
        }
    }
    ASSERT_GT(renamed, 0) << family << " is named nowhere in " << from;
    std::ofstream(to, std::ios::binary) << font;
}

}  // namespace CoreGraphicsTests
