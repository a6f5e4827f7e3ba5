/*
 * Holds the application's windows front to back, its key window, its queue of events and its
 * active and launched state. Events are posted into the queue; nextEvent() takes matching ones
 * (advancing a virtual clock to their timestamps), and processQueuedEvents() feeds each through
 * sendEvent(), which tries key equivalents, desktop shortcuts and F10 before passing the event to
 * a window. Actions go to the first receiver found by targetForAction() along the key window's
 * responder chain, then the application, its delegate and the document controller. Activation,
 * hiding and ordering windows in and out keep the key window consistent, and URLs that arrive
 * before finishLaunching() wait until it has run.
 */
#include "AppKit/NSApplication.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "AppKit/NSAppearance.hpp"
#include "AppKit/NSApplicationDelegate.hpp"
#include "AppKit/NSDocumentController.hpp"
#include "AppKit/NSImage.hpp"
#include "AppKit/NSMenu.hpp"
#include "AppKit/NSWindow.hpp"
#include "AppKit/NSWorkspace.hpp"
#include "AppKit/StandardAboutPanel.hpp"
#include "Foundation/Bundle.hpp"
#include "AppKit/PostNotification.hpp"
#include "AppKit/WindowBackend.hpp"
#include "Dispatch/Clock.hpp"
#include "Dispatch/RunLoop.hpp"
#include "Runtime/FatalError.hpp"
#include "Runtime/MainActor.hpp"

