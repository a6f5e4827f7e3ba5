#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "Runtime/HoldStandardDescriptors.hpp"

namespace {

// Where `fd` leads: the same file as `path`, opened read-only.
bool readOnlyOn(int fd, const char* path) {
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0 || ::stat(path, &named) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY;
}

// Runs `body` in a child process of its own, whose descriptors it may close: its exit status.
template <class Body>
int inChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Each closed standard descriptor is held read-only on the placeholder, the next file opened
// lands above 2, and one left open keeps what it was. Where the placeholder does not open, the
// root folder holds the place; where no descriptor is left, the place stays closed.
TEST(HoldStandardDescriptors, HoldsEachClosedOneWhereTheNextFileCannotTakeIt) {
    struct Case {
        const char* what;
        std::vector<int> closed;
        const char* placeholder;
        const char* heldOn;  // null: the place stays closed
        bool noDescriptorsLeft = false;
    };
    const std::vector<Case> cases = {
        {"standard input closed", {0}, "/dev/null", "/dev/null"},
        {"standard output closed", {1}, "/dev/null", "/dev/null"},
        {"standard error closed", {2}, "/dev/null", "/dev/null"},
        {"all three closed", {0, 1, 2}, "/dev/null", "/dev/null"},
        {"no /dev/null", {2}, "/no/such/null", "/"},
        {"no descriptor left", {2}, "/dev/null", nullptr, true},
    };
    for (const Case& c : cases) {
        const int status = inChild([&]() -> int {
            // Whatever the test was started with, the three are open to begin with.
            for (int fd = 0; (fd = ::open("/dev/zero", O_RDONLY)) >= 0 && fd < 2;) {}
            struct stat before[3] {};
            for (int fd = 0; fd <= 2; ++fd) ::fstat(fd, &before[fd]);
            for (int fd : c.closed) ::close(fd);
            if (c.noDescriptorsLeft) {
                const rlimit two{2, 2};
                if (::setrlimit(RLIMIT_NOFILE, &two) != 0) return 10;
            }
            Runtime::holdStandardDescriptors(c.placeholder);
            for (int fd = 0; fd <= 2; ++fd) {
                struct stat now {};
                const bool open = ::fstat(fd, &now) == 0;
                if (std::find(c.closed.begin(), c.closed.end(), fd) == c.closed.end()) {
                    if (!open || now.st_ino != before[fd].st_ino || now.st_dev != before[fd].st_dev) return 20 + fd;
                } else if (c.heldOn ? !readOnlyOn(fd, c.heldOn) : open) {
                    return 30 + fd;
                }
            }
            return c.noDescriptorsLeft || ::open("/dev/null", O_RDONLY) > 2 ? 0 : 40;
        });
        EXPECT_EQ(status, 0) << c.what;
    }
}

}  // namespace
