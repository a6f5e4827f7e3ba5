/*
 * Keeps the drawn widths of one line's byte prefixes and gives TextEditing a measure function
 * bound to this object.
 */
#include "AppKit/LineWidths.hpp"

#include <algorithm>

#include "CoreGraphics/TextLayout.hpp"

namespace AppKit {

TextEditing::Measure LineWidths::of(const std::string& text, const CoreGraphics::Font& font) {
    // A different text or font drops every kept width.
    if (text != text_ || !(font == font_)) {
        text_ = text;
        font_ = font;
        widths_.clear();
    }
    return [this](std::size_t bytes) { return measure(bytes); };
}

double LineWidths::measure(std::size_t bytes) {
    // Counts past the end are clamped, so they share the whole line's width.
    bytes = std::min(bytes, text_.size());
    if (auto kept = widths_.find(bytes); kept != widths_.end()) return kept->second;
    const CoreGraphics::AttributedText prefix(text_.substr(0, bytes), font_, CoreGraphics::CGColor::black());
    double width = CoreGraphics::TextLayout::size(prefix).width;
    // The ink rule applies only to the whole, non-empty line, where the caret follows the last
    // glyph.
    if (caretClearsInk_ && bytes > 0 && bytes == text_.size())
        width = std::max(width, CoreGraphics::TextLayout::inkRect(prefix, {}).maxX() + TextEditing::caretClearance);
    return widths_[bytes] = width;
}

}  // namespace AppKit
