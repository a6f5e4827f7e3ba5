#pragma once
#include <signal.h>

namespace OutputFiles::detail {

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
