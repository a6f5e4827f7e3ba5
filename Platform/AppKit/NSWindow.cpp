/*
 * Implements a window that keeps a frame, which includes an optional title bar, and a content view
 * sized to the rest of it. It also holds key status, the first responder, visibility and
 * occlusion, sheets, overlays and autosaved frames. sendEvent sends key events to the first
 * responder and mouse events through dispatchMouse, either to the view hit or to the view that
 * took the press, updating tracking areas and cursor rectangles along the way. Drawing lays out
 * the content view and overlays, paints them into a display list that snapshot rasterizes, and
 * reports visible changes to the application's window backend. Changes of size, key status,
 * occlusion and backing scale go to a delegate that adopts NSWindowDelegate and out as
 * notifications.
 */
#include "AppKit/NSWindow.hpp"

#include <algorithm>

#include "AppKit/NSApplication.hpp"
#include "AppKit/NSCursor.hpp"
#include "AppKit/NSGestureRecognizer.hpp"
#include "AppKit/NSColor.hpp"
#include "CoreGraphics/CGContext.hpp"
#include "AppKit/NSAppearance.hpp"
#include "AppKit/NSScreen.hpp"
#include "AppKit/NSTextView.hpp"
#include "AppKit/NSTrackingArea.hpp"
#include "AppKit/NSViewController.hpp"
#include "AppKit/NSWindowDelegate.hpp"
#include "AppKit/PostNotification.hpp"
#include "AppKit/WindowBackend.hpp"
#include "Runtime/MainActor.hpp"

