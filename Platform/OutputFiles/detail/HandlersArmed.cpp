#include "OutputFiles/detail/HandlersArmed.hpp"

#include <pthread.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "OutputFiles/detail/EndingSignals.hpp"
#include "OutputFiles/detail/EndingSignalsWait.hpp"
#include "OutputFiles/detail/ProcessEnd.hpp"

namespace OutputFiles::detail {

namespace {

std::mutex arming;
int armed = 0;
struct sigaction previous[NSIG] = {};

// The ones the code that runs raises itself, at the instruction that caused it (returning from the
// handler would run that instruction again), or by calling abort().
bool isFault(int signal) {
    switch (signal) {
    case SIGILL:
    case SIGTRAP:
    case SIGABRT:
    case SIGBUS:
    case SIGFPE:
    case SIGSEGV:
    case SIGSYS:
        return true;
    default:
        return false;
    }
}

// Whether this process raised the signal: the kernel at one of its instructions (a code above
// zero) or one of its threads (abort, raise), not another process's kill or sigqueue.
bool raisedHere(const siginfo_t* info) { return !info || info->si_code > 0 || info->si_pid == ::getpid(); }

// Runs the handler the program installed for `signal` as the system would have run it.
void runProgramsHandler(int signal, siginfo_t* info, void* context) {
    const struct sigaction program = previous[signal];
    if (program.sa_flags & SA_RESETHAND) {
        previous[signal] = {};
        previous[signal].sa_handler = SIG_DFL;
    }
    sigset_t mask = static_cast<const ucontext_t*>(context)->uc_sigmask, ours;
    for (int s = 1; s < NSIG; ++s)
        if (sigismember(&program.sa_mask, s) == 1) sigaddset(&mask, s);
    if (!(program.sa_flags & SA_NODEFER)) sigaddset(&mask, signal);
    pthread_sigmask(SIG_SETMASK, &mask, &ours);
    if (program.sa_flags & SA_SIGINFO) program.sa_sigaction(signal, info, context);
    else program.sa_handler(signal);
    pthread_sigmask(SIG_SETMASK, &ours, nullptr);
}

void handle(int signal, siginfo_t* info, void* context) {
    const struct sigaction& before = previous[signal];
    // The kernel's signal for a file-size limit, which comes as if the process had sent it with
    // kill(): the write that hit the limit fails with EFBIG.
    if (signal == SIGXFSZ && (before.sa_handler == SIG_IGN || (info && info->si_code == SI_USER && info->si_pid == ::getpid())))
        return;
    const bool chained = (before.sa_flags & SA_SIGINFO) ? before.sa_sigaction != nullptr
                                                         : before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN;
    if (chained) {
        // The program handles the signal itself and goes on; the write ends as usual.
        runProgramsHandler(signal, info, context);
        return;
    }
    if (isFault(signal) && raisedHere(info)) ProcessEnd::bySignal(signal);
    const int saved = errno;
    if (const int ending = EndingSignalsWait::postpone(signal)) ProcessEnd::bySignal(ending);
    errno = saved;
}

}  // namespace

HandlersArmed::HandlersArmed() {
    std::lock_guard lock(arming);
    if (armed++ > 0) return;
    struct sigaction action {};
    action.sa_sigaction = &handle;
    // On the alternate stack where there is one: a stack overflow still cleans up. Every ending
    // signal is held while it runs: the ending runs once, with nothing to take it back.
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    action.sa_mask = endingSignalSet();
    for (int s : endingSignals()) {
        sigaction(s, nullptr, &previous[s]);
        // An ignored signal stays ignored: it ends nothing. Past a file-size limit, though, the
        // write must fail with EFBIG instead of the process ending, so that one is always caught.
        if (previous[s].sa_handler != SIG_IGN || s == SIGXFSZ) sigaction(s, &action, nullptr);
    }
}

HandlersArmed::~HandlersArmed() {
    std::lock_guard lock(arming);
    if (--armed > 0) return;
    for (int s : endingSignals()) sigaction(s, &previous[s], nullptr);
}

}  // namespace OutputFiles::detail
