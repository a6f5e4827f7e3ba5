#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>

#include "AppKit/TextEditing.hpp"
#include "CoreGraphics/Font.hpp"

namespace AppKit {

// How wide the first bytes of a field's one line are drawn in its font, each width laid out once
// and kept while the line and the font stay as they are: a field asks for the same few (the whole
// line, the caret, the selection's ends, the edges of what shows) each time it is drawn, and a
// line is laid out again only when it changes, whatever its length.
class LineWidths {
public:
    // With `caretClearsInk`, the whole line is as wide as its last glyph's ink reaches plus
    // TextEditing::caretClearance where that is further: some glyphs (f, K, r) reach to or past
    // their advance, and the caret after the last one keeps clear of it.
    explicit LineWidths(bool caretClearsInk = false) : caretClearsInk_(caretClearsInk) {}

    // The widths of `text` in `font`, as TextEditing asks for them; valid while this object
    // lives. What was kept for another text or font is forgotten.
    TextEditing::Measure of(const std::string& text, const CoreGraphics::Font& font);

private:
    double measure(std::size_t bytes);

    bool caretClearsInk_;
    std::string text_;
    CoreGraphics::Font font_;
    std::unordered_map<std::size_t, double> widths_;
};

}  // namespace AppKit
