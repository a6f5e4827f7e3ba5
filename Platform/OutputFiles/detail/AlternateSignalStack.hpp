#pragma once

namespace OutputFiles::detail {

// While one lives on a thread, the thread has a stack of its own for signal handlers, so that a
// stack overflow there still reaches the writer's handler (HandlersArmed.hpp), which removes or
// names the staged files before the process ends. A thread that has an alternate stack already
// (the program's, a sanitizer's) keeps it; nested ones share the first. Made and ended on the
// same thread. Where no stack can be mapped the thread goes without: an overflow then ends the
// process as it would without the writer, and its staged files stay beside the file.
class AlternateSignalStack {
public:
    AlternateSignalStack();
    ~AlternateSignalStack();
    AlternateSignalStack(const AlternateSignalStack&) = delete;
    AlternateSignalStack& operator=(const AlternateSignalStack&) = delete;
};

}  // namespace OutputFiles::detail
