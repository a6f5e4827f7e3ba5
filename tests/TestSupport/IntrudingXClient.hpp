#pragma once
#include <optional>

struct _XDisplay;
union _XEvent;

namespace TestSupport {

// Another program on the X display that does to a program's windows what only another program
// can, as any small Xlib tool may: it destroys them, sends them events the server never made
// (XSendEvent sets their send_event flag, nothing else tells them apart), and writes their
// properties. Windows are X's ids. Xlib stays out of the header.
class IntrudingXClient {
public:
    using Window = unsigned long;

    // On $DISPLAY.
    IntrudingXClient();
    ~IntrudingXClient();
    IntrudingXClient(const IntrudingXClient&) = delete;
    IntrudingXClient& operator=(const IntrudingXClient&) = delete;

    bool connected() const { return display_ != nullptr; }

    // Destroys the window, whichever program made it.
    void destroy(Window window);
    // A ConfigureNotify saying the window is at (x, y) and of this size.
    void sendConfigure(Window window, int x, int y, int width, int height);
    // A VisibilityNotify saying that none of the window shows.
    void sendFullyObscured(Window window);
    // An UnmapNotify saying the window was taken off the screen.
    void sendUnmapped(Window window);
    // _NET_WM_STATE written as _NET_WM_STATE_HIDDEN alone, as `xprop -set` writes it.
    void markHidden(Window window);

    // The limits of a window's size in its WM_NORMAL_HINTS (PMinSize, PMaxSize), written, and
    // read (absent where it has neither).
    struct SizeLimits {
        int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
        friend bool operator==(const SizeLimits&, const SizeLimits&) = default;
    };
    void setSizeLimits(Window window, const SizeLimits& limits);
    std::optional<SizeLimits> sizeLimitsOf(Window window) const;
    // The frame a window manager put around a window (_NET_FRAME_EXTENTS); absent without one.
    struct Frame {
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    std::optional<Frame> frameOf(Window window) const;

private:
    void send(Window window, long mask, _XEvent& event);

    _XDisplay* display_ = nullptr;
};

}  // namespace TestSupport
