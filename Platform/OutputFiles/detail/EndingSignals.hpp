#pragma once
#include <signal.h>

#include <vector>

namespace OutputFiles::detail {

// The signals whose default action ends the process and which a handler can catch.
const std::vector<int>& endingSignals();
sigset_t endingSignalSet();

// "SIGTERM", "SIGRTMIN+3": made with the list, so that a handler only reads it.
// Async-signal-safe once endingSignals() has been called.
const char* signalName(int signal);

}  // namespace OutputFiles::detail
