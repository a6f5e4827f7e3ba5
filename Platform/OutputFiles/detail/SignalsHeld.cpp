/*
 * Blocks the ending signals on this thread; destruction puts back the exact earlier mask, so
 * nested holds unwind in order.
 */
#include "OutputFiles/detail/SignalsHeld.hpp"

#include <pthread.h>

#include "OutputFiles/detail/EndingSignals.hpp"

namespace OutputFiles::detail {

SignalsHeld::SignalsHeld() {
    const sigset_t set = endingSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, &before_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace OutputFiles::detail
