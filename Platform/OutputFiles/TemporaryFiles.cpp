#include "OutputFiles/TemporaryFiles.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "OutputFiles/Seams.hpp"

namespace OutputFiles::detail {

namespace {

// The signals whose default action ends the process and which a handler can catch.
const std::vector<int>& endingSignals() {
    static const std::vector<int> signals = [] {
        std::vector<int> s = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
                              SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS};
#ifdef SIGSTKFLT
        s.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
        s.push_back(SIGPWR);
#endif
        for (int r = SIGRTMIN; r <= SIGRTMAX; ++r) s.push_back(r);
        return s;
    }();
    return signals;
}

sigset_t endingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : endingSignals()) sigaddset(&set, s);
    return set;
}

// The ones the code that runs raises itself, at the instruction that caused it: returning from
// the handler would run that instruction again.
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

// Blocks the ending signals on this thread while a temporary file is made or retired: a handler
// here would wait for a slot this thread is settling.
class SignalsHeld {
public:
    SignalsHeld() {
        const sigset_t set = endingSignalSet();
        pthread_sigmask(SIG_BLOCK, &set, &before_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

// Temporary files being written, which a terminating signal removes before it ends the process.
// Slots are claimed under the mutex and read lock-free by the handler. A slot is settling while
// its file is being created or removed, by a thread that holds the ending signals meanwhile: a
// handler on another thread waits for it to settle, so that it removes a file that exists and is
// ours, never one of the same name that someone else made.
class TemporaryFiles {
public:
    // Registers `path`, about to be created, as settling, and arms the handlers; the slot, or -1
    // when every slot is taken (the write then goes on unguarded).
    int claim(const std::string& path) {
        std::lock_guard lock(mutex_);
        for (int i = 0; i < slotCount; ++i) {
            Slot& s = slots_[i];
            if (s.state.load(std::memory_order_relaxed) != vacant || path.size() >= sizeof s.path) continue;
            std::memcpy(s.path, path.c_str(), path.size() + 1);
            s.state.store(settling, std::memory_order_release);
            if (active_++ == 0) arm();
            return i;
        }
        return -1;
    }

    // The file a claimed slot names exists now (the handler removes it from now on), or was not
    // created (the slot is given up, nothing removed).
    void settle(int slot, bool exists) {
        if (slot < 0) return;
        if (exists) slots_[slot].state.store(present, std::memory_order_release);
        else release(slot);
    }

    void retire(int slot, const std::string& path, bool remove) {
        if (slot >= 0) slots_[slot].state.store(settling, std::memory_order_release);
        if (remove) ::unlink(path.c_str());
        if (slot >= 0) release(slot);
    }

    void beginWait() { waiting_.fetch_add(1); }

    void endWait() {
        if (waiting_.fetch_sub(1) != 1) return;
        if (const int signal = pending_.exchange(0)) {
            removeAll();
            sigaction(signal, &previous_[signal], nullptr);
            // Taken here, even where this thread holds it, so that the process ends before this
            // thread goes on (a signal that dumps core is not taken at once by another thread).
            sigset_t only, before;
            sigemptyset(&only);
            sigaddset(&only, signal);
            ::raise(signal);
            pthread_sigmask(SIG_UNBLOCK, &only, &before);
            pthread_sigmask(SIG_SETMASK, &before, nullptr);
        }
    }

    static TemporaryFiles& shared() {
        static TemporaryFiles* files = new TemporaryFiles;  // reachable from the handler until exit
        return *files;
    }

private:
    static constexpr int slotCount = 16;
    enum State : int { vacant, settling, present };
    struct Slot {
        std::atomic<int> state{vacant};
        char path[PATH_MAX];
    };

    void release(int slot) {
        std::lock_guard lock(mutex_);
        slots_[slot].state.store(vacant, std::memory_order_release);
        if (--active_ == 0) disarm();
    }

    void arm() {
        struct sigaction action {};
        action.sa_sigaction = &TemporaryFiles::handle;
        // On the alternate stack where there is one: a stack overflow still cleans up.
        action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
        action.sa_mask = endingSignalSet();
        for (int s : endingSignals()) {
            sigaction(s, nullptr, &previous_[s]);
            // An ignored signal stays ignored: it ends nothing. Past a file-size limit, though,
            // the write must fail with EFBIG instead of the process ending, so that one is
            // always caught.
            if (previous_[s].sa_handler != SIG_IGN || s == SIGXFSZ) sigaction(s, &action, nullptr);
        }
    }

    void disarm() {
        for (int s : endingSignals()) sigaction(s, &previous_[s], nullptr);
    }

    // Async-signal-safe.
    void removeAll() {
        for (Slot& s : slots_) {
            int state;
            while ((state = s.state.load(std::memory_order_acquire)) == settling) sched_yield();
            if (state == present) ::unlink(s.path);
        }
    }

    // Leaves `signal` for the end of the wait when one is under way.
    bool postpone(int signal) {
        if (waiting_.load() == 0) return false;
        pending_.store(signal);
        if (waiting_.load() != 0) return true;
        // The wait ended meanwhile: whichever of it and this takes the signal back acts on it.
        return pending_.exchange(0) == 0;
    }

    static void handle(int signal, siginfo_t* info, void* context) {
        TemporaryFiles& self = shared();
        const struct sigaction& before = self.previous_[signal];
        // The kernel's signal for a file-size limit, which comes as if the process had sent it
        // with kill(): the write that hit the limit fails with EFBIG.
        if (signal == SIGXFSZ && (before.sa_handler == SIG_IGN || (info && info->si_code == SI_USER && info->si_pid == ::getpid())))
            return;
        const bool chained = (before.sa_flags & SA_SIGINFO) ? before.sa_sigaction != nullptr
                                                             : before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN;
        if (chained) {
            // The program handles the signal itself and goes on; the write ends as usual.
            if (before.sa_flags & SA_SIGINFO) before.sa_sigaction(signal, info, context);
            else before.sa_handler(signal);
            return;
        }
        if (!isFault(signal) && self.postpone(signal)) return;
        const int saved = errno;
        self.removeAll();
        sigaction(signal, &before, nullptr);
        ::raise(signal);  // delivered with the default action once the handler returns
        errno = saved;
    }

    std::mutex mutex_;
    int active_ = 0;
    Slot slots_[slotCount];
    std::atomic<int> waiting_{0}, pending_{0};
    struct sigaction previous_[NSIG] = {};
};

}  // namespace

int createRegistered(const std::string& path, mode_t mode, Temporary& made) {
    SignalsHeld held;
    TemporaryFiles& files = TemporaryFiles::shared();
    const int slot = files.claim(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    const int error = errno;
    if (fd >= 0) seams.created(path.c_str());
    files.settle(slot, fd >= 0);
    if (fd < 0) {
        errno = error;
        return -1;
    }
    made = {path, slot};
    return fd;
}

void retire(const Temporary& temporary, bool keep) {
    SignalsHeld held;
    TemporaryFiles::shared().retire(temporary.slot, temporary.path, !keep);
}

EndingSignalsWait::EndingSignalsWait() { TemporaryFiles::shared().beginWait(); }

EndingSignalsWait::~EndingSignalsWait() { TemporaryFiles::shared().endWait(); }

}  // namespace OutputFiles::detail
