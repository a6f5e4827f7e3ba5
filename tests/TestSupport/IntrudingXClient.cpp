/*
 * Plays a second X client that acts on windows it did not create. It sends them synthetic
 * ConfigureNotify, VisibilityNotify and UnmapNotify events, rewrites their state, their size hints
 * and the root's desktop properties, and destroys them; it also reads back size hints and frame
 * extents. Each call that writes ends in an XSync, so the server has applied it before the test
 * looks at the program under test. The root properties it wrote are kept in said_ and deleted on
 * destruction, together with its check window.
 */
#include "TestSupport/IntrudingXClient.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace TestSupport {

IntrudingXClient::IntrudingXClient() : display_(XOpenDisplay(nullptr)) {}

IntrudingXClient::~IntrudingXClient() {
    // Without a connection nothing was written or created, so there is nothing to undo.
    if (!display_) return;
    // Deleting what sayOfTheRoot wrote leaves the root as the tests after this one expect; a
    // property written twice is listed twice.
    for (Atom property : said_) XDeleteProperty(display_, DefaultRootWindow(display_), property);
    if (check_) XDestroyWindow(display_, check_);
    XCloseDisplay(display_);
}

// Format 32 data is handed to Xlib as an array of long, hence the longs; PropModeReplace drops
// whatever the root held under that name, and the sync makes the value visible before the caller
// goes on.
void IntrudingXClient::sayOfTheRoot(const char* property, unsigned long type, const std::vector<long>& values) {
    const Atom name = XInternAtom(display_, property, False);
    XChangeProperty(display_, DefaultRootWindow(display_), name, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
    said_.push_back(name);
    XSync(display_, False);
}

void IntrudingXClient::sayWorkAreas(long shown, const std::vector<Area>& areas) {
    std::vector<long> values;
    // Each area becomes four consecutive cardinals, x, y, width, height: two areas give eight
    // values, one group per desktop in order.
    for (const Area& a : areas) values.insert(values.end(), {a.x, a.y, a.width, a.height});
    sayOfTheRoot("_NET_WORKAREA", XA_CARDINAL, values);
    // shown counts desktops from 0, indexing the groups written just before.
    sayOfTheRoot("_NET_CURRENT_DESKTOP", XA_CARDINAL, {shown});
}

void IntrudingXClient::actAsASilentWindowManager() {
    // A 1x1 window that is never mapped, existing only for the root to point to; it is destroyed
    // with the client.
    check_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    const long self = long(check_);
    // The check window names itself in the same property, the pairing a client looks for before
    // taking the root's pointer as a live window manager.
    XChangeProperty(display_, check_, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&self), 1);
    sayOfTheRoot("_NET_SUPPORTING_WM_CHECK", XA_WINDOW, {self});
    // _NET_SUPPORTED lists this one atom and no other, so a client sees a manager that promises
    // frame extents yet never sets _NET_FRAME_EXTENTS.
    sayOfTheRoot("_NET_SUPPORTED", XA_ATOM, {long(XInternAtom(display_, "_NET_REQUEST_FRAME_EXTENTS", False))});
}

void IntrudingXClient::destroy(Window window) {
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

void IntrudingXClient::send(Window window, long mask, XEvent& event) {
    // The receiver reads the event's own window field, so it is set to the destination before
    // sending.
    event.xany.window = window;
    // With propagate False and a nonzero mask, the event reaches only clients that selected that
    // mask on this window.
    XSendEvent(display_, window, False, mask, &event);
    XSync(display_, False);
}

void IntrudingXClient::sendConfigure(Window window, int x, int y, int width, int height) {
    XEvent e{};
    e.xconfigure.type = ConfigureNotify;
    // event and window both name the target, as in the notification a window gets about its own
    // configuration.
    e.xconfigure.event = window;
    e.xconfigure.window = window;
    e.xconfigure.x = x;
    e.xconfigure.y = y;
    e.xconfigure.width = width;
    e.xconfigure.height = height;
    send(window, StructureNotifyMask, e);
}

void IntrudingXClient::sendFullyObscured(Window window) {
    XEvent e{};
    e.xvisibility.type = VisibilityNotify;
    // The window field is filled in by send.
    e.xvisibility.state = VisibilityFullyObscured;
    send(window, VisibilityChangeMask, e);
}

void IntrudingXClient::sendUnmapped(Window window) {
    XEvent e{};
    e.xunmap.type = UnmapNotify;
    e.xunmap.event = window;
    e.xunmap.window = window;
    send(window, StructureNotifyMask, e);
}

void IntrudingXClient::markHidden(Window window) {
    const Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
    const long hidden = long(XInternAtom(display_, "_NET_WM_STATE_HIDDEN", False));
    // PropModeReplace leaves _NET_WM_STATE holding only the hidden atom, whatever states were
    // there before.
    XChangeProperty(display_, window, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&hidden), 1);
    XSync(display_, False);
}

void IntrudingXClient::setSizeLimits(Window window, const SizeLimits& limits) {
    XSizeHints hints{};
    // Only the min and max flags are set, so the other hints of WM_NORMAL_HINTS are written as
    // absent.
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = limits.minWidth;
    hints.min_height = limits.minHeight;
    hints.max_width = limits.maxWidth;
    hints.max_height = limits.maxHeight;
    XSetWMNormalHints(display_, window, &hints);
    XSync(display_, False);
}

std::optional<IntrudingXClient::SizeLimits> IntrudingXClient::sizeLimitsOf(Window window) const {
    XSizeHints hints{};
    long supplied = 0;
    // A window without WM_NORMAL_HINTS, or with hints lacking both size flags, has no limits to
    // report.
    if (!XGetWMNormalHints(display_, window, &hints, &supplied) || !(hints.flags & (PMinSize | PMaxSize))) return std::nullopt;
    SizeLimits limits;
    // Fields whose flag is missing keep 0: hints with only PMinSize 100x50 read as {100, 50, 0,
    // 0}.
    if (hints.flags & PMinSize) limits.minWidth = hints.min_width, limits.minHeight = hints.min_height;
    if (hints.flags & PMaxSize) limits.maxWidth = hints.max_width, limits.maxHeight = hints.max_height;
    return limits;
}

std::optional<IntrudingXClient::Frame> IntrudingXClient::frameOf(Window window) const {
    // only_if_exists is True: when no client ever interned the atom, no window can carry the
    // property, so the query is skipped.
    const Atom extents = XInternAtom(display_, "_NET_FRAME_EXTENTS", True);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<Frame> frame;
    if (extents != None &&
        XGetWindowProperty(display_, window, extents, 0, 4, False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        data && format == 32 && items == 4) {
        // Exactly four 32-bit cardinals, in the order left, right, top, bottom, are taken as a
        // frame; any other shape leaves it absent.
        const auto* sides = reinterpret_cast<const unsigned long*>(data);
        frame = Frame{int(sides[0]), int(sides[1]), int(sides[2]), int(sides[3])};
    }
    // Freed whether or not the value was used.
    if (data) XFree(data);
    return frame;
}

}  // namespace TestSupport
