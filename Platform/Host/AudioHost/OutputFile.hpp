#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace AudioHost {

// The host's outputs, written as OutputFiles::OutputFile writes them (whole or not at all, a
// regular file replaced, a device or FIFO written through; a copy over a file that is cut short
// keeps the new content beside it as NAME.partial-XXXXXX, named where standard error takes the
// line), with a destination that cannot be written reported as BadInput "cannot write PATH:
// reason"; whatever `fill` throws passes through.
class OutputFile {
public:
    // `fill` writes through the descriptor it is given, and leaves it open.
    static void write(const std::string& path, const std::function<void(int fd)>& fill);
    static void writeText(const std::string& path, std::string_view text);

    // A stdio stream over a duplicate of `fd` (kept off the standard streams), for a fill that
    // writes through stdio and closes what it writes; BadInput "cannot write SHOWN: reason" where
    // none can be made.
    static std::FILE* stream(int fd, const std::string& shown);
};

}  // namespace AudioHost
