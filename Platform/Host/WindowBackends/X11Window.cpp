#include "Host/WindowBackends/X11Window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace WindowBackends {

namespace {

// Up to `count` 32-bit items of a window's property of `type`, from the `offset`th on; none when
// it has no such property.
std::vector<unsigned long> items(Display* display, Window window, const char* name, Atom type, long offset, long count) {
    const Atom property = XInternAtom(display, name, True);
    std::vector<unsigned long> values;
    if (property == None) return values;
    Atom actual = None;
    int format = 0;
    unsigned long got = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, offset, count, False, type, &actual, &format, &got, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* read = reinterpret_cast<const unsigned long*>(data);
        values.assign(read, read + got);
    }
    if (data) XFree(data);
    return values;
}

// A window's 32-bit cardinal property (a workspace number); absent when it has none.
std::optional<unsigned long> cardinal(Display* display, Window window, const char* name) {
    const auto values = items(display, window, name, XA_CARDINAL, 0, 1);
    if (values.size() != 1) return std::nullopt;
    return values.front();
}

// A request to the window manager, as the desktop's conventions send it: to the root window,
// about `window`.
void ask(Display* display, Window root, Window window, const char* message, std::initializer_list<long> data) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, message, False);
    e.xclient.format = 32;
    int i = 0;
    for (long d : data) e.xclient.data.l[i++] = d;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

struct PropertyChange {
    Window window;
    Atom property;
};

Bool isChangeOf(Display*, XEvent* event, XPointer arg) {
    const auto* change = reinterpret_cast<const PropertyChange*>(arg);
    return event->type == PropertyNotify && event->xproperty.window == change->window && event->xproperty.atom == change->property &&
           event->xproperty.state == PropertyNewValue;
}

}  // namespace

std::optional<X11Window> X11Window::of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return X11Window(info.info.x11.display, info.info.x11.window);
}

void X11Window::prepare(const std::string& windowClass, bool centred) const {
    // SDL names the class after the program's file too, but first after SDL_VIDEO_X11_WMCLASS
    // when the environment holds it (a launcher may set it for another program): the desktop
    // entry names this one.
    if (!windowClass.empty()) {
        std::string name = windowClass, group = windowClass;
        XClassHint classHint{name.data(), group.data()};
        XSetClassHint(display_, window_, &classHint);
    }

    // SDL asks for every window's position as the user's own, so a window manager puts each
    // new window exactly where the last one is.
    XSizeHints* hints = XAllocSizeHints();
    long supplied = 0;
    if (hints && XGetWMNormalHints(display_, window_, hints, &supplied)) {
        hints->flags &= ~(USPosition | PPosition);
        if (centred) hints->flags |= PPosition;
        XSetWMNormalHints(display_, window_, hints);
    }
    if (hints) XFree(hints);

    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window_, &attributes))
        XSelectInput(display_, window_, attributes.your_event_mask | VisibilityChangeMask);
    XFlush(display_);
}

unsigned long X11Window::serverTime() const {
    PropertyChange change{window_, XInternAtom(display_, "VZ_SERVER_TIME", False)};
    // SDL listens for property changes on its windows, so the server sends the change before it
    // answers the round trip that follows: after it, the change is here or never comes.
    XChangeProperty(display_, window_, change.property, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XSync(display_, False);
    XEvent event{};
    if (!XCheckIfEvent(display_, &event, isChangeOf, reinterpret_cast<XPointer>(&change))) return CurrentTime;
    return event.xproperty.time;
}

bool X11Window::bringToUser() const {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window_, &attributes)) return false;
    const Window root = attributes.root;
    const long now = long(serverTime());
    // A window manager lets no program's request for the focus reach another workspace: the
    // desktop goes there first, as a pager takes the user to a window.
    constexpr unsigned long everyWorkspace = 0xFFFFFFFF;
    const auto workspace = cardinal(display_, window_, "_NET_WM_DESKTOP");
    const auto current = cardinal(display_, root, "_NET_CURRENT_DESKTOP");
    if (workspace && current && *workspace != *current && *workspace != everyWorkspace)
        ask(display_, root, root, "_NET_CURRENT_DESKTOP", {long(*workspace), now});
    // Minimised: mapping it asks for it back; the window manager maps it when it will, which
    // SDL's own restore would wait for, for ever if it keeps the window where it is.
    if (attributes.map_state == IsUnmapped) XMapRaised(display_, window_);
    else XRaiseWindow(display_, window_);
    ask(display_, root, window_, "_NET_ACTIVE_WINDOW", {1, now, 0});
    XSync(display_, False);
    return isViewable();
}

