/*
 * Stands in for another program on the X display. It opens its own connection and creates an
 * unmapped full-screen black window titled "another program", which it uses to cover the screen
 * and take the focus from the program under test. It also reads what the server and the window
 * manager say of any window: stacking order, focus, process, title, class, workspace, position,
 * size and the pixels on screen. It acts on any window by mapping, unmapping, moving and filling
 * it and by sending it synthetic key events. Calls that change something end in XSync, so the
 * server has done it before the test checks.
 */
#include "TestSupport/OtherXClient.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

#include <string_view>

#include "TestSupport/Eventually.hpp"

namespace TestSupport {

OtherXClient::OtherXClient(double seconds) {
    // The predicate holds once a connection opens, or at once when DISPLAY is unset since waiting
    // could not help; in that case display_ stays null and the constructor does nothing more.
    eventually([&] { return (display_ = XOpenDisplay(nullptr)) != nullptr || !std::getenv("DISPLAY"); }, seconds);
    if (!display_) return;
    const int screen = DefaultScreen(display_);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display_, screen);
    // Sized to the whole default screen at the origin, so once raised it covers everything; it
    // stays unmapped until cover().
    window_ = XCreateWindow(display_, RootWindow(display_, screen), 0, 0, unsigned(DisplayWidth(display_, screen)),
                            unsigned(DisplayHeight(display_, screen)), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixel, &attributes);
    // A title lets this window be told apart from the program's own in listings of windows.
    XStoreName(display_, window_, "another program");
    XSync(display_, False);
}

OtherXClient::~OtherXClient() {
    if (!display_) return;
    // Destroying the window uncovers the screen before the connection closes.
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

void OtherXClient::takeFocus() {
    // A window takes the focus only once it is shown.
    cover();
    giveFocusTo(window_);
}

void OtherXClient::cover() {
    // Maps and raises in one request; the sync sends it, and the wait runs until the server
    // reports the window viewable, which a window manager may delay.
    XMapRaised(display_, window_);
    XSync(display_, False);
    eventually([&] { return isShown(window_); });
}

void OtherXClient::giveFocusTo(Window window) {
    XRaiseWindow(display_, window);
    // With RevertToPointerRoot, focus falls back to the pointer root rather than to none if this
    // window goes away.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

OtherXClient::Window OtherXClient::focus() const {
    ::Window focused = 0;
    int revert = 0;
    // The server's focus at this moment, which may be one of its special values rather than a
    // client window.
    XGetInputFocus(display_, &focused, &revert);
    return focused;
}

std::vector<OtherXClient::Window> OtherXClient::stacking() const {
    std::vector<Window> windows;
    // The window manager's list, bottom to top, if it keeps one; without one the atom may not
    // exist, and the root's children are used instead.
    const Atom managed = XInternAtom(display_, "_NET_CLIENT_LIST_STACKING", True);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Up to 4096 windows are read; format 32 items arrive as unsigned longs.
    if (managed != None &&
        XGetWindowProperty(display_, DefaultRootWindow(display_), managed, 0, 4096, False, XA_WINDOW, &type, &format, &items,
                           &after, &data) == Success &&
        data && format == 32) {
        const auto* list = reinterpret_cast<const unsigned long*>(data);
        windows.assign(list, list + items);
    }
    if (data) XFree(data);
    // An empty or absent managed list falls back to the root's children, which XQueryTree also
    // lists bottom to top.
    if (!windows.empty()) return windows;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        windows.assign(children, children + count);
        if (children) XFree(children);
    }
    return windows;
}

bool OtherXClient::isAbove(Window window, Window other) const {
    const auto order = stacking();
    std::ptrdiff_t a = -1, b = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == window) a = std::ptrdiff_t(i);
        if (order[i] == other) b = std::ptrdiff_t(i);
    }
    // Later in the order means higher: with order {A, B}, isAbove(B, A) is true; a window missing
    // from the order makes it false.
    return a >= 0 && b >= 0 && a > b;
}

pid_t OtherXClient::processOf(Window window) const {
    const Atom wmPid = XInternAtom(display_, "_NET_WM_PID", True);
    // Zero stands for unknown: no atom, no window, or no _NET_WM_PID value.
    if (wmPid == None || window == 0) return 0;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) != Success ||
        !data)
        return 0;
    // A value of any other shape also gives 0.
    const pid_t pid = items == 1 && format == 32 ? pid_t(*reinterpret_cast<unsigned long*>(data)) : 0;
    XFree(data);
    return pid;
}

OtherXClient::Window OtherXClient::windowOf(pid_t pid, const std::string& title) const {
    // The first shown window in stacking order, bottom first, whose process matches and, when a
    // title is given, whose title is exactly that; 0 when there is none.
    for (Window w : stacking())
        if (isShown(w) && processOf(w) == pid && (title.empty() || titleOf(w) == title)) return w;
    return 0;
}