namespace AppKit {

// Maps selector names to member functions so the runtime can perform them by name; the cast picks
// the overload that takes a sender rather than the options map.
std::vector<std::pair<Runtime::Selector, Runtime::ClassInfo::Action>> NSApplication::classActions() {
    return {Runtime::action<NSApplication>("orderFrontStandardAboutPanel:",
                                           static_cast<void (NSApplication::*)(Runtime::NSObject*)>(
                                               &NSApplication::orderFrontStandardAboutPanel)),
            Runtime::action("terminate:", &NSApplication::terminate), Runtime::action("stop:", &NSApplication::stop),
            Runtime::action("hide:", &NSApplication::hide), Runtime::action("unhide:", &NSApplication::unhide),
            Runtime::action("unhideAllApplications:", &NSApplication::unhideAllApplications)};
}

NSApplication& NSApplication::shared() {
    // Made on the first call and kept until the program exits, so every caller shares one
    // instance.
    static const std::shared_ptr<NSApplication> app = Runtime::make<NSApplication>();
    return *app;
}

// Returns a copy, so a caller can loop over it while windows are ordered in or out.
std::vector<std::shared_ptr<NSWindow>> NSApplication::windows() const { return windows_; }

// Searches front to back; null when no window has that number.
std::shared_ptr<NSWindow> NSApplication::window(int windowNumber) const {
    for (auto& w : windows_)
        if (w->windowNumber() == windowNumber) return w;
    return nullptr;
}

// A null appearance makes effectiveAppearance() fall back to the system's; every content view is
// marked for redisplay so it draws in the new one.
void NSApplication::setAppearance(std::shared_ptr<NSAppearance> appearance) {
    appearance_ = std::move(appearance);
    for (auto& w : windows_)
        if (auto v = w->contentView()) v->setNeedsDisplay(true);
}

std::shared_ptr<NSAppearance> NSApplication::effectiveAppearance() const {
    return appearance_ ? appearance_ : NSAppearance::system();
}

// An explicit target is used only when it responds, with no fallback. Otherwise the search runs
// from the key window's first responder along the chain, then the window itself, its delegate, the
// application, its delegate and the document controller if one exists. The sender is not used.
Runtime::NSObject* NSApplication::targetForAction(Runtime::Selector action, Runtime::NSObject* target,
                                                  Runtime::NSObject*) {
    if (target) return target->respondsTo(action) ? target : nullptr;
    auto window = keyWindow();
    bool windowVisited = false;
    if (window) {
        for (auto r = window->firstResponder(); r; r = r->nextResponder()) {
            // Noted so the window is not asked a second time after the chain.
            if (r.get() == window.get()) windowVisited = true;
            if (r->respondsTo(action)) return r.get();
        }
        if (!windowVisited && window->respondsTo(action)) return window.get();
        if (auto d = window->delegate(); d && d->respondsTo(action)) return d.get();
    }
    if (respondsTo(action)) return this;
    if (auto d = delegate(); d && d->respondsTo(action)) return d.get();
    if (auto* documents = NSDocumentController::sharedIfMade(); documents && documents->respondsTo(action)) return documents;
    return nullptr;
}

// False for a null selector or when nothing responds; otherwise the result of perform().
bool NSApplication::sendAction(Runtime::Selector action, Runtime::NSObject* target, Runtime::NSObject* sender) {
    if (action.isNull()) return false;
    Runtime::NSObject* receiver = targetForAction(action, target, sender);
    if (!receiver) return false;
    // Keep the receiver alive while its action runs (it may close its own window).
    auto keep = receiver->shared_from_this();
    return receiver->perform(action, sender);
}

// Only the application and its delegate are asked, not the responder chain.
bool NSApplication::tryToPerform(Runtime::Selector action, Runtime::NSObject* sender) {
    if (perform(action, sender)) return true;
    if (auto d = delegate()) return d->perform(action, sender);
    return false;
}

// `atStart` puts the event ahead of everything queued, so it is the next one taken; a null event
// is ignored.
void NSApplication::postEvent(const std::shared_ptr<NSEvent>& event, bool atStart) {
    if (!event) return;
    if (atStart)
        queue_.push_front(event);
    else
        queue_.push_back(event);
}

// A timeout of 1e9 seconds or more waits forever; otherwise it is relative to the clock, e.g. now
// 10 and timeout 0.5 give a deadline of 10.5.
std::shared_ptr<NSEvent> NSApplication::nextEvent(EventTypeMask mask, double timeout, bool dequeue, const NSWindow* window) {
    const double until = timeout >= 1e9 ? std::numeric_limits<double>::infinity() : Dispatch::Clock::shared().now() + timeout;
    return nextEvent(mask, until, Dispatch::RunLoop::Mode::defaultMode, dequeue, window);
}

std::shared_ptr<NSEvent> NSApplication::nextEvent(EventTypeMask mask, double untilDate, Dispatch::RunLoop::Mode,
                                                  bool dequeue, const NSWindow* window) {
    auto& clock = Dispatch::Clock::shared();
    const bool forever = std::isinf(untilDate);
    // The first matching event that has happened by `by` (virtual time: its timestamp).
    auto take = [&](double by) -> std::shared_ptr<NSEvent> {
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
            const auto& e = *it;
            if (!mask.contains(e->type())) continue;
            // An event with no window matches any window filter.
            if (window && e->window() && e->window().get() != window) continue;
            // In virtual time an event stamped after now has not happened yet: one later than the
            // deadline ends the search with null, even if a later queued event would match;
            // otherwise the main loop is advanced to its timestamp so timers due before it fire
            // first. E.g. now 1.0, event at 1.2, deadline 2.0: advance by 0.2.
            if (clock.isVirtual() && e->timestamp() > clock.now()) {
                if (e->timestamp() > by) return nullptr;
                Dispatch::RunLoop::main().advance(e->timestamp() - clock.now());
            }
            auto found = e;
            if (dequeue) {
                // Found again by value rather than erased through `it`, since advance() above can
                // run code that changes the queue.
                queue_.erase(std::find(queue_.begin(), queue_.end(), found));
                // A tracking loop's event is the current one until the loop takes the next.
                currentEvent_ = found;
            }
            return found;
        }
        return nullptr;
    };
    for (;;) {
        if (auto e = take(untilDate)) return e;
        // With no deadline `remaining` is infinite, so the backend waits in steps of at most 0.05
        // s and the queue is checked after each.
        const double remaining = untilDate - clock.now();
        if (!forever && remaining <= 0) return nullptr;
        if (backend_) {
            backend_->waitForEvents(std::min(0.05, remaining));
            continue;
        }
        // With no backend and no deadline nothing could ever deliver an event, so the wait is
        // fatal; the message gives the mask in hexadecimal.
        if (forever) {
            char maskText[32];
            std::snprintf(maskText, sizeof maskText, "0x%llx", static_cast<unsigned long long>(mask.rawValue));
            Runtime::fatalError(std::string("nextEvent(matching: ") + maskText +
                                "): no queued event matches and nothing can deliver one; queue the rest of "
                                "the gesture before sending its first event");
        }
        // Without a backend, timers run for the rest of the time and may post an event; one last
        // try follows, null if still nothing.
        Dispatch::RunLoop::main().runFor(remaining);
        return take(untilDate);
    }
}

// Removes every queued event whose type is in the mask; the rest keep their order.
void NSApplication::discardEvents(EventTypeMask mask) {
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const auto& e) { return mask.contains(e->type()); }),
                 queue_.end());
}

