/*
 * A single-line text editing model over a UTF-8 string, with positions as byte offsets snapped to
 * character starts. Each edit first calls record, which pushes a whole-state snapshot unless it
 * continues a run of the same Step, and then calls replaceSelection. undo and redo swap snapshots
 * between two stacks. Layout functions take a Measure that gives the width of the first n bytes.
 * They derive a horizontal scroll, and they map x positions to offsets by binary search over
 * character boundaries. handleKey maps key strings onto these operations.
 */
#include "AppKit/TextEditing.hpp"

#include <algorithm>
#include <cctype>

#include "AppKit/NSPasteboard.hpp"

namespace AppKit {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The start of the character `at` falls in (the end stays the end).
std::size_t startOf(std::string_view text, std::size_t at) {
    // Steps back over continuation bytes. In "é" (two bytes), offset 1 gives 0.
    at = std::min(at, text.size());
    while (at > 0 && at < text.size() && continuation(text[at])) --at;
    return at;
}

std::size_t previousIn(std::string_view text, std::size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && continuation(text[at])) --at;
    return at;
}

std::size_t nextIn(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && continuation(text[at])) ++at;
    return at;
}

// The first character boundary where `reached` holds, found by halving (it holds from there
// on); past the text's end where it holds nowhere.
template <class Reached>
std::size_t firstBoundary(std::string_view text, Reached&& reached) {
    // high = size + 1 stands for "nowhere". Each probe is snapped to a character start, so the
    // predicate must be false then true along the text. For "ab" with b >= 1, probe 1 holds and
    // probe 0 does not, so the result is 1.
    std::size_t low = 0, high = text.size() + 1;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (reached(startOf(text, middle))) high = middle;
        else low = middle + 1;
    }
    return low;
}

std::size_t characters(std::string_view text) {
    // Counts lead bytes, which in valid UTF-8 is one per code point.
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return !continuation(c); }));
}

// What of `typed` becomes text, up to `most` characters: control bytes and the platform's
// private-use function-key characters are keys, not text. The cut falls at a character's start,
// and reading stops there, however long `typed` is.
std::string typable(std::string_view typed, std::size_t most) {
    std::string clean;
    std::size_t count = 0, length = 0;  // characters taken; bytes of the last one
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const auto b = static_cast<unsigned char>(typed[i]);
        // Control bytes and DEL are dropped outright.
        if (b < 0x20 || b == 0x7F) continue;
        if (b == 0xEF && i + 2 < typed.size() && (static_cast<unsigned char>(typed[i + 1]) & 0xFC) == 0x9C) {
            // Skips the remaining two bytes of such a function-key character.
            i += 2;
            continue;
        }
        // A continuation byte with no character to continue counts as one, so the bytes stay bounded.
        if (!continuation(typed[i]) || length == 0 || length == 4) {
            // The limit is checked before a new character is taken. With most = 1 on "ab", 'a' is
            // kept and reading stops at 'b'.
            if (count == most) break;
            ++count;
            length = 0;
        }
        clean += typed[i];
        ++length;
    }
    return clean;
}

// The one character `s` holds, or 0 when it holds more or less than one.
char32_t single(std::string_view s) {
    if (s.empty()) return 0;
    const auto b = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(s[i])); };
    // Only one-, two- and three-byte sequences decode; any other input gives 0.
    if (s.size() == 1) return b(0);
    if (s.size() == 2 && (b(0) & 0xE0) == 0xC0) return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    if (s.size() == 3 && (b(0) & 0xF0) == 0xE0) return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    return 0;
}

// Letters and digits (any character beyond ASCII counts as a letter) run together into a word.
bool wordByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 || std::isalnum(b) || c == '_';
}

}  // namespace

void TextEditing::setText(std::string text) {
    text_ = std::move(text);
    // The caret moves to the end with nothing selected. Old snapshots describe other text, so the
    // undo history is dropped.
    anchor_ = caret_ = text_.size();
    scroll_ = 0;
    forgetUndo();
}

std::size_t TextEditing::boundary(std::size_t at) const { return startOf(text_, at); }
std::size_t TextEditing::previous(std::size_t at) const { return previousIn(text_, at); }
std::size_t TextEditing::next(std::size_t at) const { return nextIn(text_, at); }

void TextEditing::select(std::size_t anchor, std::size_t caret) {
    anchor_ = boundary(anchor);
    caret_ = boundary(caret);
    // Ending the run makes the next edit push its own undo snapshot.
    run_ = Step::none;
}

void TextEditing::selectWord(std::size_t at) {
    if (text_.empty()) return select(0, 0);
    at = boundary(at);
    // At the very end, the word under the last character is chosen.
    if (at == text_.size()) at = previous(at);
    // Kind 1 is word bytes, kind 2 is spaces and kind 0 is anything else. For "ab cd" at offset 4,
    // the run widens to select 3..5.
    const auto kind = [&](std::size_t i) { return wordByte(text_[i]) ? 1 : text_[i] == ' ' ? 2 : 0; };
    const int k = kind(at);
    std::size_t from = at, to = next(at);
    if (k != 0) {
        while (from > 0 && kind(previous(from)) == k) from = previous(from);
        while (to < text_.size() && kind(to) == k) to = next(to);
    }
    select(from, to);
}

