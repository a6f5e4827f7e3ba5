#pragma once
#include <string_view>

namespace OutputFiles::detail {

// The end of the process while staged files exist. It runs once, on the one thread that claims
// it, with the ending signals held there for good; whoever comes second waits for it to end the
// process. Every function here is async-signal-safe.
namespace ProcessEnd {

// Whether a thread has claimed it.
bool underWay();

// Holds the ending signals on this thread and waits for the thread that ends the process.
[[noreturn]] void await();

// Settles the staged files naming the signal, then ends the process by it, as it would have
// ended without the writer.
[[noreturn]] void bySignal(int signal);

// Writes `line`, settles the staged files naming `cause`, then ends the process with `status`
// (Ending.hpp).
[[noreturn]] void atOnce(int status, const char* cause, std::string_view line);

}  // namespace ProcessEnd

}  // namespace OutputFiles::detail