// The previous current event is restored at the end, so a nested sendEvent() from an action leaves
// the outer event current. A command key-down goes to the key window's key equivalents, then the
// main menu's, then desktop shortcuts; an unhandled event goes to its window, or to the key window
// for a key event with none, and is dropped otherwise.
void NSApplication::sendEvent(const std::shared_ptr<NSEvent>& event) {
    Runtime::assertMainActor();
    if (!event) return;
    auto previous = currentEvent_;
    currentEvent_ = event;
    bool handled = false;
    if (event->type() == EventType::keyDown && event->flags().holdsCommandKey()) {
        if (auto kw = keyWindow()) handled = kw->performKeyEquivalent(*event);
        if (!handled && mainMenu_) handled = mainMenu_->performKeyEquivalent(*event);
        if (!handled) handled = performDesktopShortcut(*event);
    }
    // F10 with no command, control or option flag (shift allowed) opens the application menu.
    if (!handled && event->type() == EventType::keyDown && event->keyCode() == KeyCode::f10 &&
        (event->flags() & (ModifierFlags::command() | ModifierFlags::control() | ModifierFlags::option())).isEmpty())
        handled = showApplicationMenu();
    if (!handled) {
        auto window = event->window();
        if (!window && event->isKeyEvent()) window = keyWindow();
        if (window) window->sendEvent(event);
    }
    currentEvent_ = previous;
}

// Only without shift and option. W closes the key window when it is closable, and returns false
// otherwise so the key reaches the window; Q terminates.
bool NSApplication::performDesktopShortcut(const NSEvent& event) {
    const ModifierFlags others = ModifierFlags::shift() | ModifierFlags::option();
    if (!(event.flags() & others).isEmpty()) return false;
    const std::string key = event.charactersIgnoringModifiers();
    if (key == "w" || key == "W") {
        auto window = keyWindow();
        if (!window || !window->styleMask().contains(StyleMask::closable())) return false;
        window->performClose(this);
        return true;
    }
    if (key == "q" || key == "Q") {
        terminate(this);
        return true;
    }
    return false;
}

// Only windows that really became minimised are recorded, so unhide() restores just those.
void NSApplication::hide(Runtime::NSObject*) {
    // What the desktop does not show (minimised already) is left as it is.
    for (auto& w : windows()) {
        if (!w->isOnScreen()) continue;
        w->miniaturize(this);
        if (w->isMiniaturized()) hiddenWindows_.push_back(w);
    }
}

void NSApplication::unhide(Runtime::NSObject*) {
    std::vector<std::shared_ptr<NSWindow>> hidden;
    // The list is emptied first; windows since released or no longer visible are skipped.
    for (auto& w : std::exchange(hiddenWindows_, {}))
        if (auto window = w.lock(); window && window->isVisible()) hidden.push_back(window);
    deminiaturizeKeyWindowLast(std::move(hidden));
}

// Restores every window and forgets what hide() recorded.
void NSApplication::unhideAllApplications(Runtime::NSObject*) {
    hiddenWindows_.clear();
    deminiaturizeKeyWindowLast(windows());
}

// The key window is moved to the front and the list is walked backwards, so it is restored last.
// E.g. [A, K, B] becomes [K, A, B] and is restored B, A, K.
void NSApplication::deminiaturizeKeyWindowLast(std::vector<std::shared_ptr<NSWindow>> windows) {
    if (auto key = keyWindow_.lock())
        std::stable_partition(windows.begin(), windows.end(), [&](const auto& w) { return w == key; });
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->deminiaturize(this);
}

// False without a key window, a content view or a non-empty main menu, so F10 then goes on to the
// window. The menu is the first item's submenu, or the main menu itself without one.
bool NSApplication::showApplicationMenu() {
    auto window = keyWindow();
    auto view = window ? window->contentView() : nullptr;
    if (!view || !mainMenu_ || mainMenu_->numberOfItems() == 0) return false;
    auto menu = mainMenu_->item(0)->submenu();
    if (!menu) menu = mainMenu_;
    // Top left in the view's coordinates: y is 0 when flipped and the height when y goes up.
    const CGPoint topLeft = view->isFlipped() ? CGPoint{0, 0} : CGPoint{0, view->bounds().size.height};
    menu->popUp(nullptr, topLeft, view.get());
    return true;
}

// The main loop runs until idle before and after each event, so work an event schedules is done
// before the next; events posted meanwhile are sent too. Returns how many were sent.
std::size_t NSApplication::processQueuedEvents() {
    std::size_t count = 0;
    auto& loop = Dispatch::RunLoop::main();
    loop.runUntilIdle();
    while (!queue_.empty()) {
        auto e = queue_.front();
        queue_.pop_front();
        sendEvent(e);
        ++count;
        loop.runUntilIdle();
    }
    return count;
}

