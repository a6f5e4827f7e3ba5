/*
 * Draws a menu as an overlay view inside a window and runs the loop that tracks it until an item
 * is chosen or the menu is dismissed. track builds a root MenuPresentation, sizes it with measure
 * and place, shows it, and passes each event to handle. handle sends pointer events to the
 * innermost open menu under the point and key events to the innermost open menu. Each presentation
 * owns at most one child for an open submenu and points back to its parent, and closeSubmenu takes
 * the chain down from its deepest level. The file-wide `tracked` pointer names the presentation
 * last shown, and track restores the previous one when it returns.
 */
#include "AppKit/MenuPresentation.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "AppKit/NSAppearance.hpp"
#include "AppKit/NSApplication.hpp"
#include "AppKit/NSColor.hpp"
#include "AppKit/NSFont.hpp"
#include "AppKit/NSMenu.hpp"
#include "AppKit/NSMenuDelegate.hpp"
#include "AppKit/NSView.hpp"
#include "AppKit/NSWindow.hpp"
#include "AppKit/PostNotification.hpp"
#include "AppKit/WindowBackend.hpp"
#include "CoreGraphics/CGContext.hpp"
#include "CoreGraphics/Path.hpp"
#include "CoreGraphics/TextLayout.hpp"
#include "Dispatch/Clock.hpp"
#include "Foundation/NotificationCenter.hpp"

