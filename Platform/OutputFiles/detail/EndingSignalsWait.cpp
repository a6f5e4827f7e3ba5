#include "OutputFiles/detail/EndingSignalsWait.hpp"

#include <atomic>

#include "OutputFiles/detail/ProcessEnd.hpp"
#include "OutputFiles/detail/SignalsHeld.hpp"

namespace OutputFiles::detail {

namespace {

std::atomic<int> waiting{0}, pending{0};

// Ends one wait; the last to end takes a signal that waits and ends the process by it.
void leave() {
    if (waiting.fetch_sub(1) != 1) return;
    if (const int signal = pending.exchange(0)) ProcessEnd::bySignal(signal);
}

}  // namespace

EndingSignalsWait::EndingSignalsWait() {
    // Counted first, then the signal looked for; postpone() does the two the other way round
    // (sequentially consistent both): either this sees the signal, or the signal sees this.
    waiting.fetch_add(1);
    if (pending.load() == 0) return;
    const SignalsHeld held;
    leave();
    ProcessEnd::await();
}

EndingSignalsWait::~EndingSignalsWait() {
    // Held from here: a handler on this thread would take the signal back while the ending runs.
    const SignalsHeld held;
    leave();
}

int EndingSignalsWait::postpone(int signal) {
    if (waiting.load() == 0) return signal;
    int first = 0;
    if (!pending.compare_exchange_strong(first, signal)) return first;
    if (waiting.load() != 0) return 0;
    // The wait ended meanwhile: whichever of it and this takes the signal back acts on it.
    return pending.exchange(0) == 0 ? 0 : signal;
}

}  // namespace OutputFiles::detail