void TextEditing::record(Step kind) {
    // Consecutive steps of one kind share a snapshot. Typing "abc" as three inserts pushes one
    // snapshot, so undo returns to the text before 'a'. Every edit empties the redo stack.
    if (kind == Step::none || kind != run_) undo_.push_back({text_, anchor_, caret_});
    redo_.clear();
    run_ = kind;
}

void TextEditing::restore(const State& state) {
    text_ = state.text;
    anchor_ = state.anchor;
    caret_ = state.caret;
    run_ = Step::none;
}

void TextEditing::replaceSelection(std::string_view with) {
    const std::size_t start = selectionStart();
    text_.replace(start, selectionEnd() - start, with);
    // The selection collapses to a caret after the inserted bytes.
    anchor_ = caret_ = start + with.size();
}

void TextEditing::undo() {
    if (undo_.empty()) return;
    // The current state goes onto the redo stack first, so redo can return to it.
    redo_.push_back({text_, anchor_, caret_});
    restore(undo_.back());
    undo_.pop_back();
}

void TextEditing::redo() {
    if (redo_.empty()) return;
    undo_.push_back({text_, anchor_, caret_});
    restore(redo_.back());
    redo_.pop_back();
}

void TextEditing::forgetUndo() {
    undo_.clear();
    redo_.clear();
    run_ = Step::none;
}

void TextEditing::insert(std::string_view typed) { insert(typed, Step::typing); }

void TextEditing::insert(std::string_view typed, Step step) {
    const std::string clean = typable(typed, std::string::npos);
    // With nothing typable and nothing selected, no undo entry is made. With a selection, the
    // empty text deletes it.
    if (clean.empty() && !hasSelection()) return;
    record(step);
    replaceSelection(clean);
}

void TextEditing::deleteBackward() {
    if (!hasSelection() && caret_ == 0) return;
    record(Step::deletingBackward);
    // Widening the selection by one character backward lets replaceSelection remove that
    // character.
    if (!hasSelection()) anchor_ = previous(caret_);
    replaceSelection({});
}

void TextEditing::deleteForward() {
    if (!hasSelection() && caret_ == text_.size()) return;
    record(Step::deletingForward);
    if (!hasSelection()) anchor_ = next(caret_);
    replaceSelection({});
}

void TextEditing::moveLeft(bool extend) {
    if (extend) caret_ = previous(caret_);
    else anchor_ = caret_ = hasSelection() ? selectionStart() : previous(caret_);
    run_ = Step::none;
}

void TextEditing::moveRight(bool extend) {
    if (extend) caret_ = next(caret_);
    else anchor_ = caret_ = hasSelection() ? selectionEnd() : next(caret_);
    run_ = Step::none;
}

void TextEditing::moveToStart(bool extend) {
    caret_ = 0;
    if (!extend) anchor_ = 0;
    run_ = Step::none;
}

void TextEditing::moveToEnd(bool extend) {
    caret_ = text_.size();
    if (!extend) anchor_ = caret_;
    run_ = Step::none;
}

void TextEditing::copy() const {
    if (!hasSelection()) return;
    auto& pasteboard = NSPasteboard::general();
    pasteboard.clearContents();
    pasteboard.setString(selectedText());
}

void TextEditing::cut() {
    if (!hasSelection()) return;
    copy();
    // Step::none makes every cut its own undo step.
    record(Step::none);
    replaceSelection({});
}

void TextEditing::paste() {
    const auto text = NSPasteboard::general().stringForType();
    if (!text) return;
    // The bound cuts here: what the paste keeps of the field counts against it.
    const std::string_view selected = std::string_view(text_).substr(selectionStart(), selectionEnd() - selectionStart());
    // The limit counts characters. With a limit of 10 and a field of 8 characters with 3 selected,
    // kept is 5 and room is 5.
    const std::size_t kept = characters(text_) - characters(selected);
    const std::size_t room = pasteLimit_ > kept ? pasteLimit_ - kept : 0;
    // A full field ignores a paste that has text. A paste with nothing typable still reaches
    // insert, which deletes any selection.
    if (room == 0 && !typable(*text, 1).empty()) return;
    insert(typable(*text, room), Step::none);
}

