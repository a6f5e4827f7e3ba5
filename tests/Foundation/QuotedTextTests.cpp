#include <gtest/gtest.h>

#include <string>

#include "Foundation/QuotedText.hpp"

using Foundation::escapedText;

// Every control character is escaped, at both ends of each control range, and the characters
// just outside them are kept: C0 and DEL as bytes, the C1 controls (U+0080...U+009F) as their
// two UTF-8 bytes, which a terminal may obey as ESC followed by a letter.
TEST(EscapedText, EscapesEveryControlCharacterAndNothingBesideThem) {
    struct Case {
        std::string text, shown;
    } cases[] = {
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1F", "\\x1F"},
        {"\n\r\t", "\\x0A\\x0D\\x09"},
        {" ~", " ~"},
        {"\x7F", "\\x7F"},
        {"\u0080", "\\xC2\\x80"},
        {"\u009B[2J", "\\xC2\\x9B[2J"},
        {"\u009F", "\\xC2\\x9F"},
        {"\u00A0", "\u00A0"},
        {"\u00BF\u00C0", "\u00BF\u00C0"},
        {"\u0100\u0180", "\u0100\u0180"},  // a continuation byte 0x80 after another lead byte
        {"\u20AC", "\u20AC"},
        {"a\\b", "a\\x5Cb"},
        {"\xC2", "\xC2"},  // a lead byte cut short: nothing follows to make a control
        {"\xC2z", "\xC2z"},
    };
    for (const auto& c : cases) EXPECT_EQ(escapedText(c.text), c.shown) << c.shown;
    EXPECT_EQ(escapedText("say \"hi\"", "\""), "say \\x22hi\\x22");
}

// Quoted text longer than 40 bytes is cut short on a whole character, never inside one (a
// message then holds no broken UTF-8), and says so with "..."; the cut counts the text's own
// bytes, before escaping.
TEST(QuotedText, LongTextIsCutOnAWholeCharacter) {
    const std::string euro = "\u20AC", e = "\u00E9";
    std::string euros;
    for (int i = 0; i < 14; ++i) euros += euro;
    struct Case {
        std::string text, quoted;
    } cases[] = {
        {std::string(40, 'a'), "\"" + std::string(40, 'a') + "\""},
        {std::string(41, 'a'), "\"" + std::string(40, 'a') + "...\""},
        {std::string(38, 'a') + e, "\"" + std::string(38, 'a') + e + "\""},
        {std::string(39, 'a') + e, "\"" + std::string(39, 'a') + "...\""},
        {euros, "\"" + euros.substr(0, 39) + "...\""},
        {std::string(39, 'a') + "\n\n", "\"" + std::string(39, 'a') + "\\x0A...\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Foundation::quotedText(c.text), c.quoted) << c.quoted;
}