namespace AppKit {

namespace {
// Points that frameRect adds above the content and contentRect takes away for a titled window
// without full-size content; contentLayoutRect subtracts it for full-size content instead.
constexpr CGFloat kTitlebarHeight = 28;

// Autosaved frames by name, one map for every window in the process, created on first use as a
// function-local static.
std::map<std::string, CGRect>& savedFrames() {
    static std::map<std::string, CGRect> frames;
    return frames;
}

// Calls fn on v, then on each descendant depth first, parents before children, so a later view in
// the walk is in front of an earlier one. The subviews are copied into subs, so fn may change a
// view's subview list without breaking the loop.
void forEachView(NSView& v, const std::function<void(NSView&)>& fn) {
    fn(v);
    auto subs = v.subviews();
    for (auto& s : subs) forEachView(*s, fn);
}

// True as soon as v or any descendant needs display or layout; the search stops at the first one
// found.
bool anyNeedsDisplay(const NSView& v) {
    if (v.needsDisplay() || v.needsLayout()) return true;
    for (auto& s : v.subviews())
        if (anyNeedsDisplay(*s)) return true;
    return false;
}
}  // namespace

// Selectors the runtime can route by name to this class's methods.
std::vector<std::pair<Runtime::Selector, Runtime::ClassInfo::Action>> NSWindow::classActions() {
    return {Runtime::action("performClose:", &NSWindow::performClose),
            Runtime::action("makeKeyAndOrderFront:", &NSWindow::makeKeyAndOrderFront),
            Runtime::action("orderFront:", &NSWindow::orderFront), Runtime::action("orderOut:", &NSWindow::orderOut)};
}

// The given content rect is grown by the title bar into the stored frame; the unnamed flag is
// ignored.
NSWindow::NSWindow(CGRect contentRect, StyleMask style, BackingStoreType backing, bool) : style_(style), backing_(backing) {
    frame_ = frameRect(contentRect);
}

NSWindow::Ptr NSWindow::make(CGRect contentRect, StyleMask style) { return Runtime::make<NSWindow>(contentRect, style); }

// The window gets its number from the application and starts with a plain content view exactly the
// content size.
void NSWindow::didInit() {
    number_ = NSApplication::shared().nextWindowNumber();
    setContentView(Runtime::make<NSView>(CGRect{{0, 0}, contentSize()}));
}

void NSWindow::setTitle(std::string title) {
    title_ = std::move(title);
    // The backend hears only while the window is shown, through its frame-change call.
    if (auto b = NSApplication::shared().windowBackend(); b && visible_) b->windowDidChangeFrame(*this);
}

// The content rect is kept and the frame recomputed, since the title bar's height depends on the
// style. For example, 300 points of content give a titled frame 328 high, and 300 again once
// titled is removed. frame_ is assigned directly, so no delegate, notification or backend call
// follows.
void NSWindow::setStyleMask(StyleMask style) {
    CGRect content = contentRect(frame_);
    style_ = style;
    frame_ = frameRect(content);
}

CGFloat NSWindow::titlebarHeight() const {
    // For example, a titled window gets 28, while a borderless one or one with full-size content
    // gets 0.
    if (!style_.contains(StyleMask::titled()) || style_.contains(StyleMask::fullSizeContentView())) return 0;
    return kTitlebarHeight;
}

void NSWindow::setAppearance(std::shared_ptr<NSAppearance> appearance) {
    appearance_ = std::move(appearance);
    // Every view of the content tree is marked for display, since what they draw may depend on the
    // appearance.
    if (contentView_) forEachView(*contentView_, [](NSView& v) { v.setNeedsDisplay(true); });
}

std::shared_ptr<NSAppearance> NSWindow::effectiveAppearance() const {
    return appearance_ ? appearance_ : NSApplication::shared().effectiveAppearance();
}

// Frame and content share origin and width, so the title bar sits above the content. For example,
// a titled frame 328 high holds content 300 high.
CGRect NSWindow::contentRect(CGRect f) const { return {f.origin.x, f.origin.y, f.size.width, f.size.height - titlebarHeight()}; }

CGRect NSWindow::frameRect(CGRect c) const { return {c.origin.x, c.origin.y, c.size.width, c.size.height + titlebarHeight()}; }

// An equal frame changes nothing. The order of steps is: store, autosave, resize the content view,
// then send resize callbacks only when the size changed (not just the origin), then redraw and
// report to the backend only while shown.
void NSWindow::setFrame(CGRect frame, bool display) {
    if (frame == frame_) return;
    bool resized = frame.size != frame_.size;
    frame_ = frame;
    if (!autosaveName_.empty()) savedFrames()[autosaveName_] = frame_;
    contentViewFrameToWindow();
    if (resized) {
        if (auto d = dynamic_cast<NSWindowDelegate*>(delegate().get())) d->windowDidResize(*this);
        postNotification(didResizeNotification, sharedAs<NSWindow>());
    }
    if (display && visible_) displayIfNeeded();
    if (auto b = NSApplication::shared().windowBackend(); b && visible_) b->windowDidChangeFrame(*this);
}

void NSWindow::setContentSize(CGSize size) {
    // The max is raised to the min when it is smaller, so clamp's lo <= hi precondition holds. For
    // example, with min 200 and max 100 the width becomes 200.
    size.width = std::clamp(size.width, contentMinSize_.width, std::max(contentMinSize_.width, contentMaxSize_.width));
    size.height = std::clamp(size.height, contentMinSize_.height, std::max(contentMinSize_.height, contentMaxSize_.height));
    CGRect content = contentRect(frame_);
    // The top edge stays where it is, as on the platform.
    CGFloat top = content.origin.y + content.size.height;
    // Example: content at y 100 and 300 high has its top at 400. A new height of 200 puts the
    // origin at y 200, so the top stays at 400, and the title bar is added above it.
    CGRect f = frameRect({content.origin.x, top - size.height, size.width, size.height});
    setFrame(f);
}

void NSWindow::setContentMinSize(CGSize size) { contentMinSize_ = size; }
void NSWindow::setContentMaxSize(CGSize size) { contentMaxSize_ = size; }

// Centres the frame in the screen's visible frame, rounded to whole points; with no screen the
// window stays where it is.
void NSWindow::center() {
    auto s = screen();
    if (!s) return;
    CGRect v = s->visibleFrame();
    setFrame({std::round(v.midX() - frame_.size.width / 2), std::round(v.midY() - frame_.size.height / 2),
              frame_.size.width, frame_.size.height});
}

// Always the main screen, whatever the frame.
std::shared_ptr<NSScreen> NSWindow::screen() const { return NSScreen::main(); }

CGFloat NSWindow::backingScaleFactor() const {
    // An explicit scale wins; otherwise the screen's scale is used, or 1 when there is no screen.
    if (backingScale_) return *backingScale_;
    auto s = screen();
    return s ? s->backingScaleFactor() : 1.0;
}

// The old effective scale is read before the new one is stored. The value stays pinned even when
// it equals the old one, but views, delegate, notification and backend hear only of a real change.
void NSWindow::setBackingScaleFactor(CGFloat scale) {
    CGFloat old = backingScaleFactor();
    backingScale_ = scale;
    if (old == scale) return;
    if (contentView_) contentView_->backingPropertiesChanged();
    if (auto d = dynamic_cast<NSWindowDelegate*>(delegate().get())) d->windowDidChangeBackingProperties(*this);
    postNotification(didChangeBackingPropertiesNotification, sharedAs<NSWindow>());
    if (auto b = NSApplication::shared().windowBackend(); b && visible_) b->windowDidChangeFrame(*this);
}

void NSWindow::contentViewFrameToWindow() {
    if (contentView_) contentView_->setFrame({{0, 0}, contentSize()});
}

// The old view is detached from this window through its whole subtree before the new one is
// installed. The new view leaves any superview, fills the content size, takes this window down its
// subtree and is marked for layout. With null there is no content view, and drawing, hit testing
// and key equivalents then do nothing.
void NSWindow::setContentView(const NSView::Ptr& view) {
    if (view == contentView_) return;
    auto self = sharedAs<NSWindow>();
    if (contentView_) {
        auto old = contentView_;
        contentView_ = nullptr;
        old->setWindowRecursively(nullptr, true);
    }
    contentView_ = view;
    if (!view) return;
    view->removeFromSuperview();
    view->setFrame({{0, 0}, contentSize()});
    view->setWindowRecursively(self, true);
    view->setNeedsLayout(true);
}

// With no controller, an empty view replaces the content. Otherwise the preferred size is used, or
// the view's own size when the preferred size isn't positive; the window is resized only when both
// sides are positive. For example, a preferred 0×0 with a 500×400 view gives 500×400 of content.
void NSWindow::setContentViewController(const std::shared_ptr<NSViewController>& controller) {
    contentViewController_ = controller;
    if (!controller) {
        setContentView(Runtime::make<NSView>());
        return;
    }
    auto view = controller->view();
    CGSize size = controller->preferredContentSize();
    if (size.width <= 0 || size.height <= 0) size = view->frame().size;
    if (size.width > 0 && size.height > 0) setContentSize(size);
    setContentView(view);
}

bool NSWindow::isKeyWindow() const { return key_; }

// Only titled or resizable windows take key status; both makeKeyWindow and the activating click
// check this.
bool NSWindow::canBecomeKeyWindow() const { return style_.contains(StyleMask::titled()) || style_.contains(StyleMask::resizable()); }

void NSWindow::makeKeyWindow() {
    if (!canBecomeKeyWindow()) return;
    NSApplication::shared().setKeyWindow(sharedAs<NSWindow>());
}

void NSWindow::makeKeyAndOrderFront(Runtime::NSObject* sender) {
    orderFront(sender);
    makeKeyWindow();
}

// The application is told on every call, even while already shown; the rest runs only on the
// change from hidden to shown. Showing also marks the window as shown and uncovered on the
// desktop, with occlusion compared against the state from before.
void NSWindow::orderFront(Runtime::NSObject*) {
    auto self = sharedAs<NSWindow>();
    NSApplication::shared().windowDidOrderFront(self);
    if (visible_) return;
    const auto before = occlusionState();
    visible_ = true;
    shownOnDesktop_ = true;
    coveredOnDesktop_ = false;
    if (contentView_) contentView_->windowVisibilityChanged(true);
    if (auto b = NSApplication::shared().windowBackend()) b->windowDidOrderFront(*this);
    if (contentView_) contentView_->setNeedsDisplay(true);
    occlusionMayHaveChanged(before);
}

// Hiding also clears the miniaturized state, and both the application and the backend are told.
void NSWindow::orderOut(Runtime::NSObject*) {
    auto& app = NSApplication::shared();
    if (!visible_) {
        // A window made key without being shown still gives key status up.
        if (app.keyWindow_.lock().get() == this) app.windowDidOrderOut(*this);
        return;
    }
    auto self = sharedAs<NSWindow>();
    const auto before = occlusionState();
    visible_ = false;
    miniaturized_ = false;
    app.windowDidOrderOut(*this);
    if (contentView_) contentView_->windowVisibilityChanged(false);
    if (auto b = app.windowBackend()) b->windowDidOrderOut(*this);
    occlusionMayHaveChanged(before);
}

// The state is visible only while the window is on screen and not reported covered; otherwise it
// is the empty state.
OcclusionState NSWindow::occlusionState() const {
    return isOnScreen() && !coveredOnDesktop_ ? OcclusionState::visible() : OcclusionState{};
}

void NSWindow::setShownOnDesktop(bool shown) {
    // Each desktop setter takes the occlusion state before its change, so occlusionMayHaveChanged
    // reports only a real difference.
    const auto before = occlusionState();
    shownOnDesktop_ = shown;
    occlusionMayHaveChanged(before);
}

void NSWindow::setCoveredOnDesktop(bool covered) {
    const auto before = occlusionState();
    coveredOnDesktop_ = covered;
    occlusionMayHaveChanged(before);
}

void NSWindow::desktopDidRestore() {
    const auto before = occlusionState();
    miniaturized_ = false;
    shownOnDesktop_ = true;
    occlusionMayHaveChanged(before);
}

// Delegate and notification fire only when the state differs from the snapshot, so a setter that
// changes nothing stays quiet.
void NSWindow::occlusionMayHaveChanged(OcclusionState before) {
    if (occlusionState() == before) return;
    if (auto d = dynamic_cast<NSWindowDelegate*>(delegate().get())) d->windowDidChangeOcclusionState(*this);
    postNotification(didChangeOcclusionStateNotification, sharedAs<NSWindow>());
}

void NSWindow::performClose(Runtime::NSObject*) {
    // A delegate that adopts NSWindowDelegate may veto the close; without one, the window closes.
    if (auto d = dynamic_cast<NSWindowDelegate*>(delegate().get()); d && !d->windowShouldClose(*this)) return;
    close();
}

void NSWindow::miniaturize(Runtime::NSObject*) {
    // Only a shown window that isn't already miniaturized can be miniaturized.
    if (!visible_ || miniaturized_) return;
    const auto before = occlusionState();
    miniaturized_ = true;
    if (auto b = NSApplication::shared().windowBackend()) b->windowDidChangeMiniaturized(*this);
    occlusionMayHaveChanged(before);
}

void NSWindow::deminiaturize(Runtime::NSObject*) {
    // Runs for any shown window, even one that isn't miniaturized, and the backend is still told.
    if (!visible_) return;
    const auto before = occlusionState();
    miniaturized_ = false;
    if (auto b = NSApplication::shared().windowBackend()) b->windowDidChangeMiniaturized(*this);
    occlusionMayHaveChanged(before);
}

// Delegate and notification come while the window is still shown. Closing only orders the window
// out, so it can be ordered front again.
void NSWindow::close() {
    auto self = sharedAs<NSWindow>();
    if (auto d = dynamic_cast<NSWindowDelegate*>(delegate().get())) d->windowWillClose(*this);
    postNotification(willCloseNotification, self);
    orderOut(nullptr);
}

// Does nothing unless key status actually changes. becomeKeyWindow runs before the delegate and
// notification, so an initial first responder is already in place when they arrive.
void NSWindow::setKey(bool key) {
    if (key == key_) return;
    key_ = key;
    auto self = sharedAs<NSWindow>();
    if (key) {
        becomeKeyWindow();
        if (auto d = dynamic_cast<NSWindowDelegate*>(delegate().get())) d->windowDidBecomeKey(*this);
        postNotification(didBecomeKeyNotification, self);
    } else {
        resignKeyWindow();
        if (auto d = dynamic_cast<NSWindowDelegate*>(delegate().get())) d->windowDidResignKey(*this);
        postNotification(didResignKeyNotification, self);
    }
}

void NSWindow::becomeKeyWindow() {
    // Only a window with no live first responder takes its initial one, so a window keeps its
    // focus across losing and regaining key status.
    if (firstResponder_.expired())
        if (auto initial = initialFirstResponder()) makeFirstResponder(initial);
}

void NSWindow::resignKeyWindow() {}

// With no responder set, the window itself answers, so sendEvent always has a target for key
// events; the casts only drop const from shared_from_this.
std::shared_ptr<NSResponder> NSWindow::firstResponder() const {
    if (auto r = firstResponder_.lock()) return r;
    return std::const_pointer_cast<NSWindow>(std::static_pointer_cast<const NSWindow>(shared_from_this()));
}

bool NSWindow::makeFirstResponder(const std::shared_ptr<NSResponder>& responder) {
    auto current = firstResponder_.lock();
    // Passing the window itself clears the first responder.
    if (responder.get() == this) return makeFirstResponder(nullptr);
    if (current == responder) return true;
    // A current responder that refuses to resign stays in place, and false is returned.
    if (current && !current->resignFirstResponder()) return false;
    // The slot is cleared before the new responder is asked, so becomeFirstResponder can put a
    // different responder there itself. A new responder that refuses leaves the window with no
    // first responder.
    setFirstResponderValue(nullptr);
    if (!responder) return true;
    if (!responder->acceptsFirstResponder() || !responder->becomeFirstResponder()) return false;
    // A text field hands the focus on to the field editor while it becomes first responder.
    if (!firstResponder_.lock()) setFirstResponderValue(responder);
    return true;
}

void NSWindow::setFirstResponderValue(const std::shared_ptr<NSResponder>& responder) {
    firstResponder_ = responder;
    // The subject is sent a value only when it differs from what it holds, so observers hear each
    // change once.
    if (firstResponderSubject_->value().lock() != responder) firstResponderSubject_->send(responder);
}

void NSWindow::selectNextKeyView(Runtime::NSObject*) {
    // With no view as first responder, the key view loop starts from the initial first responder.
    auto view = std::dynamic_pointer_cast<NSView>(firstResponder_.lock());
    if (auto next = view ? view->nextValidKeyView() : initialFirstResponder()) makeFirstResponder(next);
}

void NSWindow::selectPreviousKeyView(Runtime::NSObject*) {
    auto view = std::dynamic_pointer_cast<NSView>(firstResponder_.lock());
    if (auto previous = view ? view->previousValidKeyView() : initialFirstResponder()) makeFirstResponder(previous);
}

// One text view per window is made on first demand and reused; the client argument is ignored.
// With createWhenNeeded false the result may be null.
std::shared_ptr<NSText> NSWindow::fieldEditor(bool createWhenNeeded, const Runtime::NSObject*) {
    if (!fieldEditor_ && createWhenNeeded) {
        fieldEditor_ = Runtime::make<NSTextView>();
        fieldEditor_->setFieldEditor(true);
    }
    return fieldEditor_;
}

NSView::Ptr NSWindow::hitTest(CGPoint locationInWindow) const {
    return contentView_ ? contentView_->hitTest(locationInWindow) : nullptr;
}

void NSWindow::sendEvent(const std::shared_ptr<NSEvent>& event) {
    // Must run on the main actor.
    Runtime::assertMainActor();
    if (!event) return;
    auto self = sharedAs<NSWindow>();
    auto& app = NSApplication::shared();
    // A window under a sheet takes neither clicks nor keys; a press begun before still ends.
    if (attachedSheet_ && (event->isKeyEvent() || event->type() == EventType::leftMouseDown ||
                           event->type() == EventType::rightMouseDown || event->type() == EventType::otherMouseDown))
        return;
    // The current event is saved and restored around dispatch, so a nested sendEvent leaves the
    // outer event current afterwards.
    auto previous = app.currentEvent_;
    app.currentEvent_ = event;
    switch (event->type()) {
    case EventType::keyDown:
    case EventType::keyUp:
    case EventType::flagsChanged: firstResponder()->dispatchEvent(*event); break;
    default: dispatchMouse(event); break;
    }
    app.currentEvent_ = previous;
}

void NSWindow::dispatchMouse(const std::shared_ptr<NSEvent>& event) {
    const NSEvent& e = *event;
    // Pressed buttons are kept as bits by button number: button 0 sets 1, button 2 sets 4. A press
    // sets its bit and an up clears it.
    unsigned buttons = NSEvent::pressedMouseButtons();
    switch (e.type()) {
    case EventType::leftMouseDown:
    case EventType::rightMouseDown:
    case EventType::otherMouseDown: {
        NSEvent::setPressedMouseButtons(buttons | (1u << e.buttonNumber()));
        auto hit = hitTest(e.locationInWindow());
        if (!key_ && canBecomeKeyWindow()) {
            // The click that activates a window reaches the view only if it asks for it; in a
            // window of an inactive application it brings the application to the front.
            makeKeyAndOrderFront();
            if (!NSApplication::shared().isActive()) NSApplication::shared().activate();
            if (hit && !hit->acceptsFirstMouse(&e)) return;
        }
        // A field being edited keeps its field editor as first responder: the click is the editing's.
        auto editor = std::dynamic_pointer_cast<NSText>(firstResponder_.lock());
        const bool edited = hit && editor && editor->editedObject() == hit;
        // Only left clicks move the focus, and never onto the field being edited.
        if (hit && e.type() == EventType::leftMouseDown && hit->acceptsFirstResponder() && !edited) makeFirstResponder(hit);
        // The view hit captures the press, so drags and the up reach it even off its bounds; a
        // click on no view clears the capture. Gesture recognizers see the event before the view.
        captured_ = hit;
        if (hit) NSGestureRecognizer::deliver(*hit, e);
        if (hit)
            hit->dispatchEvent(e);
        else
            dispatchEvent(e);
        return;
    }
    case EventType::leftMouseDragged:
    case EventType::rightMouseDragged:
    case EventType::otherMouseDragged:
    case EventType::leftMouseUp:
    case EventType::rightMouseUp:
    case EventType::otherMouseUp: {
        bool up = e.type() == EventType::leftMouseUp || e.type() == EventType::rightMouseUp ||
                  e.type() == EventType::otherMouseUp;
        if (up) NSEvent::setPressedMouseButtons(buttons & ~(1u << e.buttonNumber()));
        NSView::Ptr target = captured_.lock();
        // With no captured view, the event goes to the view under the pointer.
        if (!target) target = hitTest(e.locationInWindow());
        // Capture ends on the up only after the target was read, so the up itself still reaches
        // the pressing view.
        if (up) captured_.reset();
        if (target) NSGestureRecognizer::deliver(*target, e);
        if (target)
            target->dispatchEvent(e);
        else
            dispatchEvent(e);
        // Drags update tracking areas; ups don't.
        if (!up) updateTrackingAreas(e);
        return;
    }
    case EventType::mouseMoved:
        updateTrackingAreas(e);
        updateCursor(e);
        // Tracking areas and the cursor always follow moves, but the first responder gets
        // mouseMoved only when the window accepts mouse-moved events.
        if (acceptsMouseMovedEvents_) firstResponder()->mouseMoved(e);
        return;
    default:
        // Any other event type goes to the view under the pointer, or nowhere.
        if (auto hit = hitTest(e.locationInWindow())) hit->dispatchEvent(e);
        return;
    }
}

// Only marks the rectangles stale; they are rebuilt on the next mouse move.
void NSWindow::invalidateCursorRects(const NSView*) { cursorRectsValid_ = false; }

void NSWindow::updateCursor(const NSEvent& event) {
    if (!contentView_ || !cursorRectsEnabled_) return;
    // The rebuild discards every view's rectangles and asks only shown views to add them again.
    if (!cursorRectsValid_) {
        cursorRectsValid_ = true;
        forEachView(*contentView_, [](NSView& v) {
            v.discardCursorRects();
            if (!v.isHiddenOrHasHiddenAncestor()) v.resetCursorRects();
        });
    }
    // Later views are in front; within a view the last rectangle added wins.
    std::shared_ptr<NSCursor> cursor;
    const CGPoint p = event.locationInWindow();
    forEachView(*contentView_, [&](NSView& v) {
        if (v.isHiddenOrHasHiddenAncestor()) return;
        for (const auto& [rect, c] : v.cursorRects())
            if (v.convertTo(rect, nullptr).contains(p)) cursor = c;
    });
    // Outside every rectangle, the arrow is set once on the move that leaves the last rectangle,
    // not on each move after.
    if (cursor) {
        cursor->set();
        overCursorRect_ = true;
    } else if (overCursorRect_) {
        overCursorRect_ = false;
        NSCursor::arrow()->set();
    }
}

// Collects the areas of shown views under the pointer and compares them with inside_ by identity
// to find entries and exits. An area with inVisibleRect follows the view's bounds instead of its
// own rect. Areas that no longer exist drop out without an exit.
void NSWindow::updateTrackingAreas(const NSEvent& event) {
    if (!contentView_) return;
    CGPoint p = event.locationInWindow();
    std::vector<std::weak_ptr<NSTrackingArea>> nowInside;
    std::vector<std::pair<std::shared_ptr<NSTrackingArea>, bool>> changes;  // area, entered
    std::vector<std::shared_ptr<NSTrackingArea>> moved;
    forEachView(*contentView_, [&](NSView& v) {
        if (v.isHiddenOrHasHiddenAncestor()) return;
        for (auto& area : v.trackingAreas()) {
            CGRect r = area->options().contains(NSTrackingArea::Options::inVisibleRect()) ? v.bounds() : area->rect();
            bool inside = v.convertTo(r, nullptr).contains(p);
            if (!inside) continue;
            nowInside.push_back(area);
            if (area->options().contains(NSTrackingArea::Options::mouseMoved())) moved.push_back(area);
        }
    });
    auto contains = [](const std::vector<std::weak_ptr<NSTrackingArea>>& list, const NSTrackingArea* a) {
        return std::any_of(list.begin(), list.end(), [a](const std::weak_ptr<NSTrackingArea>& w) { return w.lock().get() == a; });
    };
    // Exits are queued before entries, so an owner moving from one area to another hears the exit
    // first.
    for (auto& w : inside_)
        if (auto a = w.lock(); a && !contains(nowInside, a.get())) changes.push_back({a, false});
    for (auto& w : nowInside)
        if (auto a = w.lock(); a && !contains(inside_, a.get())) changes.push_back({a, true});
    // The new set is stored before any owner is called.
    inside_ = nowInside;
    for (auto& [area, entered] : changes) {
        // Only areas asking for enter and exit events are told, each with a copy of the event
        // retyped to mouseEntered or mouseExited.
        if (!area->options().contains(NSTrackingArea::Options::mouseEnteredAndExited())) continue;
        auto owner = area->owner();
        if (!owner) continue;
        auto copy = NSEvent::copy(event, entered ? EventType::mouseEntered : EventType::mouseExited);
        entered ? owner->mouseEntered(*copy) : owner->mouseExited(*copy);
    }
    // Owners of mouseMoved areas hear only real moves, not drags.
    if (event.type() == EventType::mouseMoved)
        for (auto& area : moved)
            if (auto owner = area->owner()) owner->mouseMoved(event);
}

std::shared_ptr<NSEvent> NSWindow::nextEvent(EventTypeMask mask) {
    // Waits through the application's nextEvent, dequeuing, with this window passed along.
    return NSApplication::shared().nextEvent(mask, 1e9, true, this);
}

std::shared_ptr<NSEvent> NSWindow::nextEvent(EventTypeMask mask, double untilDate, Dispatch::RunLoop::Mode mode, bool dequeue) {
    return NSApplication::shared().nextEvent(mask, untilDate, mode, dequeue, this);
}

// Walks the content tree depth first, parents before subviews, stopping at the first view that
// handles the event; a hidden view's subtree is skipped whole.
bool NSWindow::performKeyEquivalent(const NSEvent& event) {
    if (!contentView_) return false;
    bool handled = false;
    std::function<bool(NSView&)> walk = [&](NSView& v) {
        if (v.isHidden()) return false;
        if (v.performKeyEquivalent(event)) return true;
        auto subs = v.subviews();
        for (auto& s : subs)
            if (walk(*s)) return true;
        return false;
    };
    handled = walk(*contentView_);
    return handled;
}

void NSWindow::keyDown(const NSEvent& event) {
    // Tab and Shift-Tab move through the key view loop. Escape or Command-period ask the first
    // responder to perform cancelOperation:, and whatever isn't handled goes to NSResponder.
    if (event.keyCode() == KeyCode::tab) {
        event.flags().contains(ModifierFlags::shift()) ? selectPreviousKeyView() : selectNextKeyView();
        return;
    }
    const bool cancel = event.keyCode() == KeyCode::escape ||
                        (event.flags().contains(ModifierFlags::command()) && event.charactersIgnoringModifiers() == ".");
    if (cancel && firstResponder()->tryToPerform(Runtime::Selector("cancelOperation:"), this)) return;
    NSResponder::keyDown(event);
}

bool NSWindow::tryToPerform(Runtime::Selector action, Runtime::NSObject* sender) {
    // After the responder's own handling, the delegate gets a chance at the action.
    if (NSResponder::tryToPerform(action, sender)) return true;
    if (auto d = delegate()) return d->perform(action, sender);
    return false;
}

bool NSWindow::viewsNeedDisplay() const {
    if (!contentView_) return false;
    return anyNeedsDisplay(*contentView_) ||
           std::any_of(overlays_.begin(), overlays_.end(), [](const NSView::Ptr& v) { return anyNeedsDisplay(*v); });
}

void NSWindow::addOverlay(const NSView::Ptr& view) {
    // Null and duplicates are ignored; overlays draw above the content in the order they were
    // added.
    if (!view || std::find(overlays_.begin(), overlays_.end(), view) != overlays_.end()) return;
    overlays_.push_back(view);
    view->setNeedsDisplay(true);
}

void NSWindow::removeOverlay(const NSView::Ptr& view) {
    auto it = std::find(overlays_.begin(), overlays_.end(), view);
    if (it == overlays_.end()) return;
    overlays_.erase(it);
    // What lay under it shows again.
    if (contentView_) contentView_->setNeedsDisplay(true);
}

// Expects a content view, which callers check first. Overlays are laid out from a copy, so a
// layout pass can add or remove overlays.
void NSWindow::layOutContent() {
    contentView_->layoutSubtreeIfNeeded();
    for (const auto& overlay : std::vector<NSView::Ptr>(overlays_)) overlay->layoutSubtreeIfNeeded();
}

// Lays out first, because layout can mark views for display; returns whether it drew.
bool NSWindow::displayIfNeeded() {
    if (!contentView_) return false;
    layOutContent();
    if (!viewsNeedDisplay()) return false;
    display();
    return true;
}

// Draws whatever is marked, and counts the pass so snapshot knows whether anything has been drawn
// yet.
void NSWindow::display() {
    if (!contentView_) return;
    layOutContent();
    drawContent();
    ++displayCount_;
    if (auto b = NSApplication::shared().windowBackend(); b && visible_) b->windowDidDisplay(*this);
}

void NSWindow::drawContent() {
    // A fresh context of the content size at the backing scale receives the background fill, the
    // content view, then the overlays. The window's appearance is current meanwhile and the outer
    // one is restored after. The scope ends at the brace, before the display list is taken.
    CoreGraphics::CGContext ctx(contentSize(), false, backingScaleFactor());
    {
        CoreGraphics::CGContext::CurrentScope scope(&ctx);
        auto outer = NSAppearance::currentDrawing();
        NSAppearance::setCurrentDrawing(effectiveAppearance());
        ctx.setFillColor(backgroundColor()->cgColor());
        ctx.fill(CGRect{{0, 0}, contentSize()});
        contentView_->displayInCurrentContext();
        for (const auto& overlay : std::vector<NSView::Ptr>(overlays_)) overlay->displayInCurrentContext();
        NSAppearance::setCurrentDrawing(outer);
    }
    displayList_ = ctx.takeDisplayList();
}

std::shared_ptr<CoreGraphics::CGImage> NSWindow::snapshot() {
    // Draws first when nothing was drawn yet or something is stale, then rasterizes the stored
    // display list.
    if (displayCount_ == 0 || viewsNeedDisplay()) display();
    return raster_.render(displayList_, contentSize(), backingScaleFactor(), false);
}

std::shared_ptr<NSColor> NSWindow::backgroundColor() const {
    // Falls back to the standard window background while no colour is set.
    return backgroundColor_ ? backgroundColor_ : NSColor::windowBackgroundColor();
}

void NSWindow::setBackgroundColor(std::shared_ptr<NSColor> color) {
    backgroundColor_ = std::move(color);
    if (contentView_) contentView_->setNeedsDisplay(true);
}

}  // namespace AppKit

