#include "Host/WindowBackends/X11Window.hpp"

// Before Xlib, whose macros clash with everyday names.
#include "OutputFiles/Ending.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <initializer_list>
#include <string>

namespace WindowBackends {

namespace {

// "PROGRAM: the connection to the display NAME is lost", made as the handler is set, so that the
// ending formats nothing and takes no lock (stdio's may be another thread's, stuck on a full
// pipe). Never destroyed: the ending may run as the program tears down.
std::string& lostLine() {
    static std::string* line = new std::string;
    return *line;
}

int onLostDisplay(Display*) { OutputFiles::endAtOnce(1, "a lost display", lostLine()); }

// A window's 32-bit cardinal property (a workspace number); absent when it has none.
std::optional<unsigned long> cardinal(Display* display, Window window, const char* name) {
    const Atom property = XInternAtom(display, name, True);
    if (property == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        data && format == 32 && items == 1)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return value;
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
    return event->type == PropertyNotify && event->xproperty.window == change->window && event->xproperty.atom == change->property;
}

}  // namespace

void X11Window::endWithALostDisplay() {
    // The name Xlib opens, as SDL opens the display it names.
    const char* name = XDisplayName(nullptr);
    lostLine() = std::string(program_invocation_short_name) + ": the connection to the display " + (name ? name : "") + " is lost\n";
    XSetIOErrorHandler(&onLostDisplay);
}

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
    // SDL listens for property changes on its windows, so the change comes back at once.
    XChangeProperty(display_, window_, change.property, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event{};
    XIfEvent(display_, &event, isChangeOf, reinterpret_cast<XPointer>(&change));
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
    return XGetWindowAttributes(display_, window_, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace WindowBackends