bool OtherXClient::isShown(Window window) const {
    XWindowAttributes a{};
    // Only IsViewable counts: a mapped window with an unmapped ancestor reads as not shown.
    return XGetWindowAttributes(display_, window, &a) && a.map_state == IsViewable;
}

std::shared_ptr<CoreGraphics::CGImage> OtherXClient::onScreen(Window window) const {
    XWindowAttributes a{};
    // Null when the window is not viewable or has no area; the capture below can also fail and
    // return null.
    if (!XGetWindowAttributes(display_, window, &a) || a.map_state != IsViewable || a.width <= 0 || a.height <= 0) return nullptr;
    const ::Window root = DefaultRootWindow(display_);
    int x = 0, y = 0;
    ::Window child = 0;
    // Where the window's origin falls on the root, which may be negative or past the screen's
    // edge.
    XTranslateCoordinates(display_, window, root, 0, 0, &x, &y, &child);
    const int screen = DefaultScreen(display_);
    // The part of the window on the screen, in the window's pixels.
    const int left = std::max(0, -x), top = std::max(0, -y);
    // For example, a 100-wide window at x -10 on an 80-wide screen gives left 10 and right
    // min(100, 90) = 90, so root columns 0 to 79 fill window columns 10 to 89.
    const int right = std::min(a.width, DisplayWidth(display_, screen) - x), bottom = std::min(a.height, DisplayHeight(display_, screen) - y);
    auto image = CoreGraphics::CGImage::make(a.width, a.height);
    // Wholly off the screen: the image keeps the window's size, but no pixel is written from the
    // screen.
    if (right <= left || bottom <= top) return image;
    // From the root window: what is on the screen there, not what the window would hold.
    XImage* shot = XGetImage(display_, root, x + left, y + top, unsigned(right - left), unsigned(bottom - top), AllPlanes, ZPixmap);
    if (!shot) return nullptr;
    // Scales one channel of the visual to 0..255: with the 5-bit mask 0xf800 the shift is 11, a
    // value of 31 gives 255 and 16 gives 16*255/31 = 131; an absent mask gives 0.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (!mask) return 0u;
        const int shift = __builtin_ctzl(mask);
        return unsigned(((pixel & mask) >> shift) * 255 / (mask >> shift));
    };
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column) {
            const unsigned long p = XGetPixel(shot, column - left, row - top);
            // Stored as opaque 0xAARRGGBB at the window's own coordinates, so pixels off the
            // screen stay as make() produced them.
            image->data()[std::size_t(row) * std::size_t(a.width) + std::size_t(column)] =
                0xff000000u | channel(p, shot->red_mask) << 16 | channel(p, shot->green_mask) << 8 | channel(p, shot->blue_mask);
        }
    XDestroyImage(shot);
    return image;
}

std::string OtherXClient::titleOf(Window window) const {
    // The desktop's UTF-8 title, which SDL sets with the older one.
    const Atom title = XInternAtom(display_, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    // Up to 1024 32-bit units are requested and any type is accepted; only 8-bit data is taken, as
    // bytes of text without a terminator.
    if (XGetWindowProperty(display_, window, title, 0, 1024, False, AnyPropertyType, &type, &format, &items, &after, &data) ==
            Success &&
        data && format == 8)
        text.assign(reinterpret_cast<const char*>(data), items);
    if (data) XFree(data);
    return text;
}

void OtherXClient::sendKeys(Window window, const std::string& combination, Keys what) {
    struct Key {
        KeyCode code;
        unsigned modifier;
    };
    std::vector<Key> keys;
    // Splits on '+': "ctrl+shift+a" yields ctrl, shift, a; the loop runs once past the last '+',
    // so the final name is always taken.
    for (std::size_t start = 0, end; start <= combination.size(); start = end + 1) {
        end = std::min(combination.find('+', start), combination.size());
        const std::string name = combination.substr(start, end - start);
        const struct {
            std::string_view name, keysym;
            unsigned mask;
        } modifiers[] = {{"ctrl", "Control_L", ControlMask}, {"shift", "Shift_L", ShiftMask}, {"alt", "Alt_L", Mod1Mask}};
        Key key{0, 0};
        // The three modifier names map to their left keys and masks; any other name is looked up
        // as a keysym, and an unknown one keeps keycode 0.
        for (const auto& m : modifiers)
            if (name == m.name) key = {XKeysymToKeycode(display_, XStringToKeysym(std::string(m.keysym).c_str())), m.mask};
        if (!key.code) key.code = XKeysymToKeycode(display_, XStringToKeysym(name.c_str()));
        keys.push_back(key);
    }
    // With propagate True, an event the window itself did not select may go on to an ancestor that
    // did.
    auto send = [&](const Key& key, int type, unsigned state) {
        XKeyEvent e{};
        e.type = type;
        e.display = display_;
        e.window = window;
        e.root = DefaultRootWindow(display_);
        e.time = CurrentTime;
        e.same_screen = True;
        e.keycode = key.code;
        e.state = state;
        XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
    };
    unsigned state = 0;
    // state gathers every modifier named: the state the release of the last key sees.
    for (const Key& key : keys) state |= key.modifier;
    // Keys::release sends only releases and Keys::press only presses; any other value sends both.
    if (what != Keys::release) {
        unsigned held = 0;
        for (const Key& key : keys) {
            // Each press carries the modifiers pressed before it, as the server reports the state
            // from before an event: for ctrl+shift+a, ctrl goes with none, shift with Control, a
            // with Control|Shift.
            send(key, KeyPress, held);
            held |= key.modifier;
        }
    }
    if (what != Keys::press)
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            // Released in reverse, each with the modifiers still held including its own, whose bit
            // is dropped after: a with Control|Shift, shift with Control|Shift, ctrl with Control.
            send(*key, KeyRelease, state);
            state &= ~key->modifier;
        }
    XSync(display_, False);
}

