/*
 * Holds a row's selection, emphasis, highlight style and background colour. When selection,
 * emphasis or style change, it passes the resulting background style to its cell views. Drawing
 * paints the background first and then the selection bar. The setters that change drawing mark the
 * row for display, except setSelected, which leaves that to its caller.
 */
#include "AppKit/NSTableRowView.hpp"

#include "AppKit/NSColor.hpp"
#include "AppKit/NSTableCellView.hpp"
#include "CoreGraphics/CGContext.hpp"

namespace AppKit {

void NSTableRowView::setSelected(bool selected) {
    // There is no early return here, so setting the same value still refreshes the cells' styles.
    selected_ = selected;
    updateCellBackgrounds();
}

void NSTableRowView::setEmphasized(bool emphasized) {
    if (emphasized == emphasized_) return;
    emphasized_ = emphasized;
    updateCellBackgrounds();
    setNeedsDisplay(true);
}

void NSTableRowView::setGroupRowStyle(bool flag) {
    groupRowStyle_ = flag;
    setNeedsDisplay(true);
}

void NSTableRowView::setSelectionHighlightStyle(NSTableViewSelectionHighlightStyle style) {
    highlightStyle_ = style;
    updateCellBackgrounds();
    setNeedsDisplay(true);
}

void NSTableRowView::setBackgroundColor(std::shared_ptr<NSColor> color) {
    backgroundColor_ = std::move(color);
    setNeedsDisplay(true);
}

NSBackgroundStyle NSTableRowView::interiorBackgroundStyle() const {
    // The style is emphasized only when the row is selected, the highlight style is not none, and
    // the row is emphasized. A selected row with style none reports normal.
    const bool shown = selected_ && highlightStyle_ != NSTableViewSelectionHighlightStyle::none;
    return shown && emphasized_ ? NSBackgroundStyle::emphasized : NSBackgroundStyle::normal;
}

void NSTableRowView::updateCellBackgrounds() {
    const auto style = interiorBackgroundStyle();
    // Only direct subviews that are NSTableCellView are updated. Cells nested deeper keep their
    // old style.
    for (const auto& sub : subviews())
        if (auto* cell = dynamic_cast<NSTableCellView*>(sub.get())) cell->setBackgroundStyle(style);
}

void NSTableRowView::drawBackground(CGRect) {
    auto* ctx = CoreGraphics::CGContext::current();
    if (!ctx || !backgroundColor_) return;
    ctx->setFillColor(backgroundColor_->cgColor());
    ctx->fill(bounds());
}

void NSTableRowView::drawSelection(CGRect) {
    auto* ctx = CoreGraphics::CGContext::current();
    if (!ctx || highlightStyle_ == NSTableViewSelectionHighlightStyle::none) return;
    const auto colour = emphasized_ ? NSColor::selectedContentBackgroundColor() : NSColor::unemphasizedSelectedContentBackgroundColor();
    ctx->setFillColor(colour->cgColor());
    // The bar is inset 5 on each side with corner radius 5. For example, a row 200 wide gets a bar
    // from x 5 to 195.
    ctx->fill(CoreGraphics::CGPath::roundedRect(bounds().insetBy(5, 0), 5));
}

void NSTableRowView::draw(CGRect dirtyRect) {
    drawBackground(dirtyRect);
    // isSelected is virtual, so a subclass that overrides it decides whether the bar is drawn over
    // the background.
    if (isSelected()) drawSelection(dirtyRect);
}

}  // namespace AppKit
