#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Foundation/FeedText.hpp"

using Foundation::FeedText;

// A feed's text is kept to its bound as it comes, in any pieces: what fits is kept whole and
// trimmed; what goes on past the bound is its start, cut on a whole character, with an ellipsis,
// and says it was cut. White space before the text or past the bound counts for nothing.
TEST(FeedText, KeepsTextToItsBoundAndSaysWhereItWasCut) {
    constexpr std::size_t longest = FeedText::longest;
    const std::string ellipsis = "\u2026", euro = "\u20AC";
    const std::string full(longest, '1'), over = full + "2";
    std::string euros;  // the bound falls inside the last whole euro sign
    while (euros.size() <= longest) euros += euro;
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::string kept;
        bool cut;
    } cases[] = {
        {"a version", {"\n    1.3\n  "}, "1.3", false},
        {"a version in pieces", {"\n ", " 1.", "3", "\n"}, "1.3", false},
        {"as long as may be", {full}, full, false},
        {"indented, as long as may be, and followed by white space", {"\n      ", full, std::string(5000, ' '), "\n"}, full, false},
        {"a byte more", {over}, full + ellipsis, true},
        {"a byte more, in pieces", {full, "2"}, full + ellipsis, true},
        {"more after white space", {full, "   x"}, full + ellipsis, true},
        {"a megabyte", {std::string(1 << 20, '7')}, std::string(longest, '7') + ellipsis, true},
        {"a character across the bound", {euros}, euros.substr(0, euros.size() - euro.size()) + ellipsis, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FeedText text;
        for (const auto& piece : c.pieces) text.append(piece);
        EXPECT_EQ(text.trimmed(), c.kept);
        EXPECT_EQ(text.wasCut(), c.cut);
        text.clear();
        text.append("2.0");
        EXPECT_EQ(text.trimmed(), "2.0") << "cleared";
        EXPECT_FALSE(text.wasCut());
    }
}
