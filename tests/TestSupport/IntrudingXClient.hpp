#pragma once
#include <optional>
#include <vector>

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
    // What a window manager or a panel says of the desktop, said in its place: the work area of
    // each desktop (_NET_WORKAREA) and the desktop shown (_NET_CURRENT_DESKTOP); and a window
    // manager that names itself (_NET_SUPPORTING_WM_CHECK) and says it tells the frame of a window
    // before it shows (_NET_REQUEST_FRAME_EXTENTS in _NET_SUPPORTED), but never answers. What it
    // said goes with it, so that the display is left as it was for the tests after it.
    struct Area {
        long x = 0, y = 0, width = 0, height = 0;
    };
    void sayWorkAreas(long shown, const std::vector<Area>& areas);
    void actAsASilentWindowManager();

    // The frame a window manager put around a window (_NET_FRAME_EXTENTS); absent without one.
    struct Frame {
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    std::optional<Frame> frameOf(Window window) const;

private:
    void send(Window window, long mask, _XEvent& event);
    void sayOfTheRoot(const char* property, unsigned long type, const std::vector<long>& values);

    _XDisplay* display_ = nullptr;
    std::vector<unsigned long> said_;  // the root's properties it wrote
    Window check_ = 0;
};

}  // namespace TestSupport
