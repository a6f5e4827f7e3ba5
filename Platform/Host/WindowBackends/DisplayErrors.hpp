#pragma once
#include <array>
#include <atomic>
#include <cstddef>

namespace WindowBackends {

// What the programs do with what the X display reports as gone wrong. Xlib's own handlers end
// the process on any error; here only a lost connection does:
// - a connection that breaks (the server ended) ends the process at once with status 1 and a
//   line on standard error, through the output writer's ending (OutputFiles/Ending.hpp) instead
//   of what runs at exit: no static object torn down under the frames still in Xlib and beside
//   the program's other threads, no window that SDL would ask the dead connection to close,
//   waiting for its answer for ever, no stdio lock another thread may hold; a file being written
//   over keeps its staged copy and names it;
// - an error saying a resource is not there (BadWindow, BadDrawable, BadGC, BadPixmap, or
//   BadMatch for a window not shown) about a window the program had is what X gives when another
//   program destroys or takes off a window between two of the program's requests about it:
//   expected, and passed over; once such a window is gone, so is any error of those kinds, as
//   what SDL asks of the window gone and of what it made for it (its parent, its drawing context)
//   fails as well;
// - any other error is said in one line on standard error ("PROGRAM: the display refused
//   request 18.0: BadAtom, about 0x2a; going on"), the first 20 of a run, and the program goes on.
// Xlib's handlers belong to the process, so every connection it opens is handled alike. They run
// inside Xlib, where no request may be made: they format into their own storage, take no lock
// and allocate nothing. They run on the thread that reads a connection, the main thread but for
// the one SDL wakes its wait with from other threads: what they read and count is atomic.
// remember() and windowGone() on the main thread.
class DisplayErrors {
public:
    // Sets both handlers, which judge by shared(); again later (a new connection's name), harmless.
    static void handle();
    // What the handlers know of the process's windows.
    static DisplayErrors& shared();

    // A window the program shows: once it is gone, errors about it are expected. The last 256
    // are kept, which is more than the programs ever show at once.
    void remember(unsigned long window);
    bool remembers(unsigned long window) const;
    // A window the program had is gone: from now on errors of the kinds above are expected.
    void windowGone() { aWindowWent_.store(true, std::memory_order_relaxed); }

    // The verdict on an error (X's code) about `resource`.
    bool isExpected(int errorCode, unsigned long resource) const;

    // How many errors were passed over and how many said, since the process started.
    struct Counts {
        std::size_t passedOver = 0, said = 0;
    };
    Counts counts() const { return {passedOver_.load(std::memory_order_relaxed), said_.load(std::memory_order_relaxed)}; }

    // At most this many errors are said in one run; the last of them says so.
    static constexpr std::size_t linesAtMost = 20;

private:
    friend struct ErrorHandlers;
    std::array<std::atomic<unsigned long>, 256> had_{};
    std::size_t next_ = 0;
    std::atomic<bool> aWindowWent_{false};
    std::atomic<std::size_t> passedOver_{0}, said_{0};
};

}  // namespace WindowBackends
