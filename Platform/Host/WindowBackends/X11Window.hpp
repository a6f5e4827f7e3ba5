#pragma once
#include <optional>
#include <string>

struct SDL_Window;
struct _XDisplay;

namespace WindowBackends {

// An SDL window as X shows it, on SDL's own connection: what the SDL back end asks of X and of
// the window manager beyond what SDL does. Xlib stays out of the header (its macros clash with
// everyday names). Main thread only, as SDL is.
class X11Window {
public:
    // Absent when SDL shows the window through something other than X.
    static std::optional<X11Window> of(SDL_Window* window);

    // From now on a connection to the display that breaks (the server ended) ends the process
    // at once with status 1 and a line on standard error, as Xlib does, but through the output
    // writer's ending (OutputFiles/Ending.hpp) instead of what runs at exit: no static object
    // torn down under the frames still in Xlib and beside the program's other threads, no window
    // that SDL would ask the dead connection to close, waiting for its answer for ever, no stdio
    // lock another thread may hold; a file being written over keeps its staged copy and names it.
    static void endWithALostDisplay();

    unsigned long id() const { return window_; }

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

private:
    X11Window(_XDisplay* display, unsigned long window) : display_(display), window_(window) {}
    // The server's time now: a round trip through a property of the window.
    unsigned long serverTime() const;

    _XDisplay* display_;
    unsigned long window_;
};

}  // namespace WindowBackends
