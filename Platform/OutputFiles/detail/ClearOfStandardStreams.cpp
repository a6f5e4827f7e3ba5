/*
 * A descriptor at 0 to 2 is duplicated above standard error, close-on-exec, and the original
 * closed either way; errno stays the duplication's.
 */
#include "OutputFiles/detail/ClearOfStandardStreams.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace OutputFiles::detail {

int clearOfStandardStreams(int fd) {
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    ::close(fd);
    errno = error;
    return moved;
}

}  // namespace OutputFiles::detail