bool TextEditing::handleKey(std::string_view characters, bool shift, bool commandOrControl) {
    // Multi-character input decodes to 0, so it matches no shortcut or special key below.
    const char32_t c = single(characters);
    if (commandOrControl) {
        switch (c) {
        case 'a': case 'A': selectAll(); return true;
        case 'c': case 'C': copy(); return true;
        case 'x': case 'X': cut(); return true;
        case 'v': case 'V': paste(); return true;
        case 'z': case 'Z': shift ? redo() : undo(); return true;
        default: break;
        }
    }
    switch (c) {
    // Both DEL and backspace delete backward.
    case 0x7F: case 0x08: deleteBackward(); return true;
    case forwardDelete: deleteForward(); return true;
    case leftArrow: moveLeft(shift); return true;
    case rightArrow: moveRight(shift); return true;
    case upArrow: case home: moveToStart(shift); return true;
    case downArrow: case end: moveToEnd(shift); return true;
    default: break;
    }
    // Command shortcuts not handled above return false, so something else may take them.
    if (commandOrControl || characters.empty()) return false;
    // Control characters and the function-key range are keys, not text.
    if (c != 0 && (c < 0x20 || (c >= 0xF700 && c <= 0xF8FF))) return false;
    insert(characters);
    return true;
}

double TextEditing::restingLineStart(const Measure& widthOf, std::size_t bytes, double width, double alignment) {
    // Caret width is kept free. When the text fits, the alignment fraction of the spare room
    // offsets it: with room 90, total 50 and alignment 0.5, the line starts at 20.
    const double room = std::max(0.0, width - caretWidth), total = widthOf(bytes);
    return total <= room ? (room - total) * std::clamp(alignment, 0.0, 1.0) : 0;
}

double TextEditing::lineStart(const Measure& widthOf, double width, double alignment) const {
    const double room = std::max(0.0, width - caretWidth), total = widthOf(text_.size());
    if (total <= room) return restingLineStart(widthOf, text_.size(), width, alignment);
    const double caretX = widthOf(caret_);
    // The inner clamp changes scroll_ only when the caret leaves the visible span, and the outer
    // clamp leaves no blank past the end. For room 100, total 300, caretX 250 and scroll_ 0, the
    // scroll becomes 150.
    const double scroll = std::clamp(std::clamp(scroll_, caretX - room, caretX), 0.0, total - room);
    return -scroll;
}

void TextEditing::scrollToCaret(const Measure& widthOf, double width, double alignment) {
    // The scroll is stored so later layouts keep it. Text that fits yields 0.
    scroll_ = std::max(0.0, -lineStart(widthOf, width, alignment));
}

std::size_t TextEditing::offsetAt(double x, const Measure& widthOf, double width, double alignment) const {
    const double at = x - lineStart(widthOf, width, alignment);
    // Offset 0 is width 0 without calling the measure.
    const auto widthAt = [&](std::size_t i) { return i == 0 ? 0 : widthOf(i); };
    // The first boundary at or past `at`, or the one before it where that is nearer.
    const std::size_t i = firstBoundary(text_, [&](std::size_t b) { return widthAt(b) >= at; });
    if (i > text_.size()) return text_.size();
    if (i == 0) return 0;
    const std::size_t before = previous(i);
    // Picks the nearer boundary. With widths 10 and 20 and at = 14, it picks the earlier one.
    return at - widthAt(before) < widthAt(i) - at ? before : i;
}

std::size_t TextEditing::characterAt(double x, const Measure& widthOf, double width, double alignment) const {
    const double at = x - lineStart(widthOf, width, alignment);
    // The first boundary wider than `at` ends the character under x, and previous gives that
    // character's start.
    const std::size_t end = firstBoundary(text_, [&](std::size_t b) { return b > 0 && widthOf(b) > at; });
    return end > text_.size() ? text_.size() : previous(end);
}

TextEditing::Shown TextEditing::shown(std::string_view text, const Measure& widthOf, double lineStart, double width) {
    if (text.empty()) return {};
    // The first character that ends right of the field's left edge (else the last), and the
    // first boundary at or past its right edge, each widened by a character.
    const std::size_t pastLeft = firstBoundary(text, [&](std::size_t b) { return b > 0 && lineStart + widthOf(b) > 0; });
    const std::size_t from = previousIn(text, previousIn(text, std::min(pastLeft, text.size())));
    const std::size_t right = firstBoundary(text, [&](std::size_t b) { return lineStart + widthOf(b) >= width; });
    const std::size_t to = std::max(nextIn(text, std::min(right, text.size())), nextIn(text, from));
    // The caller gets a byte range and the x where it begins, so only the visible slice is drawn.
    return {from, to, from == 0 ? 0 : widthOf(from)};
}

void TextEditing::click(double x, int clickCount, bool extend, const Measure& widthOf, double width, double alignment) {
    // Three or more clicks select all. Two clicks take the word of the character under x, not of
    // the nearest gap.
    if (clickCount >= 3) return selectAll();
    if (clickCount == 2) return selectWord(characterAt(x, widthOf, width, alignment));
    const std::size_t at = offsetAt(x, widthOf, width, alignment);
    select(extend ? anchor_ : at, at);
}

void TextEditing::drag(double x, const Measure& widthOf, double width, double alignment) {
    // The anchor set by the click stays put while the caret follows the pointer.
    select(anchor_, offsetAt(x, widthOf, width, alignment));
}

}  // namespace AppKit