namespace AppKit {

// Keeps the size and goes through setFrame, so autosave, backend and display follow.
void NSWindow::setFrameOrigin(CGPoint origin) { setFrame({origin, frame_.size}); }

CGRect NSWindow::contentLayoutRect() const {
    CGRect content{{0, 0}, contentSize()};
    // A full-size content view runs under the title bar, which still covers its top.
    if (style_.contains(StyleMask::titled()) && style_.contains(StyleMask::fullSizeContentView()))
        content.size.height = std::max<CGFloat>(0, content.size.height - kTitlebarHeight);
    return content;
}

// Offsets only by the frame's origin, which the content rect shares; the size is unchanged.
CGRect NSWindow::convertToScreen(CGRect rect) const {
    return {rect.origin.x + frame_.origin.x, rect.origin.y + frame_.origin.y, rect.size.width, rect.size.height};
}

// Any animation registered under "frameOrigin" is recorded as played, and the change is then
// applied at once.
void NSWindow::Animator::setFrameOrigin(CGPoint origin) {
    if (auto it = window_.animations_.find("frameOrigin"); it != window_.animations_.end() && it->second)
        window_.played_.push_back(it->second);
    window_.setFrameOrigin(origin);
}

void NSWindow::Animator::setFrame(CGRect frame, bool display) {
    if (auto it = window_.animations_.find("frame"); it != window_.animations_.end() && it->second)
        window_.played_.push_back(it->second);
    window_.setFrame(frame, display);
}

// One sheet at a time; null or a second sheet is ignored. The sheet's top meets the content's top
// edge, centred: with content at x 100 and 600 wide, a 300-wide sheet goes to x 250. While it is
// attached, sendEvent drops this window's keys and presses.
void NSWindow::beginSheet(const Ptr& sheet, std::function<void(long)> completionHandler) {
    if (!sheet || attachedSheet_) return;
    attachedSheet_ = sheet;
    sheet->sheetParent_ = sharedAs<NSWindow>();
    sheet->sheetHandler_ = std::move(completionHandler);
    const CGRect content = contentRect(frame_);
    const CGSize size = sheet->frame().size;
    sheet->setFrameOrigin({std::round(content.midX() - size.width / 2), content.maxY() - size.height});
    sheet->makeKeyAndOrderFront();
}

// Only the attached sheet can end. The handler is moved out first, so it runs once, after the
// sheet is hidden and the parent takes events again.
void NSWindow::endSheet(const Ptr& sheet, long returnCode) {
    if (!sheet || sheet != attachedSheet_) return;
    attachedSheet_ = nullptr;
    sheet->sheetParent_.reset();
    auto handler = std::move(sheet->sheetHandler_);
    sheet->orderOut();
    if (handler) handler(returnCode);
}

// A name with a saved frame restores it and returns true; otherwise the current frame is saved
// under it and false returned. An empty name only stops saving.
bool NSWindow::setFrameAutosaveName(std::string name) {
    autosaveName_ = std::move(name);
    if (autosaveName_.empty()) return true;
    auto& frames = savedFrames();
    if (auto it = frames.find(autosaveName_); it != frames.end()) {
        setFrame(it->second);
        return true;
    }
    frames[autosaveName_] = frame_;
    return false;
}

// Looks up the process-wide map; an unknown name gives none.
std::optional<CGRect> NSWindow::savedFrame(const std::string& name) {
    auto& frames = savedFrames();
    if (auto it = frames.find(name); it != frames.end()) return it->second;
    return std::nullopt;
}

void NSWindow::removeFrame(const std::string& name) { savedFrames().erase(name); }

}  // namespace AppKit
