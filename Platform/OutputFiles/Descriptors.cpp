/*
 * Closes a descriptor when its holder goes out of scope, moves a descriptor off the standard
 * stream numbers, and finds a path that reopens an open descriptor.
 */
#include "OutputFiles/Descriptors.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace OutputFiles::detail {

Descriptor::~Descriptor() {
    if (fd >= 0) ::close(fd);
}

int clearOfStandardStreams(int fd) {
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    // errno from fcntl is kept across close, so a failed move reports its own error.
    const int error = errno;
    ::close(fd);
    errno = error;
    return moved;
}

std::string pathOpening(int fd, const std::string& otherwise) {
    const std::string own = "/proc/self/fd/" + std::to_string(fd);
    return ::access(own.c_str(), F_OK) == 0 ? own : otherwise;
}

}  // namespace OutputFiles::detail
