/*
 * A single-line text view that keeps its text, caret, selection, undo and scrolling in edit_. It
 * turns keys and mouse positions into calls on edit_ and measures the text with the current font.
 * After an edit it scrolls the caret into view and tells the delegate when the text actually
 * changed. Ending keys and losing first responder report once to the delegate how editing ended.
 */
#include "AppKit/NSText.hpp"

#include <algorithm>

#include "AppKit/NSColor.hpp"
#include "AppKit/NSEvent.hpp"
#include "AppKit/NSWindow.hpp"
#include "CoreGraphics/CGContext.hpp"
#include "CoreGraphics/TextLayout.hpp"

namespace AppKit {

void NSText::setString(std::string s) {
    // Setting the text from code only redraws. The delegate is not told of a change.
    edit_.setText(std::move(s));
    setNeedsDisplay(true);
}

void NSText::setSelectedRange(NSRange range) {
    edit_.select(range.location, range.location + range.length);
    setNeedsDisplay(true);
}

void NSText::changed() {
    setNeedsDisplay(true);
    // Holding the delegate in a local keeps it alive while its callback runs.
    auto keep = delegate();
    if (auto* d = dynamic_cast<NSTextDelegate*>(keep.get())) d->textDidChange(*this);
}

void NSText::edited(const std::string& before) {
    // The caret is scrolled into view first. Then a changed text notifies the delegate, while a
    // move of only the caret or selection just redraws.
    edit_.scrollToCaret(measure(), lineWidth());
    if (edit_.text() != before)
        changed();
    else
        setNeedsDisplay(true);
}

TextEditing::Measure NSText::measure() const { return widths_.of(edit_.text(), font_->font()); }

CGFloat NSText::lineLeft() const { return bounds().minX() + (inset_ ? inset_->width : 0); }
// The width is clamped at zero. For example, with bounds 0 to 10 and an inset width of 12,
// lineLeft is 12 and the width is 0.
CGFloat NSText::lineWidth() const { return std::max<CGFloat>(0, bounds().maxX() - lineLeft()); }

// lineStart turns negative once the line scrolls left. A start of -30 gives an offset of 30, and
// any start of 0 or more gives 0.
CGFloat NSText::scrollOffset() const { return std::max<CGFloat>(0, -edit_.lineStart(measure(), lineWidth())); }

void NSText::insertText(const std::string& text) {
    if (editable_) apply([&] { edit_.insert(text); });
}

void NSText::deleteBackward() {
    if (editable_) apply([&] { edit_.deleteBackward(); });
}

void NSText::cut() {
    if (editable_) apply([&] { edit_.cut(); });
}

void NSText::paste() {
    if (editable_) apply([&] { edit_.paste(); });
}

void NSText::undo() {
    apply([&] { edit_.undo(); });
}

void NSText::redo() {
    apply([&] { edit_.redo(); });
}

void NSText::end(NSTextMovement movement) {
    if (ending_) return;
    // The flag stops a nested call while the delegate is being told, such as the
    // resignFirstResponder its callback may trigger, so each end is reported once.
    ending_ = true;
    auto keep = delegate();
    if (auto* d = dynamic_cast<NSTextDelegate*>(keep.get())) d->textDidEndEditing(*this, movement);
    ending_ = false;
}

bool NSText::resignFirstResponder() {
    end(NSTextMovement::other);
    return true;
}

void NSText::keyDown(const NSEvent& event) {
    const bool shift = event.flags().contains(ModifierFlags::shift());
    const bool command = event.flags().contains(ModifierFlags::command()) || event.flags().contains(ModifierFlags::control());
    // Return, Enter, Tab and Escape end editing even in a read-only field, and Shift turns Tab
    // into backtab.
    switch (event.keyCode()) {
    case KeyCode::returnKey:
    case KeyCode::keypadEnter: end(NSTextMovement::return_); return;
    case KeyCode::tab: end(shift ? NSTextMovement::backtab : NSTextMovement::tab); return;
    case KeyCode::escape: end(NSTextMovement::cancel); return;
    case KeyCode::deleteKey: deleteBackward(); return;
    default: break;
    }
    if (!editable_) return NSView::keyDown(event);
    const std::string before = edit_.text();
    // The arrows by their key codes too, whatever characters the event carries.
    if (event.keyCode() == KeyCode::leftArrow || event.keyCode() == KeyCode::rightArrow) {
        event.keyCode() == KeyCode::leftArrow ? edit_.moveLeft(shift) : edit_.moveRight(shift);
        return edited(before);
    }
    // With Command or Control the key's own character names the command.
    if (!edit_.handleKey(command ? event.charactersIgnoringModifiers() : event.characters(), shift, command))
        return NSView::keyDown(event);
    edited(before);
}

// Converts the point from window to view coordinates, then measures from the line's left edge, so
// 0 is where the unscrolled text begins.
CGFloat NSText::lineX(const NSEvent& event) const { return convert(event.locationInWindow(), nullptr).x - lineLeft(); }

void NSText::mouseDown(const NSEvent& event) {
    apply([&] { edit_.click(lineX(event), event.clickCount(), event.flags().contains(ModifierFlags::shift()), measure(), lineWidth()); });
}

void NSText::mouseDragged(const NSEvent& event) {
    apply([&] { edit_.drag(lineX(event), measure(), lineWidth()); });
}

void NSText::mouseUp(const NSEvent&) {}

std::shared_ptr<NSColor> NSText::selectionColor() const { return NSColor::controlAccentColor(); }
std::shared_ptr<NSColor> NSText::caretColor() const { return textColor_ ? textColor_ : NSColor::textColor(); }

void NSText::draw(CGRect) {
    auto* ctx = CoreGraphics::CGContext::current();
    if (!ctx) return;
    const CGRect b = bounds();
    if (drawsBackground_ && backgroundColor_) {
        ctx->setFillColor(backgroundColor_->cgColor());
        ctx->fill(b);
    }
    const auto colour = (textColor_ ? textColor_ : NSColor::textColor())->cgColor();
    const auto widthOf = measure();
    // Measuring "Xg" covers both ascenders and descenders, giving the same height whatever the
    // text.
    const CGFloat lineHeight = CoreGraphics::TextLayout::size(CoreGraphics::AttributedText("Xg", font_->font(), colour)).height;
    // The line sits where the inset puts it, else in the vertical middle, scrolled along it.
    CGFloat y = b.midY() - lineHeight / 2;
    if (inset_) y = isFlipped() ? b.minY() + inset_->height : b.maxY() - inset_->height - lineHeight;
    const CGFloat start = edit_.lineStart(widthOf, lineWidth()), x = lineLeft() + start;
    ctx->saveGState();
    // Clipping keeps scrolled-off text and the selection inside the field. restoreGState at the
    // end removes the clip.
    ctx->clip(b);
    if (edit_.hasSelection()) {
        const CGFloat from = widthOf(edit_.selectionStart()), to = widthOf(edit_.selectionEnd());
        if (auto c = selectionColor()) {
            ctx->setFillColor(c->cgColor());
            ctx->fill(CGRect{x + from, y, to - from, lineHeight});
        }
    }
    // Only what shows is laid out: a long line costs a frame no more than a short one.
    const auto shown = TextEditing::shown(edit_.text(), widthOf, start, lineWidth());
    const CoreGraphics::AttributedText text(edit_.text().substr(shown.from, shown.to - shown.from), font_->font(), colour,
                                            {CoreGraphics::TextAlignment::left, CoreGraphics::LineBreakMode::byClipping});
    const CGFloat shownWidth =
        shown.to == edit_.text().size() ? widthOf(shown.to) - shown.offset : CoreGraphics::TextLayout::size(text).width;
    ctx->drawText(text, {x + shown.offset, y, shownWidth + 1, lineHeight});
    auto w = window();
    // The caret is drawn only when there is no selection, the window is key, and this view is
    // first responder.
    if (!edit_.hasSelection() && w && w->isKeyWindow() && w->firstResponder().get() == this) {
        if (auto c = caretColor()) {
            ctx->setFillColor(c->cgColor());
            ctx->fill(CGRect{x + widthOf(edit_.caret()), y, TextEditing::caretWidth, lineHeight});
        }
    }
    ctx->restoreGState();
}

}  // namespace AppKit
