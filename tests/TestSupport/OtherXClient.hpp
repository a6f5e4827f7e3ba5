#pragma once
#include <sys/types.h>

#include <cstdint>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoreGraphics/CGImage.hpp"

struct _XDisplay;

namespace TestSupport {

// Another program on the X display, for the real-window tests: a connection of its own with a
// window that covers the screen and takes the focus, as a person switching to another program
// does; it gives the focus to a window as a window manager does when that window is clicked,
// and reads which window has the focus and how the top-level windows are stacked; it can send
// keys to a window, and take a window off the screen and put it back, as other programs can.
// Windows are X's ids. Xlib stays out of the header (its macros clash with everyday names).
class OtherXClient {
public:
    using Window = unsigned long;

    // On $DISPLAY, trying again until `seconds` pass: a display busy with other programs on a
    // loaded machine may turn a connection away for a while.
    explicit OtherXClient(double seconds = 60);
    ~OtherXClient();
    OtherXClient(const OtherXClient&) = delete;
    OtherXClient& operator=(const OtherXClient&) = delete;

    bool connected() const { return display_ != nullptr; }
    Window window() const { return window_; }

    // Its window in front of every other, with the focus.
    void takeFocus();
    // Its window in front of every other, covering the screen, while the focus stays where it
    // is (a window kept on top does this).
    void cover();
    // The focus to `window` (raised), as a window manager gives it on a click.
    void giveFocusTo(Window window);

    Window focus() const;
    // The top-level windows, bottom to top; under a window manager, the programs' windows it
    // manages (_NET_CLIENT_LIST_STACKING), since it puts each in a frame of its own.
    std::vector<Window> stacking() const;
    // Whether `window` is above `other` in the stacking order.
    bool isAbove(Window window, Window other) const;
    // The shown top-level window of a process (SDL names its process in _NET_WM_PID), with
    // this title when one is given; 0 when none.
    Window windowOf(pid_t pid, const std::string& title = {}) const;
    bool isShown(Window window) const;
    // What the screen shows where a window is, read from the X server as a screenshot tool
    // reads it: the pixels that reached the display, opaque, rows top first, and transparent
    // where the window lies off the screen; whatever covers it shows instead of it. Null unless
    // the window is shown.
    std::shared_ptr<CoreGraphics::CGImage> onScreen(Window window) const;
    std::string titleOf(Window window) const;
    // The process that named itself in a window's _NET_WM_PID; 0 when none did.
    pid_t processOf(Window window) const;

    // The keys of a combination such as "ctrl+h" (modifiers ctrl, shift, alt), sent to `window`
    // as macro tools and on-screen keyboards send them (XSendEvent): pressed in turn, or
    // released in the reverse order, each with the state of the modifiers held before it.
    // The display's own keyboard holds nothing down for them.
    enum class Keys { press, release, pressAndRelease };
    void sendKeys(Window window, const std::string& combination, Keys what = Keys::pressAndRelease);
    // Takes a top-level window off the screen, or puts it back, from outside its program.
    void unmap(Window window);
    void map(Window window);
    // Moves a top-level window's top left corner to (x, y) on the screen, or past its edges,
    // from outside its program (with no window manager to refuse it).
    void move(Window window, int x, int y);
    // Fills a rectangle of a window (from its top left) with an opaque colour (0xRRGGBB), as
    // any program on the display may draw into any window: what its own program never drew.
    void fill(Window window, int x, int y, int width, int height, std::uint32_t rgb);

    // What the desktop knows of a program's window: its class (WM_CLASS, the class part), the
    // workspace it is on and the one shown (-1 when the window manager says none), where its
    // top left corner is on the screen, and whether it asks for a place of its own
    // (WM_NORMAL_HINTS: a position the user or the program chose).
    std::string classOf(Window window) const;
    long workspaceOf(Window window) const;
    long currentWorkspace() const;
    std::pair<int, int> positionOf(Window window) const;
    // A window's width and height, and the screen's.
    std::pair<int, int> sizeOf(Window window) const;
    std::pair<int, int> screenSize() const;
    bool asksForAPosition(Window window) const;

private:
    _XDisplay* display_ = nullptr;
    Window window_ = 0;
};

}  // namespace TestSupport
