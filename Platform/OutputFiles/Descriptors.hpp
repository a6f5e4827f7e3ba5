#pragma once
#include <string>

namespace OutputFiles::detail {

// A descriptor the writer opened, closed with the scope.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();
};

// `fd`, moved above the standard streams where it took one of their places (standard error was
// closed): the notice goes to standard error, never into a file the writer has open. -1 with
// errno where it cannot be moved; -1 stays -1.
int clearOfStandardStreams(int fd);

// A path that opens the file open as `fd` and no other, whatever its name leads to by then:
// /proc/self/fd/N, or `otherwise` where there is no /proc.
std::string pathOpening(int fd, const std::string& otherwise);

}  // namespace OutputFiles::detail