void NSApplication::windowDidOrderFront(const std::shared_ptr<NSWindow>& window) {
    // The window moves to the front, keeping the list ordered front to back.
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    windows_.insert(windows_.begin(), window);
    installDisplayObserver();
}

void NSApplication::windowDidOrderOut(NSWindow& window) {
    // Held strongly so the window outlives its removal from the list.
    auto keep = window.sharedAs<NSWindow>();
    windows_.erase(std::remove(windows_.begin(), windows_.end(), keep), windows_.end());
    // When the key window leaves, the frontmost window that can become key takes over, or none.
    if (keyWindow_.lock() == keep) {
        std::shared_ptr<NSWindow> next;
        for (auto& w : windows_)
            if (w->canBecomeKeyWindow()) { next = w; break; }
        setKeyWindow(next);
    }
}

void NSApplication::setKeyWindow(const std::shared_ptr<NSWindow>& window) {
    auto old = keyWindow_.lock();
    if (old == window) return;
    // The old key window resigns (and says so) before the new one becomes key. While the
    // application is not active the new one only waits for it to be.
    keyWindow_.reset();
    if (old) old->setKey(false);
    keyWindow_ = window;
    // While inactive the window is only recorded; becomeActive() makes it key.
    if (!window || !active_) return;
    window->setKey(true);
    // The desktop's keyboard focus follows the key window.
    if (backend_ && window->isVisible()) backend_->focusWindow(*window, false);
}

// The recorded key window while visible, else the frontmost that can become key.
std::shared_ptr<NSWindow> NSApplication::windowToMakeKey() const {
    if (auto w = keyWindow_.lock(); w && w->isVisible()) return w;
    for (auto& w : windows_)
        if (w->canBecomeKeyWindow()) return w;
    return nullptr;
}

// The will-become notices go out while still inactive; the key window is restored before the
// did-become notices.
void NSApplication::becomeActive() {
    if (active_) return;
    auto self = sharedAs<NSApplication>();
    if (auto d = dynamic_cast<NSApplicationDelegate*>(delegate().get())) d->applicationWillBecomeActive(*this);
    postNotification(willBecomeActiveNotification, self);
    active_ = true;
    if (auto w = windowToMakeKey()) {
        keyWindow_ = w;
        w->setKey(true);
    }
    if (auto d = dynamic_cast<NSApplicationDelegate*>(delegate().get())) d->applicationDidBecomeActive(*this);
    postNotification(didBecomeActiveNotification, self);
}

// The flag is not used. With a backend the other on-screen windows are raised from the back, so
// the frontmost is raised last, then the key window gets the focus.
void NSApplication::activate(bool) {
    unhide();
    becomeActive();
    if (!backend_) return;
    auto key = keyWindow();
    // The others first, back to front; what the desktop minimised stays so.
    auto windows = windows_;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it != key && (*it)->isOnScreen()) backend_->raiseWindow(**it);
    if (key && key->isVisible()) backend_->focusWindow(*key, true);
}

void NSApplication::deactivate() {
    if (!active_) return;
    auto self = sharedAs<NSApplication>();
    if (auto d = dynamic_cast<NSApplicationDelegate*>(delegate().get())) d->applicationWillResignActive(*this);
    postNotification(willResignActiveNotification, self);
    active_ = false;
    // The key window resigns but stays the one to be key on return.
    if (auto w = keyWindow_.lock()) w->setKey(false);
    if (auto d = dynamic_cast<NSApplicationDelegate*>(delegate().get())) d->applicationDidResignActive(*this);
    postNotification(didResignActiveNotification, self);
}

void NSApplication::desktopFocusDidEnter(NSWindow& window) {
    auto w = window.sharedAs<NSWindow>();
    // Recorded first so becomeActive() makes this window key rather than the one from before.
    if (!active_ && w->canBecomeKeyWindow()) keyWindow_ = w;
    becomeActive();
    w->makeKeyWindow();
}

void NSApplication::installDisplayObserver() {
    if (observerInstalled_) return;
    observerInstalled_ = true;
    // Windows are laid out and redrawn at the end of each turn of the main loop.
    Dispatch::RunLoop::main().addObserver([this] {
        bool drew = false;
        auto windows = windows_;
        for (auto& w : windows) drew |= w->displayIfNeeded();
        return drew;
    });
}

