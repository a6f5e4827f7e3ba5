#include "Runtime/FileDescriptor.hpp"

#include <unistd.h>

#include <cerrno>

namespace Runtime {

int FileDescriptor::close() {
    if (fd_ < 0) return 0;
    // Closed whatever close() says: on Linux a descriptor is gone even after EINTR.
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
}

int writeAll(int fd, const void* bytes, std::size_t count) {
    const auto* at = static_cast<const char*>(bytes);
    while (count > 0) {
        const ssize_t n = ::write(fd, at, count);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        at += n;
        count -= std::size_t(n);
    }
    return 0;
}

}  // namespace Runtime
