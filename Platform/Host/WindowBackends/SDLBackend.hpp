#pragma once
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "AppKit/WindowBackend.hpp"
#include "CoreGraphics/CGImage.hpp"
#include "Dispatch/RunLoop.hpp"
#include "Host/WindowBackends/X11Window.hpp"

struct SDL_Surface;
struct SDL_Window;
union SDL_Event;
union _XEvent;
struct _XDisplay;

namespace WindowBackends {

// Real windows through SDL2: each visible NSWindow gets an SDL window of its content size at
// its backing scale, shows the window's picture after every redraw, and turns SDL's mouse,
// wheel and key input into the same synthetic events the tests send; while it runs, the general
// pasteboard is the desktop's clipboard. The window manager places a new window (one its program
// centred stays in the middle), and its class is the running program's (DesktopEntry). The
// desktop's focus makes the application active and a window key (and its leaving all of them
// resigns), a minimised, hidden, shaded or wholly covered window is not shown on the desktop
// until some of it shows again (a restore ends a Hide too), and the key window of the active
// application holds the keyboard focus; brought to the front, a window is brought to the user
// from wherever the desktop keeps it, another workspace too. A key already held down when the focus comes to
// one of its windows was pressed elsewhere: what it repeats is no key press here, until it is
// released. While it shows windows, the main run loop sleeps in SDL's wait for input.
// What another program does to a window, or sends about it, is checked with the X server: a window
// it destroys is closed, as if closed from its title bar; its size is the server's, never one a
// faked ConfigureNotify gives; it is unseen only when the server says so (not viewable, or
// covered whole), whatever its _NET_WM_STATE says; and limits of its size that another program
// set in its place are put back. Main thread only.
class SDLBackend : public AppKit::WindowBackend {
public:
    // Initialises SDL's video; throws std::runtime_error with SDL's reason when it cannot.
    SDLBackend();
    ~SDLBackend() override;
    SDLBackend(const SDLBackend&) = delete;
    SDLBackend& operator=(const SDLBackend&) = delete;

    void windowDidOrderFront(AppKit::NSWindow& window) override;
    void windowDidOrderOut(AppKit::NSWindow& window) override;
    void windowDidDisplay(AppKit::NSWindow& window) override;
    void windowDidChangeFrame(AppKit::NSWindow& window) override;
    void windowDidChangeMiniaturized(AppKit::NSWindow& window) override;
    bool waitForEvents(double timeout) override;
    void focusWindow(AppKit::NSWindow& window, bool raise) override;
    void raiseWindow(AppKit::NSWindow& window) override;

    // SDL's own copy of the picture of `window` (null when it has none): the surface it sends
    // to the display from, which holds what was never sent too.
    std::shared_ptr<CoreGraphics::CGImage> readBack(const AppKit::NSWindow& window) const;
    // SDL's id of the window showing `window` (0 when none).
    unsigned sdlWindowID(const AppKit::NSWindow& window) const;
    // The X window showing `window` (0 when none, or when SDL shows it through something else).
    unsigned long xWindowID(const AppKit::NSWindow& window) const;
    // How many times `window` has asked to show a new picture (an exposed window shown again is
    // no such time).
    std::uint64_t displaysAsked(const AppKit::NSWindow& window) const;
    // Polls SDL and sends every queued event.
    void pump();
    // The most a new window of fixed size may measure, in pixels, to be shown whole (its frame
    // too) on the screen: see X11Window::roomOnScreen. Absent where SDL shows no X windows.
    std::optional<std::pair<int, int>> roomForAWindow();

private:
    struct Entry {
        SDL_Window* sdl = nullptr;
        unsigned long xwindow = 0;  // the X window SDL shows it in, when it shows it through X
        std::weak_ptr<AppKit::NSWindow> window;
        std::uint64_t displaysAsked = 0;
        // What the window surface shows: the window's picture of this change count of its
        // raster cache, on this surface of this size.
        std::uint64_t shownChange = 0;
        SDL_Surface* shownOn = nullptr;
        int shownWidth = 0, shownHeight = 0;
        // The size of the last ConfigureNotify another program sent, which SDL took as its own.
        std::optional<std::pair<int, int>> sentSize;
        // The limits of its size as SDL and the back end asked for them.
        std::optional<X11Window::SizeLimits> ownLimits;
        bool destroyed = false;  // by another program
    };
    // Destroys SDL's window of the entry.
    static void destroy(Entry& entry);
    // What present() sends of the window's picture: what changed since the picture the window
    // shows, or all of it (the display lost what the window showed).
    enum class Send { changes, whole };
    void present(AppKit::NSWindow& window, Entry& entry, Send what = Send::changes);
    void translate(const SDL_Event& event);
    // After a batch of SDL's events: the focus that left every window resigns the application.
    void inputHandled();
    void sendQueuedEvents();
    // The run loop waits in SDL while there is a window to wake it.
    void updateRunLoopSource();
    std::shared_ptr<AppKit::NSWindow> windowFor(unsigned sdlWindowID) const;
    // What the display says of one of the windows (its X event), taken in order with SDL's own.
    void translate(const _XEvent& event);
    // SDL's size of the window put back to the server's, where SDL took its last size from a
    // ConfigureNotify another program sent.
    void undoSentSize(Entry& entry);
    // Whether the server shows the window (where SDL shows it through X; elsewhere SDL's word).
    static bool shownByServer(const Entry& entry);
    Entry* entryForX(unsigned long xwindow);
    // Restored, raised and activated, on its workspace; whether it shows now.
    static bool bringToUser(SDL_Window* window);
    // Placed in the middle of its screen by its program (NSWindow::center).
    static bool isCentred(const AppKit::NSWindow& window);
    // SDL's event filter: false for an event that is not to reach the queue.
    static int admit(void* backend, SDL_Event* event);
    bool admits(const SDL_Event& event);

    std::map<int, Entry> windows_;  // by window number
    _XDisplay* xdisplay_ = nullptr;  // SDL's connection, once it showed a window through X
    std::shared_ptr<Dispatch::RunLoop::InputSource> source_;
    std::uint32_t wakeEvent_ = 0;
    bool focusLeft_ = false;
    long clipboardConnection_ = 0;
    std::string windowClass_;
    // X's key codes held down when the focus last came in, and not released since.
    std::bitset<256> heldFromElsewhere_;
    bool focusCameIn_ = false;  // the next keymap the display reports is the one it came in to
    bool dropKeyEvent_ = false;  // SDL's key event for the display's event just seen
};

}  // namespace WindowBackends