// Runs once. URLs received before launch are opened after launched_ is set and before the
// did-finish notices.
void NSApplication::finishLaunching() {
    Runtime::assertMainActor();
    if (launched_) return;
    auto self = sharedAs<NSApplication>();
    auto d = dynamic_cast<NSApplicationDelegate*>(delegate().get());
    if (d) d->applicationWillFinishLaunching(*this);
    postNotification(willFinishLaunchingNotification, self);
    registerURLSchemes();
    launched_ = true;
    if (!pendingURLs_.empty()) {
        auto urls = std::move(pendingURLs_);
        // A moved-from vector is only valid, not surely empty, so it is cleared.
        pendingURLs_.clear();
        open(urls);
    }
    // Fetched again so a delegate set during the steps above gets the did-finish call.
    d = dynamic_cast<NSApplicationDelegate*>(delegate().get());
    if (d) d->applicationDidFinishLaunching(*this);
    postNotification(didFinishLaunchingNotification, self);
}

void NSApplication::open(const std::vector<Foundation::URL>& urls) {
    if (urls.empty()) return;
    // Kept until launch; afterwards handed to the delegate, and dropped when there is none.
    if (!launched_) {
        pendingURLs_.insert(pendingURLs_.end(), urls.begin(), urls.end());
        return;
    }
    if (auto d = dynamic_cast<NSApplicationDelegate*>(delegate().get())) d->application(*this, urls);
}

// Each string under CFBundleURLSchemes in each CFBundleURLTypes entry gets a handler that opens
// through the shared application, so a URL before launch waits too; other values are skipped.
void NSApplication::registerURLSchemes() {
    auto bundle = Foundation::Bundle::main();
    const Foundation::PropertyList* types = bundle ? bundle->objectForInfoDictionaryKey("CFBundleURLTypes") : nullptr;
    if (!types || !types->array()) return;
    for (auto& type : *types->array()) {
        auto* schemes = type.find("CFBundleURLSchemes");
        if (!schemes || !schemes->array()) continue;
        for (auto& scheme : *schemes->array())
            if (auto* name = scheme.string())
                NSWorkspace::shared().setURLHandler(*name, [](const Foundation::URL& url) { NSApplication::shared().open({url}); });
    }
}

void NSApplication::orderFrontStandardAboutPanel(Runtime::NSObject*) { orderFrontStandardAboutPanel(std::map<std::string, std::string>{}); }

// The panel is made once and kept; each call updates it with the options, centres it and brings it
// forward.
void NSApplication::orderFrontStandardAboutPanel(const std::map<std::string, std::string>& options) {
    if (!aboutPanel_) aboutPanel_ = StandardAboutPanel::shared();
    aboutPanel_->update(options);
    aboutPanel_->center();
    aboutPanel_->makeKeyAndOrderFront();
}

std::shared_ptr<NSImage> NSApplication::applicationIconImage() const {
    auto bundle = Foundation::Bundle::main();
    const Foundation::PropertyList* name = bundle ? bundle->objectForInfoDictionaryKey("CFBundleIconName") : nullptr;
    // Null when the key is absent, not a string or empty.
    if (!name || !name->string() || name->string()->empty()) return nullptr;
    return NSImage::named(*name->string(), bundle);
}

void NSApplication::run() {
    NSWorkspace::shared().setOpensLinksExternally(true);
    finishLaunching();
    running_ = true;
    activate();
    // Skipped when terminate() ran during launch or activation; running_ is true only while
    // inside.
    if (!terminated_) Dispatch::RunLoop::main().run();
    running_ = false;
}

// Only stops the main loop, so run() returns.
void NSApplication::stop(Runtime::NSObject*) { Dispatch::RunLoop::main().stop(); }

void NSApplication::terminate(Runtime::NSObject*) {
    auto d = dynamic_cast<NSApplicationDelegate*>(delegate().get());
    // The delegate can refuse, and then nothing happens.
    if (d && !d->applicationShouldTerminate(*this)) return;
    if (d) d->applicationWillTerminate(*this);
    postNotification(willTerminateNotification, sharedAs<NSApplication>());
    terminated_ = true;
    stop();
}

void NSApplication::resetForTesting() {
    // Every window is ordered out from a copy, then each list and flag is cleared and the
    // application left active.
    auto windows = windows_;
    for (auto& w : windows) w->orderOut(nullptr);
    windows_.clear();
    hiddenWindows_.clear();
    keyWindow_.reset();
    queue_.clear();
    currentEvent_.reset();
    mainMenu_.reset();
    servicesMenu_.reset();
    appearance_.reset();
    delegate_.reset();
    pendingURLs_.clear();
    launched_ = running_ = terminated_ = false;
    active_ = true;
}

}  // namespace AppKit