namespace AppKit {

namespace {

// Sizes in the menu's own points; place multiplies them by the scale to get sizes in the window's
// content.
constexpr CGFloat rowHeight = 22, separatorHeight = 11, padding = 5, leading = 22, trailing = 20, radius = 6;
constexpr CGFloat minimumWidth = 120;
// Between an item's title and its shortcut, and the room of a submenu's arrow.
constexpr CGFloat shortcutGap = 28, arrowRoom = 12;
// A submenu overlaps its menu this much, as a desktop's do.
constexpr CGFloat submenuOverlap = 3;

// What current() reports: show sets it, closeSubmenu hands it back to the parent, and track
// restores the earlier value when it ends.
const MenuPresentation* tracked = nullptr;

// An alternate shows in place of the item before it only while its modifiers are held; the
// menu here shows the primary items.
bool hiddenFromView(const NSMenuItem& item) { return item.isHidden() || item.isAlternate(); }

// The menu's own font when it has one, else the system font at its usual size.
std::shared_ptr<NSFont> itemFont(const NSMenuItem& item) {
    auto menu = item.menu();
    return menu && menu->font() ? menu->font() : NSFont::systemFont(NSFont::systemFontSize());
}

// Long titles are truncated at the tail to fit the row.
CoreGraphics::AttributedText titleText(const NSMenuItem& item, const CoreGraphics::CGColor& color) {
    return CoreGraphics::AttributedText(item.title(), itemFont(item)->font(), color,
                                        {CoreGraphics::TextAlignment::left, CoreGraphics::LineBreakMode::byTruncatingTail});
}

// Right-aligned and drawn in the same rectangle as the title, so it sits at the row's right end.
CoreGraphics::AttributedText shortcut(const NSMenuItem& item, const CoreGraphics::CGColor& color) {
    return CoreGraphics::AttributedText(MenuPresentation::shortcutText(item), itemFont(item)->font(), color,
                                        {CoreGraphics::TextAlignment::right, CoreGraphics::LineBreakMode::byClipping});
}

// The name a key equivalent's key goes by on the desktop.
std::string keyName(const std::string& key) {
    // Keys that have a name are looked up first; both Backspace entries give the same name.
    static const std::pair<const char*, const char*> named[] = {
        {"\r", "Return"}, {"\x03", "Enter"}, {"\x1b", "Esc"}, {"\t", "Tab"}, {" ", "Space"}, {"\x7f", "Backspace"},
        {"\x08", "Backspace"}, {"\uF728", "Delete"}, {"\uF700", "Up"}, {"\uF701", "Down"}, {"\uF702", "Left"},
        {"\uF703", "Right"}, {"\uF729", "Home"}, {"\uF72B", "End"}, {"\uF72C", "Page Up"}, {"\uF72D", "Page Down"}};
    for (auto [k, name] : named)
        if (key == k) return name;
    // The platform's function keys are U+F704 ... U+F70F.
    if (key.size() == 3 && static_cast<unsigned char>(key[0]) == 0xEF && static_cast<unsigned char>(key[1]) == 0x9C) {
        // The third byte counts the function keys from zero, so values 0 through 11 give F1
        // through F12 and others fall through.
        const int n = static_cast<unsigned char>(key[2]) - 0x84;
        if (n >= 0 && n < 12) return "F" + std::to_string(n + 1);
    }
    // A single character is shown upper-cased, so "q" reads "Q"; anything longer is shown as it
    // is.
    if (key.size() == 1) return std::string(1, char(std::toupper(static_cast<unsigned char>(key[0]))));
    return key;
}

struct Palette {
    CoreGraphics::CGColor background, border, text, disabled, separator, highlight, highlightedText;
};

// The highlight is the accent color resolved for this appearance; the other colors are greys that
// depend only on whether the appearance is dark.
Palette palette(const NSAppearance& appearance) {
    const auto accent = NSColor::controlAccentColor()->resolved(appearance);
    if (appearance.isDark())
        return {CoreGraphics::CGColor::gray(0.17), CoreGraphics::CGColor::gray(0.38), CoreGraphics::CGColor::gray(0.92),
                CoreGraphics::CGColor::gray(0.5), CoreGraphics::CGColor::gray(0.32), accent, CoreGraphics::CGColor::white()};
    return {CoreGraphics::CGColor::gray(0.97), CoreGraphics::CGColor::gray(0.72), CoreGraphics::CGColor::gray(0.1),
            CoreGraphics::CGColor::gray(0.6), CoreGraphics::CGColor::gray(0.85), accent, CoreGraphics::CGColor::white()};
}

}  // namespace

// The menu's picture over the window's content.
class MenuPresentation::OverlayView : public NSView {
    VZ_OBJECT(OverlayView, NSView)
public:
    // Cleared by hide, after which draw paints nothing.
    const MenuPresentation* presentation = nullptr;
    // Flipped so y grows downward, matching the rows that measure stacks from the top.
    bool isFlipped() const override { return true; }
    void draw(CGRect) override {
        auto* ctx = CoreGraphics::CGContext::current();
        if (!ctx || !presentation) return;
        const Palette p = palette(presentation->appearance());
        const CGRect box = bounds();
        // A one-point border: the outline is filled in the border color, then a rounded rectangle
        // inset by one point is filled in the background color.
        auto outline = CoreGraphics::CGPath::roundedRect(box, radius);
        ctx->setFillColor(p.border);
        ctx->fill(outline);
        ctx->setFillColor(p.background);
        ctx->fill(CoreGraphics::CGPath::roundedRect({box.origin.x + 1, box.origin.y + 1, box.size.width - 2, box.size.height - 2}, radius - 1));
        const auto& items = presentation->menu_.items();
        // rows_ holds one rectangle per item, in item order, as measure built it.
        for (std::size_t i = 0; i < items.size(); ++i) {
            const NSMenuItem& item = *items[i];
            const CGRect row = presentation->rows_[i];
            if (hiddenFromView(item)) continue;
            if (item.isSeparatorItem()) {
                ctx->setFillColor(p.separator);
                ctx->fill(CGRect{row.origin.x + 10, row.origin.y + row.size.height / 2, row.size.width - 20, 1});
                continue;
            }
            const bool lit = int(i) == presentation->highlighted_;
            if (lit) {
                ctx->setFillColor(p.highlight);
                ctx->fill(CoreGraphics::CGPath::roundedRect({row.origin.x + 5, row.origin.y, row.size.width - 10, row.size.height}, 4));
            }
            // A lit row always uses the highlighted text color; otherwise disabled items and
            // section headers are greyed.
            const auto color = lit ? p.highlightedText : item.isEnabled() && !item.isSectionHeader() ? p.text : p.disabled;
            // Items whose state is on get a check mark in the leading margin.
            if (item.state() == ControlStateValue::on)
                ctx->drawText(CoreGraphics::AttributedText("\u2713", NSFont::systemFont(NSFont::systemFontSize())->font(), color),
                              {row.origin.x + 7, row.origin.y + 3, leading - 7, row.size.height - 3});
            // The shared right edge of the arrow's tip and of the right-aligned shortcut.
            const CGFloat right = row.origin.x + row.size.width - trailing / 2 - 2;
            ctx->drawText(titleText(item, color), {row.origin.x + leading, row.origin.y + 3, right - row.origin.x - leading, row.size.height - 3});
            if (item.hasSubmenu()) {
                // An arrow pointing to where the submenu opens.
                const CGFloat cy = row.origin.y + row.size.height / 2;
                CoreGraphics::CGPath arrow;
                arrow.move({right - 5, cy - 4});
                arrow.addLine({right, cy});
                arrow.addLine({right - 5, cy + 4});
                arrow.closeSubpath();
                ctx->setFillColor(color);
                ctx->fill(arrow);
            } else if (!item.keyEquivalent().empty()) {
                // The shortcut is dimmed unless its row is lit.
                ctx->drawText(shortcut(item, lit ? p.highlightedText : p.disabled),
                              {row.origin.x + leading, row.origin.y + 3, right - row.origin.x - leading, row.size.height - 3});
            }
        }
    }

protected:
    using NSView::NSView;
};

// keptMenu_ keeps a shared reference to the menu for the notifications; without an appearance the
// window's effective one is used, and a scale of zero or less counts as 1.
MenuPresentation::MenuPresentation(NSMenu& menu, NSWindow& window, std::shared_ptr<NSAppearance> appearance, CGFloat scale,
                                   MenuPresentation* parent)
    : menu_(menu), keptMenu_(menu.sharedAs<NSMenu>()), window_(window),
      appearance_(appearance ? std::move(appearance) : window.effectiveAppearance()), scale_(scale > 0 ? scale : 1),
      parent_(parent) {}

MenuPresentation::~MenuPresentation() = default;

const MenuPresentation* MenuPresentation::current() { return tracked; }

// For example, an item with Command and Shift and key "q" gives "Ctrl+Shift+Q", and so does key
// "Q" with Command alone, because an upper-case key adds Shift.
std::string MenuPresentation::shortcutText(const NSMenuItem& item) {
    const std::string& key = item.keyEquivalent();
    if (key.empty() || item.isSeparatorItem()) return {};
    const ModifierFlags m = item.keyEquivalentModifierMask();
    const bool upper = key.size() == 1 && std::isupper(static_cast<unsigned char>(key[0]));
    std::string text;
    // The platform's Command is this desktop's Ctrl.
    if (m.contains(ModifierFlags::command()) || m.contains(ModifierFlags::control())) text += "Ctrl+";
    if (m.contains(ModifierFlags::option())) text += "Alt+";
    // Shift is written once, even when the mask has it and the key is upper case.
    if (m.contains(ModifierFlags::shift()) || upper) text += "Shift+";
    return text + keyName(key);
}

CGSize MenuPresentation::measure() {
    // Rows stack down from the top padding; hidden items get zero-height rows so that row indices
    // stay equal to item indices.
    CGFloat width = minimumWidth, y = padding;
    rows_.clear();
    for (const auto& item : menu_.items()) {
        const CGFloat h = hiddenFromView(*item) ? 0 : item->isSeparatorItem() ? separatorHeight : rowHeight;
        rows_.push_back({0, y, 0, h});
        y += h;
        if (hiddenFromView(*item) || item->isSeparatorItem()) continue;
        // Room for the title between the margins, plus room for the arrow or for the gap and
        // shortcut; the widest item sets the width, never below minimumWidth.
        CGFloat w = leading + CoreGraphics::TextLayout::size(titleText(*item, {})).width + trailing;
        if (item->hasSubmenu()) w += arrowRoom;
        else if (!item->keyEquivalent().empty()) w += shortcutGap + CoreGraphics::TextLayout::size(shortcut(*item, {})).width;
        width = std::max(width, w);
    }
    // Every row spans the full width, so hit tests cover the whole line.
    for (auto& row : rows_) row.size.width = width;
    // The rows' height plus padding above and below.
    return {width, y + padding};
}

void MenuPresentation::place(CGFloat left, CGFloat top, CGSize size) {
    // Moved back inside the window where it would leave it.
    const CGSize area = window_.contentSize(), shown{size.width * scale_, size.height * scale_};
    // Keeps the right edge inside the window; a menu wider than the window is pinned at 0.
    left = std::max<CGFloat>(0, std::min(left, area.width - shown.width));
    // The window's y runs upward, so the bottom is `top` minus the height, kept at or above 0 and
    // no higher than leaves the menu inside; for example, top 100 with height 150 gives 0.
    const CGFloat bottom = std::min(std::max<CGFloat>(0, top - shown.height), std::max<CGFloat>(0, area.height - shown.height));
    view_ = Runtime::make<OverlayView>(CGRect{left, bottom, shown.width, shown.height});
    // Drawn in its own points, scaled to the content's size.
    view_->setBoundsSize(size);
    // Links the view back to this presentation for drawing; hide clears the link.
    view_->presentation = this;
}

void MenuPresentation::layOut(CGPoint location, int positioning) {
    const CGSize size = measure();
    // Below and to the right of the point, or with the positioning item's row over it.
    CGFloat top = location.y;
    // Only a visible row can place the menu; otherwise the menu's top is the point itself.
    if (positioning >= 0 && positioning < int(rows_.size()) && rows_[std::size_t(positioning)].size.height > 0) {
        const CGRect row = rows_[std::size_t(positioning)];
        // Raises the top by the row's middle so that row's centre sits at the point; at scale 1
        // the first row (y 5, height 22) puts the top 16 above it.
        top = location.y + (row.origin.y + row.size.height / 2) * scale_;
    }
    place(location.x, top, size);
}

void MenuPresentation::layOutBeside(CGRect row) {
    const CGSize size = measure();
    // To the right of the row, its first item level with it; to the left where the window
    // has no room on the right.
    const CGFloat area = window_.contentSize().width, width = size.width * scale_;
    // Overlaps the parent by submenuOverlap on the right; if the submenu would leave the window
    // there, it goes to the parent's left with the same overlap, no further than 0.
    CGFloat left = row.origin.x + row.size.width - submenuOverlap * scale_;
    if (left + width > area) left = std::max<CGFloat>(0, row.origin.x + submenuOverlap * scale_ - width);
    // The top sits one padding above the row's top, so the submenu's first row lines up with the
    // row that opened it.
    place(left, row.origin.y + row.size.height + padding * scale_, size);
}

// An empty rectangle until place has made the view.
CGRect MenuPresentation::frame() const { return view_ ? view_->frame() : CGRect{}; }

CGRect MenuPresentation::frameOfItem(int index) const {
    if (index < 0 || index >= int(rows_.size()) || rows_[std::size_t(index)].size.height <= 0) return {};
    const CGRect f = frame(), row = rows_[std::size_t(index)];
    // Rows count down from the menu's top while the window's y runs up, so a row's y is the
    // frame's top minus the row's bottom, in window points.
    return {f.origin.x + row.origin.x * scale_, f.origin.y + f.size.height - (row.origin.y + row.size.height) * scale_,
            row.size.width * scale_, row.size.height * scale_};
}

CGPoint MenuPresentation::locationOfItem(const std::string& title) const {
    // The first visible item with exactly that title that is not a separator; if there is none,
    // the zero point.
    for (int i = 0; i < menu_.numberOfItems(); ++i) {
        const auto& item = *menu_.item(i);
        if (hiddenFromView(item) || item.isSeparatorItem() || item.title() != title) continue;
        const CGRect r = frameOfItem(i);
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    return {};
}

int MenuPresentation::itemAt(CGPoint p) const {
    // Scans items in order and returns the first whose frame holds the point, or -1.
    for (int i = 0; i < int(rows_.size()); ++i)
        if (frameOfItem(i).contains(p)) return i;
    return -1;
}

bool MenuPresentation::selectable(int index) const {
    auto item = menu_.item(index);
    // Only items that are shown, enabled, and neither separators nor section headers can be
    // highlighted or chosen.
    return item && !hiddenFromView(*item) && !item->isSeparatorItem() && !item->isSectionHeader() && item->isEnabled();
}

void MenuPresentation::setHighlighted(int index) {
    // An index that cannot be highlighted clears the highlight instead.
    if (!selectable(index)) index = -1;
    // Redraws only when the highlight actually changes.
    if (index == highlighted_) return;
    highlighted_ = index;
    view_->setNeedsDisplay(true);
}

void MenuPresentation::moveHighlight(int step) {
    // From nothing highlighted with 5 items, a step of 1 starts at -1 and tries 0, and a step of
    // -1 starts at 5 and tries 4.
    const int count = menu_.numberOfItems();
    // From nothing highlighted, Down takes the first item and Up the last.
    int i = highlighted_ < 0 ? (step > 0 ? -1 : count) : highlighted_;
    // Stops at either end without wrapping; if nothing in that direction is selectable, the
    // highlight stays where it was.
    for (i += step; i >= 0 && i < count; i += step)
        if (selectable(i)) return setHighlighted(i);
}

// The deepest open submenu, or this menu when none is open.
MenuPresentation& MenuPresentation::innermost() {
    MenuPresentation* m = this;
    while (m->child_) m = m->child_.get();
    return *m;
}

MenuPresentation* MenuPresentation::menuAt(CGPoint p) {
    // Innermost first, so where a submenu overlaps its parent, the submenu gets the point.
    for (MenuPresentation* m = &innermost(); m; m = m->parent_)
        if (m->frame().contains(p)) return m;
    return nullptr;
}

void MenuPresentation::show() {
    // The presentation shown last becomes the current one.
    tracked = this;
    window_.addOverlay(view_);
    window_.displayIfNeeded();
    // The notifications carry the menu through the kept shared reference.
    postNotification(didBeginTrackingNotification, keptMenu_);
}

void MenuPresentation::hide() {
    window_.removeOverlay(view_);
    // Cleared so the view, if still drawn, paints nothing.
    view_->presentation = nullptr;
    window_.displayIfNeeded();
    postNotification(didEndTrackingNotification, keptMenu_);
}

void MenuPresentation::openSubmenu(bool highlightFirst) {
    auto item = menu_.item(highlighted_);
    auto sub = item ? item->submenu() : nullptr;
    if (!sub) return;
    // If the same submenu is already open, it is kept and, when asked, its first item is
    // highlighted.
    if (child_ && &child_->menu_ == sub.get()) {
        if (highlightFirst && child_->highlighted_ < 0) child_->moveHighlight(1);
        return;
    }
    // Any other open submenu closes first, together with its own submenus.
    closeSubmenu();
    // The submenu updates its items and tells its delegate before it is measured.
    sub->update();
    if (auto d = dynamic_cast<NSMenuDelegate*>(sub->delegate().get())) d->menuWillOpen(*sub);
    // The child shares the window, appearance and scale, and points back here as its parent.
    child_.reset(new MenuPresentation(*sub, window_, appearance_, scale_, this));
    child_->layOutBeside(frameOfItem(highlighted_));
    if (highlightFirst) child_->moveHighlight(1);
    child_->show();
}

void MenuPresentation::closeSubmenu() {
    if (!child_) return;
    // Closes from the deepest level up, and each child hides its overlay before it is destroyed.
    child_->closeSubmenu();
    child_->hide();
    // Keeps the menu alive for the delegate after the child presentation is gone.
    auto sub = child_->keptMenu_;
    child_.reset();
    // This menu becomes current again once its submenu is gone.
    tracked = this;
    if (auto d = dynamic_cast<NSMenuDelegate*>(sub->delegate().get())) d->menuDidClose(*sub);
}

bool MenuPresentation::handle(const NSEvent& e, NSMenuItem::Ptr& chosen) {
    const CGPoint p = e.locationInWindow();
    // Onto a row: its submenu opens and any other closes; resting on the row that opened the
    // submenu showing changes nothing.
    auto enter = [&](MenuPresentation& m) {
        const int row = m.itemAt(p);
        // Resting on the row whose submenu is open leaves that submenu alone.
        if (m.child_ && row == m.highlighted_) return;
        m.closeSubmenu();
        m.setHighlighted(row);
        if (m.highlighted_ >= 0 && m.menu_.item(m.highlighted_)->hasSubmenu()) m.openSubmenu(false);
    };
    switch (e.type()) {
    case EventType::mouseMoved:
    case EventType::leftMouseDragged:
    case EventType::rightMouseDragged:
        // Any movement means the next release no longer belongs to the opening click.
        openingClick_ = false;
        // With the pointer outside every menu, the innermost menu loses its highlight while open
        // submenus stay.
        if (auto* m = menuAt(p)) enter(*m);
        else innermost().setHighlighted(-1);
        return false;
    case EventType::leftMouseDown:
    case EventType::rightMouseDown:
    case EventType::otherMouseDown:
        // A click outside closes the menu and goes no further, as on the platform.
        if (auto* m = menuAt(p)) {
            enter(*m);
            return false;
        }
        // True ends tracking with nothing chosen.
        return true;
    case EventType::leftMouseUp:
    case EventType::rightMouseUp: {
        // The release of the click that opened the menu leaves it open, as on the platform;
        // releasing after moving onto an item takes it.
        if (std::exchange(openingClick_, false)) return false;
        auto* m = menuAt(p);
        const int at = m ? m->itemAt(p) : -1;
        // A release outside, or on a separator or disabled item, keeps the menu open.
        if (!m || !m->selectable(at)) return false;
        if (m->menu_.item(at)->hasSubmenu()) {
            enter(*m);
            return false;
        }
        chosen = m->menu_.item(at);
        return true;
    }
    // Keys go to the innermost open menu, which moves its own highlight or steps back to its
    // parent.
    case EventType::keyDown: return innermost().handleKey(e, chosen);
    default: return false;
    }
}

bool MenuPresentation::handleKey(const NSEvent& e, NSMenuItem::Ptr& chosen) {
    // Return takes the highlighted item, or opens its submenu; with nothing highlighted it
    // closes the menu.
    auto take = [&] {
        // True with nothing chosen ends tracking.
        if (highlighted_ < 0) return true;
        auto item = menu_.item(highlighted_);
        if (item->hasSubmenu()) {
            openSubmenu(true);
            return false;
        }
        chosen = item;
        return true;
    };
    // Escape and Left close a submenu and leave its menu open; Escape closes the menu itself.
    auto back = [&](bool closesMenu) {
        if (MenuPresentation* parent = parent_) {
            parent->closeSubmenu();  // this presentation is gone from here on
            return false;
        }
        // At the top level, Left does nothing and Escape ends tracking.
        return closesMenu;
    };
    switch (e.keyCode()) {
    case KeyCode::downArrow: moveHighlight(1); return false;
    case KeyCode::upArrow: moveHighlight(-1); return false;
    case KeyCode::rightArrow: openSubmenu(true); return false;
    case KeyCode::leftArrow: return back(false);
    case KeyCode::escape: return back(true);
    // As it opens the application menu, F10 closes whatever menu is open.
    case KeyCode::f10: return true;
    case KeyCode::returnKey:
    case KeyCode::space: return take();
    default: break;
    }
    // Matches by characters for events whose key code matched no case above.
    if (e.characters() == "\r" || e.characters() == "\x03") return take();
    if (e.characters() == "\x1b") return back(true);
    return false;
}

NSMenuItem::Ptr MenuPresentation::track(NSMenu& menu, NSWindow& window, CGPoint location, const NSMenuItem::Ptr& positioning,
                                        std::shared_ptr<NSAppearance> appearance, CGFloat scale) {
    // Keeps the window alive for the loop and for the observer that captures it.
    auto keepWindow = window.sharedAs<NSWindow>();
    // The root presentation lives in this frame and owns its submenus through child_.
    MenuPresentation p(menu, window, std::move(appearance), scale, nullptr);
    auto opening = NSApplication::shared().currentEvent();
    // When a mouse press opened the menu, the release that follows is ignored.
    p.openingClick_ = opening && (opening->type() == EventType::leftMouseDown || opening->type() == EventType::rightMouseDown);
    // The positioning item places the menu and also starts out highlighted.
    p.layOut(location, menu.indexOfItem(positioning));
    p.setHighlighted(menu.indexOfItem(positioning));
    // The presentation tracked before this one, restored when this one ends.
    p.outer_ = tracked;
    p.show();

    auto& app = NSApplication::shared();
    // Leaving the window (another program or window taking the focus) closes the menu, as the
    // desktop's menus close; the news wakes the wait for the next event.
    bool left = false;
    Foundation::NotificationCenter::Token leaving;
    // Only a key window can resign, so the observer is added only for one.
    if (window.isKeyWindow())
        leaving = Foundation::NotificationCenter::defaultCenter().addObserver(
            NSWindow::didResignKeyNotification, keepWindow, [&](const Foundation::Notification&) {
                left = true;
                // The posted event only wakes nextEvent; the loop checks `left` once the event
                // arrives.
                app.postEvent(NSEvent::otherEvent(EventType::appKitDefined, {}, {}, Dispatch::Clock::shared().now(), keepWindow));
            });
    NSMenuItem::Ptr chosen;
    for (;;) {
        // A window that closes or loses the focus ends tracking with nothing chosen.
        if (!window.isVisible() || left) break;
        window.displayIfNeeded();
        auto* backend = app.windowBackend();
        // A back end that can wait is asked for input a little at a time, so a window closed
        // meanwhile ends the menu; without one only what is queued can come.
        const bool canWait = backend && backend->waitForEvents(0);
        const double now = Dispatch::Clock::shared().now();
        // Waits at most a quarter second when the back end can wait, and otherwise takes only what
        // is already queued.
        auto event = app.nextEvent(EventTypeMask::any(), canWait ? now + 0.25 : now, Dispatch::RunLoop::Mode::eventTracking, true);
        if (!event) {
            // On a timeout, loops again so the window's state is checked once more.
            if (canWait) continue;
            break;
        }
        if (left) break;
        // Events addressed to other windows are dropped while the menu is open.
        if (event->window() && event->window().get() != &window) continue;
        // A shortcut (Ctrl+Q) closes the menu and then does what it does with no menu open.
        if (event->type() == EventType::keyDown && event->flags().holdsCommandKey()) {
            // Reposted for the application so it is handled once the menu has closed.
            app.postEvent(event, true);
            break;
        }
        if (p.handle(*event, chosen)) break;
    }
    // Cleanup order: the observer first, then every submenu, then `tracked` is restored before the
    // root's overlay is removed.
    leaving.cancel();
    p.closeSubmenu();
    tracked = p.outer_;
    p.hide();
    return chosen;
}

}  // namespace AppKit
