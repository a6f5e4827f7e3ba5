#include "OutputFiles/detail/ProcessEnd.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "OutputFiles/detail/Deadline.hpp"
#include "OutputFiles/detail/EndingSignals.hpp"
#include "OutputFiles/detail/StagedCopies.hpp"
#include "OutputFiles/detail/StandardError.hpp"

namespace OutputFiles::detail::ProcessEnd {

namespace {

// The most the ending spends on standard error and on staged files others are settling: a
// second signal, held meanwhile, ends the process within a second.
constexpr long endingMilliseconds = 500;

std::atomic<bool> claimed{false};

// Returns on the one thread that ends the process, with the ending signals held for good.
void claim() {
    const sigset_t set = endingSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    if (claimed.exchange(true)) await();
}

}  // namespace

bool underWay() { return claimed.load(); }

void await() {
    const sigset_t set = endingSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    for (;;) ::pause();
}

void bySignal(int signal) {
    claim();
    StagedCopies::settleAll(signalName(signal), Deadline::after(endingMilliseconds));
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(signal, &byDefault, nullptr);
    // Taken here, on this thread, whatever else is pending: the process ends before this thread
    // goes on (a signal that dumps core is not taken at once by another thread).
    ::raise(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::_exit(128 + signal);
}

void atOnce(int status, const char* cause, std::string_view line) {
    claim();
    const Deadline deadline = Deadline::after(endingMilliseconds);
    (void)StandardError::write(line, deadline);
    StagedCopies::settleAll(cause, deadline);
    ::_exit(status);
}

}  // namespace OutputFiles::detail::ProcessEnd
