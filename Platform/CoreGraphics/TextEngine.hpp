#pragma once
// Internal to the library: the one place text is laid out, for measuring and drawing alike.
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <pango/pangocairo.h>

#include "CoreGraphics/AttributedText.hpp"

namespace CoreGraphics {

// A text laid out for a width: one pango layout, or for a long wrapped text several stacked one
// under the other, each showing whole lines of it, so that pango (whose cost grows faster than a
// paragraph's length) is never handed a long one. Used under TextEngine::lock().
class StackedLayout {
public:
    struct Piece {
        PangoLayout* layout;  // owned
        int lines;            // how many of its first lines it shows: the rest are the next piece's
        int y;                // where its top lies in the stack, in pango units
    };
    StackedLayout() = default;
    StackedLayout(StackedLayout&& other) noexcept : pieces_(std::exchange(other.pieces_, {})) {}
    StackedLayout& operator=(StackedLayout&& other) noexcept {
        std::swap(pieces_, other.pieces_);
        return *this;
    }
    ~StackedLayout();
    // Takes `layout`.
    void add(PangoLayout* layout, int lines, int y) { pieces_.push_back({layout, lines, y}); }
    const std::vector<Piece>& pieces() const { return pieces_; }

    // As pango_layout_get_extents, of the lines shown.
    void extents(PangoRectangle* ink, PangoRectangle* logical) const;
    // Of the first line, from the top.
    int baseline() const;
    // The width the layouts are given, -1: none.
    int width() const;
    bool isEllipsized() const;
    // Calls f(line, ink, logical, baseline) for each line shown, top to bottom, its rectangles and
    // baseline where they lie in the stack.
    template <class F>
    void forEachLine(F&& f) const {
        for (const Piece& piece : pieces_) {
            PangoLayoutIter* it = pango_layout_get_iter(piece.layout);
            for (int i = 0; i < piece.lines; ++i) {
                PangoRectangle ink, logical;
                pango_layout_iter_get_line_extents(it, &ink, &logical);
                ink.y += piece.y;
                logical.y += piece.y;
                f(pango_layout_iter_get_line_readonly(it), ink, logical, pango_layout_iter_get_baseline(it) + piece.y);
                if (!pango_layout_iter_next_line(it)) break;
            }
            pango_layout_iter_free(it);
        }
    }
    // Draws the lines with the stack's top left at (x, y).
    void draw(cairo_t* cr, double x, double y) const;

private:
    std::vector<Piece> pieces_;
};

class TextEngine {
public:
    // Every use of pango goes through this lock (its font map is not thread-safe).
    static std::recursive_mutex& lock();
    // A wrapped text longer than this many bytes is laid out a window of it at a time, cut
    // where a character starts (a letter with thousands of marks is laid out whole, up to this
    // many bytes: one longer costs too much to shape whole, and is cut where text is cut).
    static constexpr std::size_t wrapWindow = 4096;
    // The text laid out for a box `width` wide (<= 0: unbounded). A wrapped text longer than
    // `window` is laid out a window at a time, with the lines of one whole layout.
    static StackedLayout makeLayout(const AttributedText& text, double width, std::size_t window = wrapWindow);
    // The same, shared with the recent requests for this very text (colours included) and
    // width, so that drawing a frame again shapes nothing. Not to be changed.
    static std::shared_ptr<const StackedLayout> sharedLayout(const AttributedText& text, double width);
    // How far right a layout without a set width sits in a box of `boxWidth` (its alignment,
    // for text that is clipped rather than wrapped).
    static double alignmentOffset(const StackedLayout& layout, const AttributedText& text, double boxWidth);
    // The same from a layout's set width (layoutWidth) and the logical width it measured.
    static double alignmentOffset(TextAlignment alignment, int layoutWidth, double logicalWidth, double boxWidth);
    // Describes the face a font request resolves to. Caller frees.
    static PangoFontDescription* describe(const Font& font);
    // A request for a layout: the text and the width its layout is given (layoutWidth). The
    // hash leaves colours out (texts differing only in colour share a bucket); equality
    // compares them.
    struct LayoutKey {
        AttributedText text;
        int layoutWidth;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };
    struct LayoutKeyHash {
        std::size_t operator()(const LayoutKey& key) const;
    };

    // After fonts were added to fontconfig.
    static void fontsChanged();
    // Counts fontsChanged() calls: what was measured under an older count may have changed.
    static unsigned long fontGeneration();
    // The width a layout is given for a box `width` wide (-1: none), as makeLayout sets it.
    static int layoutWidth(const AttributedText& text, double width);

    // Wrapped text keeps an address (scheme://...) whole on a line where it fits, else in pieces
    // that break only after a '/' of its path, at most this many in a text (an address kept
    // whole is one): past them, the rest breaks wherever text may. A server may send an address
    // of thousands of parts, or thousands of addresses.
    static constexpr int mostAddressPieces = 64;

private:
    static PangoFontDescription* describeFace(const Font& font);
};

}  // namespace CoreGraphics
