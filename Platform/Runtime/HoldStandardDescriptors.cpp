#include "Runtime/HoldStandardDescriptors.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace Runtime {

void holdStandardDescriptors(const char* placeholder) {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // Left open across exec: a program started from here gets the same placeholder.
        int held = ::open(placeholder, O_RDONLY);
        if (held < 0) held = ::open("/", O_RDONLY | O_DIRECTORY);
        if (held < 0 || held == fd) continue;
        // The lowest free number is this one unless another thread opened meanwhile.
        ::dup2(held, fd);
        ::close(held);
    }
}

}  // namespace Runtime
