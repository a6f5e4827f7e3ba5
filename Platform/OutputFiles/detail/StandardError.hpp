#pragma once
#include <string_view>

#include "OutputFiles/detail/Deadline.hpp"

namespace OutputFiles::detail {

// What the writer says on standard error, where an ending, a wait or a program may block on
// nothing. Async-signal-safe.
namespace StandardError {

// Writes `line` to standard error, in one write where it can, and waits for it no later than
// `deadline`, whatever standard error is:
// - a pipe or FIFO, a pseudo-terminal or a console: through a fresh open of /proc/self/fd/2 with
//   O_NONBLOCK, its own open file description, so that the program's descriptor and whoever
//   shares it keep their mode, a stalled reader or a terminal held by Ctrl+S gives EAGAIN
//   instead of a wait, and a pipe nobody reads any more fails the open (ENXIO) instead of raising
//   SIGPIPE; a line up to PIPE_BUF goes into a pipe whole or not at all;
// - where that open is refused (the pipe or terminal is another user's: an open needs leave on
//   its own inode, not on the descriptor held; or there is no /proc), and any other character
//   device, which may act on being opened and closed (a serial line, a tape): descriptor 2 itself,
//   as it is where it is non-blocking already, else in writes of at most PIPE_BUF, each only
//   once poll shows room for it;
// - a socket: sent to with MSG_DONTWAIT | MSG_NOSIGNAL;
// - a regular file or block device: written as it is, as neither waits for a reader.
// Closed, /dev/full, a broken pipe or still no room at the deadline: false, and nothing more is
// tried.
bool write(std::string_view line, const Deadline& deadline);

}  // namespace StandardError

}  // namespace OutputFiles::detail
