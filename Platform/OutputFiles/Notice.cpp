/*
 * Builds the notice for a kept staged copy ahead of time, and writes lines to standard error
 * without waiting past a deadline. Notice keeps the head (fixed text and destination) in a line
 * buffer sized for the longest cause, and the tail (fixed text, staged path, newline) apart, so
 * lineFor only copies the cause between them. momentAfter gives the monotonic deadline that
 * writeToStandardError passes to writeWithin. writeWithin keeps writing the rest after short
 * writes and EINTR, and on EAGAIN polls and sleeps until the deadline passes.
 */
#include "OutputFiles/Notice.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace OutputFiles::detail {

namespace {

constexpr std::string_view head = "cannot write ", middle = ": ended by ", tail = "; its new content is in ";

char* put(char* to, std::string_view text) {
    std::memcpy(to, text.data(), text.size());
    return to + text.size();
}

long millisecondsUntil(const timespec& deadline) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // The raw difference can be negative once the deadline is past; e.g. a deadline of 2 s 100 ms
    // against now at 1 s 900 ms gives 1000 + (-800) = 200 ms.
    const long long left = (deadline.tv_sec - now.tv_sec) * 1000LL + (deadline.tv_nsec - now.tv_nsec) / 1000000;
    return left > 0 ? long(left) : 0;
}

// Writes `line` through `fd` opened without blocking, waiting for room until `deadline`.
template <class Write>
bool writeWithin(int fd, std::string_view line, const timespec& deadline, Write write) {
    while (!line.empty()) {
        const ssize_t n = write(fd, line.data(), line.size());
        if (n > 0) {
            line.remove_prefix(std::size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes, or any error other than a full buffer, fails the whole attempt.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
        const long left = millisecondsUntil(deadline);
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

}  // namespace

Notice::Notice(std::string_view destination, std::string_view staged) {
    headLength_ = head.size() + destination.size() + middle.size();
    tailLength_ = tail.size() + staged.size() + 1;
    line_ = std::make_unique<char[]>(headLength_ + causeRoom + tailLength_);
    tail_ = std::make_unique<char[]>(tailLength_);
    put(put(put(line_.get(), head), destination), middle);
    *put(put(tail_.get(), tail), staged) = '\n';
}

std::string_view Notice::lineFor(const char* cause) {
    char* at = line_.get() + headLength_;
    // At most causeRoom characters of the cause go right after the head, then the tail; the
    // returned length counts only what was written.
    for (std::size_t i = 0; cause[i] && i < causeRoom; ++i) *at++ = cause[i];
    std::memcpy(at, tail_.get(), tailLength_);
    return {line_.get(), std::size_t(at - line_.get()) + tailLength_};
}

timespec momentAfter(long milliseconds) {
    timespec at{};
    ::clock_gettime(CLOCK_MONOTONIC, &at);
    at.tv_sec += milliseconds / 1000;
    at.tv_nsec += (milliseconds % 1000) * 1000000;
    // Carries nanosecond overflow into seconds; e.g. 10 s 800 ms plus 1500 ms gives 11 s and 1.3e9
    // ns, carried to 12 s 300 ms.
    if (at.tv_nsec >= 1000000000) {
        at.tv_nsec -= 1000000000;
        ++at.tv_sec;
    }
    return at;
}

bool writeToStandardError(std::string_view line, const timespec& deadline) {
    struct stat info;
    if (::fstat(STDERR_FILENO, &info) != 0) return false;
    if (S_ISSOCK(info.st_mode))
        return writeWithin(STDERR_FILENO, line, deadline,
                           [](int fd, const char* bytes, std::size_t count) { return ::send(fd, bytes, count, MSG_DONTWAIT | MSG_NOSIGNAL); });
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
        const int fd = ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool written = writeWithin(fd, line, deadline, ::write);
        ::close(fd);
        return written;
    }
    return writeWithin(STDERR_FILENO, line, deadline, ::write);
}

}  // namespace OutputFiles::detail
