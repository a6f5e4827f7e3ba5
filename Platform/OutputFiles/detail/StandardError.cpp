#include "OutputFiles/detail/StandardError.hpp"

#include <fcntl.h>
#include <limits.h>
#include <linux/major.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace OutputFiles::detail::StandardError {

namespace {

// Writes `line` through `fd`, opened without blocking, waiting for room until `deadline`.
template <class Write>
bool writeWithin(int fd, std::string_view line, const Deadline& deadline, Write write) {
    while (!line.empty()) {
        const ssize_t n = write(fd, line.data(), line.size());
        if (n > 0) {
            line.remove_prefix(std::size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
        const long left = deadline.millisecondsLeft();
        if (left == 0) return false;
        // A pipe with some room, but not for the whole line, polls ready at once: so a moment
        // passes before each try.
        pollfd room{fd, POLLOUT, 0};
        if (::poll(&room, 1, int(left)) < 0 && errno != EINTR) return false;
        const timespec moment{0, 1000000};
        ::nanosleep(&moment, nullptr);
    }
    return true;
}

// Writes `line` through `fd`, which may block, PIPE_BUF bytes at most at a time and each only
// once poll shows room: a pipe that shows room has a PIPE_BUF bytes' worth, which a write fills
// at once.
bool writeWhereRoom(int fd, std::string_view line, const Deadline& deadline) {
    while (!line.empty()) {
        pollfd room{fd, POLLOUT, 0};
        const int ready = ::poll(&room, 1, int(deadline.millisecondsLeft()));
        if (ready < 0 && errno == EINTR) continue;
        // A broken pipe or a hung-up terminal shows an error: a write would raise SIGPIPE or fail.
        if (ready <= 0 || (room.revents & (POLLERR | POLLHUP | POLLNVAL)) || !(room.revents & POLLOUT)) return false;
        const ssize_t n = ::write(fd, line.data(), std::min<std::size_t>(line.size(), PIPE_BUF));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        line.remove_prefix(std::size_t(n));
    }
    return true;
}

// Whether opening it once more acts on nothing but the new open file description: a pipe or
// FIFO, a pseudo-terminal's far end, a console, the controlling terminal.
bool reopenable(const struct stat& info) {
    if (S_ISFIFO(info.st_mode)) return true;
    if (!S_ISCHR(info.st_mode)) return false;
    const unsigned kind = major(info.st_rdev), unit = minor(info.st_rdev);
    const bool pseudoTerminal = kind >= UNIX98_PTY_SLAVE_MAJOR && kind < UNIX98_PTY_SLAVE_MAJOR + UNIX98_PTY_MAJOR_COUNT;
    const bool console = (kind == TTY_MAJOR && unit < 64) || (kind == TTYAUX_MAJOR && unit <= 1);
    return pseudoTerminal || console;
}

}  // namespace

bool write(std::string_view line, const Deadline& deadline) {
    struct stat info;
    if (::fstat(STDERR_FILENO, &info) != 0) return false;
    if (S_ISSOCK(info.st_mode))
        return writeWithin(STDERR_FILENO, line, deadline,
                           [](int fd, const char* bytes, std::size_t count) { return ::send(fd, bytes, count, MSG_DONTWAIT | MSG_NOSIGNAL); });
    if (reopenable(info)) {
        const int fd = ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            const bool written = writeWithin(fd, line, deadline, ::write);
            ::close(fd);
            return written;
        }
        // A FIFO nobody reads any more.
        if (errno == ENXIO) return false;
    }
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) return writeWhereRoom(STDERR_FILENO, line, deadline);
    return writeWithin(STDERR_FILENO, line, deadline, ::write);
}

}  // namespace OutputFiles::detail::StandardError
