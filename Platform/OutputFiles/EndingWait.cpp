#include "OutputFiles/EndingWait.hpp"

#include <atomic>

#include "OutputFiles/EndingPath.hpp"
#include "OutputFiles/EndingSignals.hpp"

namespace OutputFiles::detail {

namespace {
std::atomic<int> waiting{0}, pending{0};
}  // namespace

EndingSignalsWait::EndingSignalsWait() { waiting.fetch_add(1); }

EndingSignalsWait::~EndingSignalsWait() {
    // Held from here: a handler on this thread would take the signal back while the ending runs.
    const SignalsHeld held;
    if (waiting.fetch_sub(1) != 1) return;
    if (const int signal = pending.exchange(0)) endBySignal(signal);
}

int postpone(int signal) {
    if (waiting.load() == 0) return signal;
    int first = 0;
    if (!pending.compare_exchange_strong(first, signal)) return first;
    if (waiting.load() != 0) return 0;
    // The wait ended meanwhile: whichever of it and this takes the signal back acts on it.
    return pending.exchange(0) == 0 ? 0 : signal;
}

}  // namespace OutputFiles::detail
