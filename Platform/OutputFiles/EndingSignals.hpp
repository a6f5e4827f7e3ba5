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

// Holds the ending signals on this thread while it lives: where the thread works on what the
// ending works on too, a handler on the same thread would wait for itself.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

}  // namespace OutputFiles::detail
