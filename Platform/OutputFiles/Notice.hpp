#pragma once
#include <time.h>

#include <cstddef>
#include <memory>
#include <string_view>

namespace OutputFiles::detail {

// The line that names a staged copy kept by an ending: "cannot write DESTINATION: ended by CAUSE;
// its new content is in STAGED". Made whole when the write-over starts, with room for the cause,
// which only the ending knows; so the ending formats nothing, allocates nothing, and the line has
// the whole of both paths, however long.
class Notice {
public:
    Notice(std::string_view destination, std::string_view staged);
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;

    // The line for `cause` (cut at the room kept for it), in the notice's own storage.
    // Async-signal-safe.
    std::string_view lineFor(const char* cause);

    static constexpr std::size_t causeRoom = 64;

private:
    std::unique_ptr<char[]> line_;
    std::unique_ptr<char[]> tail_;
    std::size_t headLength_ = 0, tailLength_ = 0;
};

// A moment on the monotonic clock. Async-signal-safe.
timespec momentAfter(long milliseconds);

// Writes `line` to standard error in one write where it can, and waits for it no later than
// `deadline`, whatever standard error is. A pipe, FIFO or terminal is written through a fresh
// open of /proc/self/fd/2 with O_NONBLOCK: its own open file description, so the program's
// descriptor and whoever shares it keep their mode, a stalled reader or a terminal held by Ctrl+S
// gives EAGAIN instead of a wait, and a pipe nobody reads any more fails the open (ENXIO) instead
// of raising SIGPIPE. A line up to PIPE_BUF goes into a pipe whole or not at all. A socket is
// sent to with MSG_DONTWAIT | MSG_NOSIGNAL; a regular file or block device is written as it is,
// as neither waits for a reader. Closed, /dev/full, no /proc, or still no room at the deadline:
// false, and nothing more is tried. Async-signal-safe.
bool writeToStandardError(std::string_view line, const timespec& deadline);

}  // namespace OutputFiles::detail
