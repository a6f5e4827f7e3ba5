#pragma once
#include <optional>
#include <string>
#include <utility>

struct SDL_Window;
struct _XDisplay;

namespace WindowBackends {

// An SDL window as X shows it, on SDL's own connection: what the SDL back end asks of X and of
// the window manager beyond what SDL does, and what it asks the server itself rather than take
// from events another program may send. Xlib stays out of the header (its macros clash with
// everyday names). Main thread only, as SDL is.
class X11Window {
public:
    // Absent when SDL shows the window through something other than X.
    static std::optional<X11Window> of(SDL_Window* window);

    unsigned long id() const { return window_; }
    // The connection it is shown on: SDL's.
    _XDisplay* display() const { return display_; }

    // Before the window is first mapped: the class the desktop groups it by (WM_CLASS, both
    // name and class), the events that tell how much of it shows (VisibilityNotify), and its
    // place: the screen's centre as its program's choice when `centred`, else none, so that
    // the window manager places it as it places every new window.
    void prepare(const std::string& windowClass, bool centred) const;

    // Brings it to the user as a pager, a task bar or `wmctrl -a` does, with the X server's
    // time of now: the desktop goes to its workspace when it is on another, a minimised window
    // is asked back, and the window manager is asked to raise it and give it the focus
    // (_NET_ACTIVE_WINDOW from an application). Nothing here waits on the window manager.
    // Whether the window shows now, so that the program may focus it itself.
    bool bringToUser() const;

    // The server's time now: a round trip through a property of the window; CurrentTime (0)
    // where the window is gone, as no change of its properties then comes back.
    unsigned long serverTime() const;

    // What the server says of the window now: its size in pixels (absent once it is gone), and
    // whether it is viewable (mapped, and its frame too: not minimised, hidden or on another
    // workspace).
    std::optional<std::pair<int, int>> sizeOnServer() const;
    bool isViewable() const;

    // The limits of its size it asks the window manager for (WM_NORMAL_HINTS), as far as the
    // window manager may size it by them; absent once the window is gone.
    struct SizeLimits {
        bool hasMinimum = false, hasMaximum = false;
        int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
        friend bool operator==(const SizeLimits&, const SizeLimits&) = default;
    };
    std::optional<SizeLimits> sizeLimits() const;
    // Asks for these limits again, the rest of the hints as they are.
    void setSizeLimits(const SizeLimits& limits) const;

    // The room a window like this one has on the screen, in pixels: the work area of the
    // desktop shown (_NET_WORKAREA), else the whole screen, less the frame the window manager
    // puts around the window (_NET_FRAME_EXTENTS; asked for with _NET_REQUEST_FRAME_EXTENTS
    // before the window is first shown, where the window manager offers that, and waited for no
    // longer than `seconds`).
    std::pair<int, int> roomOnScreen(double seconds) const;

    // For a window another program destroyed, before SDL destroys its own: SDL first hides a
    // window it takes as shown, and waits for the server to say it is unmapped, which never comes
    // for a window that is gone; and SDL may take a window gone as shown again (it reads the state
    // of the window without looking whether that failed). An UnmapNotify of its own, put in the
    // queue SDL waits on, ends that wait; marked as sent, it is no news to anyone else.
    void answerSDLsWaitToHideIt() const;

private:
    X11Window(_XDisplay* display, unsigned long window) : display_(display), window_(window) {}

    _XDisplay* display_;
    unsigned long window_;
};

}  // namespace WindowBackends