void X11Window::answerSDLsWaitToHideIt() const {
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.send_event = True;
    unmapped.xunmap.display = display_;
    unmapped.xunmap.event = unmapped.xunmap.window = window_;
    XPutBackEvent(display_, &unmapped);
}

std::optional<std::pair<int, int>> X11Window::sizeOnServer() const {
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display_, window_, &root, &x, &y, &width, &height, &border, &depth)) return std::nullopt;
    return std::pair{int(width), int(height)};
}

bool X11Window::isViewable() const {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, window_, &attributes) && attributes.map_state == IsViewable;
}

std::optional<X11Window::SizeLimits> X11Window::sizeLimits() const {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return std::nullopt;
    long supplied = 0;
    std::optional<SizeLimits> limits;
    if (XGetWMNormalHints(display_, window_, hints, &supplied)) {
        limits.emplace();
        if ((limits->hasMinimum = (hints->flags & PMinSize) != 0)) limits->minWidth = hints->min_width, limits->minHeight = hints->min_height;
        if ((limits->hasMaximum = (hints->flags & PMaxSize) != 0)) limits->maxWidth = hints->max_width, limits->maxHeight = hints->max_height;
    } else if (sizeOnServer()) {
        limits.emplace();  // there, without hints
    }
    XFree(hints);
    return limits;
}

void X11Window::setSizeLimits(const SizeLimits& limits) const {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    long supplied = 0;
    if (!XGetWMNormalHints(display_, window_, hints, &supplied)) hints->flags = 0;
    hints->flags &= ~(PMinSize | PMaxSize);
    if (limits.hasMinimum) hints->flags |= PMinSize, hints->min_width = limits.minWidth, hints->min_height = limits.minHeight;
    if (limits.hasMaximum) hints->flags |= PMaxSize, hints->max_width = limits.maxWidth, hints->max_height = limits.maxHeight;
    XSetWMNormalHints(display_, window_, hints);
    XFree(hints);
    XFlush(display_);
}

namespace {

// Whether a running window manager puts a frame's size on a window before it shows: it names
// itself on the root (its check window is still there, a child of the root: asking a window that
// is gone would be an error) and lists the request among what it supports.
bool offersFrameExtents(Display* display, Window root) {
    const auto check = items(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 0, 1);
    if (check.size() != 1) return false;
    Window top = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    bool running = false;
    if (XQueryTree(display, root, &top, &parent, &children, &count)) running = std::find(children, children + count, check.front()) != children + count;
    if (children) XFree(children);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", True);
    if (!running || request == None) return false;
    const auto supported = items(display, root, "_NET_SUPPORTED", XA_ATOM, 0, 4096);
    return std::find(supported.begin(), supported.end(), request) != supported.end();
}

}  // namespace

std::pair<int, int> X11Window::roomOnScreen(double seconds) const {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window_, &attributes)) return {0, 0};
    const Window root = attributes.root;
    int left = 0, top = 0, right = WidthOfScreen(attributes.screen), bottom = HeightOfScreen(attributes.screen);
    // Four numbers a desktop: x, y, width and height.
    const long desktop = long(cardinal(display_, root, "_NET_CURRENT_DESKTOP").value_or(0));
    if (const auto area = items(display_, root, "_NET_WORKAREA", XA_CARDINAL, 4 * desktop, 4); area.size() == 4) {
        left = std::max(left, int(long(area[0]))), top = std::max(top, int(long(area[1])));
        right = std::min(right, int(long(area[0] + area[2]))), bottom = std::min(bottom, int(long(area[1] + area[3])));
    }
    auto extents = items(display_, window_, "_NET_FRAME_EXTENTS", XA_CARDINAL, 0, 4);
    if (extents.size() != 4 && offersFrameExtents(display_, root)) {
        ask(display_, root, window_, "_NET_REQUEST_FRAME_EXTENTS", {});
        XFlush(display_);
        // Read again rather than waiting for the change: SDL takes in the window's events itself.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while ((extents = items(display_, window_, "_NET_FRAME_EXTENTS", XA_CARDINAL, 0, 4)).size() != 4 &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (extents.size() == 4) {
        // Left, right, top, bottom.
        left += int(extents[0]), right -= int(extents[1]), top += int(extents[2]), bottom -= int(extents[3]);
    }
    return {std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace WindowBackends