void OtherXClient::unmap(Window window) {
    XUnmapWindow(display_, window);
    XSync(display_, False);
}

void OtherXClient::map(Window window) {
    XMapWindow(display_, window);
    XSync(display_, False);
}

void OtherXClient::move(Window window, int x, int y) {
    XMoveWindow(display_, window, x, y);
    XSync(display_, False);
}

void OtherXClient::fill(Window window, int x, int y, int width, int height, std::uint32_t rgb) {
    // The colour as the screen's visual stores it.
    XColor colour{};
    // Multiplying by 257 spreads 0..255 over X's 16-bit range: 0xff becomes 65535.
    colour.red = std::uint16_t((rgb >> 16 & 0xff) * 257);
    colour.green = std::uint16_t((rgb >> 8 & 0xff) * 257);
    colour.blue = std::uint16_t((rgb & 0xff) * 257);
    // XAllocColor fills pixel with the closest colour the default colormap can give.
    XAllocColor(display_, DefaultColormap(display_, DefaultScreen(display_)), &colour);
    // A graphics context is made for each call and freed at once, so no drawing state carries over
    // between calls.
    GC gc = XCreateGC(display_, window, 0, nullptr);
    XSetForeground(display_, gc, colour.pixel);
    XFillRectangle(display_, window, gc, x, y, unsigned(width), unsigned(height));
    XFreeGC(display_, gc);
    XSync(display_, False);
}

namespace {

long cardinalOf(Display* display, ::Window window, const char* name) {
    const Atom property = XInternAtom(display, name, True);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // -1 stands for absent: no atom, no value, or not a single 32-bit cardinal.
    long value = -1;
    if (property != None &&
        XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
        data && format == 32 && items == 1)
        value = long(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return value;
}

}  // namespace

std::string OtherXClient::classOf(Window window) const {
    XClassHint hint{};
    if (!XGetClassHint(display_, window, &hint)) return {};
    // Of the two strings in WM_CLASS the class is returned, and both are freed; an absent class
    // gives an empty string.
    std::string name = hint.res_class ? hint.res_class : "";
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return name;
}

// -1 when the window has no _NET_WM_DESKTOP.
long OtherXClient::workspaceOf(Window window) const { return cardinalOf(display_, window, "_NET_WM_DESKTOP"); }

long OtherXClient::currentWorkspace() const { return cardinalOf(display_, DefaultRootWindow(display_), "_NET_CURRENT_DESKTOP"); }

std::pair<int, int> OtherXClient::positionOf(Window window) const {
    int x = 0, y = 0;
    ::Window child = 0;
    // The root coordinates of the window's own origin, framed or not.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y};
}

std::pair<int, int> OtherXClient::sizeOf(Window window) const {
    XWindowAttributes attributes{};
    // {0, 0} when the attributes cannot be read.
    if (!XGetWindowAttributes(display_, window, &attributes)) return {0, 0};
    return {attributes.width, attributes.height};
}

std::pair<int, int> OtherXClient::screenSize() const {
    return {DisplayWidth(display_, DefaultScreen(display_)), DisplayHeight(display_, DefaultScreen(display_))};
}

bool OtherXClient::asksForAPosition(Window window) const {
    XSizeHints* hints = XAllocSizeHints();
    long supplied = 0;
    // Either a position the user gave or one the program gave counts.
    const bool asks = hints && XGetWMNormalHints(display_, window, hints, &supplied) && (hints->flags & (USPosition | PPosition));
    if (hints) XFree(hints);
    return asks;
}

}  // namespace TestSupport
