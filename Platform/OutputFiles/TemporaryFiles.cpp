#include "OutputFiles/TemporaryFiles.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sched.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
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

// Appends `text` to the `length` bytes `line` holds, as far as `capacity` allows.
// Async-signal-safe.
void append(char* line, std::size_t& length, std::size_t capacity, const char* text) {
    while (*text && length < capacity) line[length++] = *text++;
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
// Slots are claimed under the mutex and read lock-free by the handler; there are as many as the
// process has temporary files at once (more are added, none given back), so that none is ever
// written unguarded. A slot is settling while its file is being created or removed, by a thread
// that holds the ending signals meanwhile: a handler on another thread waits for it to settle, so
// that it removes a file that exists and is ours, never one of the same name that someone else
// made.
class TemporaryFiles {
public:
    TemporaryFiles() {
        // Named now: nothing that makes the text is safe in a handler.
        for (int s = 1; s < NSIG; ++s) {
            if (const char* abbreviation = ::sigabbrev_np(s)) std::snprintf(names_[s], sizeof names_[s], "SIG%s", abbreviation);
            else if (s == SIGRTMIN) std::snprintf(names_[s], sizeof names_[s], "SIGRTMIN");
            else if (s > SIGRTMIN && s <= SIGRTMAX) std::snprintf(names_[s], sizeof names_[s], "SIGRTMIN+%d", s - SIGRTMIN);
            else std::snprintf(names_[s], sizeof names_[s], "signal %d", s);
        }
    }

    // Registers `path`, about to be created, as settling, and arms the handlers; the slot, or -1
    // where the path is too long to be a file's.
    int claim(const std::string& path) {
        if (path.size() >= sizeof(Slot::path)) return -1;
        std::lock_guard lock(mutex_);
        int index = 0;
        for (Chunk* chunk = &first_;; chunk = chunk->next.load(std::memory_order_relaxed)) {
            for (Slot& s : chunk->slots) {
                if (s.state.load(std::memory_order_relaxed) == vacant) {
                    std::memcpy(s.path, path.c_str(), path.size() + 1);
                    s.state.store(settling, std::memory_order_release);
                    if (active_++ == 0) arm();
                    return index;
                }
                ++index;
            }
            if (!chunk->next.load(std::memory_order_relaxed)) chunk->next.store(new Chunk, std::memory_order_release);
        }
    }

    // The file a claimed slot names exists now (the handler removes it from now on), or was not
    // created (the slot is given up, nothing removed).
    void settle(int slot, bool exists) {
        if (exists) at(slot).state.store(present, std::memory_order_release);
        else release(slot);
    }

    void retire(int slot, const std::string& path, bool remove) {
        at(slot).state.store(settling, std::memory_order_release);
        if (remove) ::unlink(path.c_str());
        release(slot);
    }

    void keep(int slot, const std::string& destination) {
        Slot& s = at(slot);
        std::size_t length = 0;
        append(s.notice, length, sizeof s.path, "cannot write ");
        append(s.notice, length, sizeof s.path, destination.c_str());
        append(s.notice, length, sizeof s.path, ": ended by ");
        s.noticeHead = length;
        s.keeping.store(toKeep, std::memory_order_release);
    }

    void unkeep(int slot) { at(slot).keeping.store(toRemove, std::memory_order_release); }

    void beginWait() { waiting_.fetch_add(1); }

    void endWait() {
        if (waiting_.fetch_sub(1) != 1) return;
        if (const int signal = pending_.exchange(0)) {
            end(signal);
            // Taken here, even where this thread holds it, so that the process ends before this
            // thread goes on (a signal that dumps core is not taken at once by another thread).
            sigset_t only, before;
            sigemptyset(&only);
            sigaddset(&only, signal);
            pthread_sigmask(SIG_UNBLOCK, &only, &before);
            pthread_sigmask(SIG_SETMASK, &before, nullptr);
        }
    }

    static TemporaryFiles& shared() {
        static TemporaryFiles* files = new TemporaryFiles;  // reachable from the handler until exit
        return *files;
    }

private:
    enum State : int { vacant, settling, present };
    enum Keeping : int { toRemove, toKeep, naming, named };
    struct Slot {
        std::atomic<int> state{vacant};
        std::atomic<int> keeping{toRemove};
        char path[PATH_MAX];
        // "cannot write DESTINATION: ended by " while kept, the rest written when it is named.
        char notice[2 * PATH_MAX + 64];
        std::size_t noticeHead = 0;
    };
    struct Chunk {
        Slot slots[16];
        std::atomic<Chunk*> next{nullptr};
    };

    Slot& at(int slot) {
        Chunk* chunk = &first_;
        const int perChunk = int(std::size(chunk->slots));
        for (int i = slot / perChunk; i > 0; --i) chunk = chunk->next.load(std::memory_order_acquire);
        return chunk->slots[slot % perChunk];
    }

    void release(int slot) {
        std::lock_guard lock(mutex_);
        Slot& s = at(slot);
        s.keeping.store(toRemove, std::memory_order_relaxed);
        s.state.store(vacant, std::memory_order_release);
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

    // Names a kept file on standard error, once whichever threads end the process, and returns
    // when it is named. Async-signal-safe.
    void name(Slot& s, int signal) {
        int expected = toKeep;
        if (!s.keeping.compare_exchange_strong(expected, naming, std::memory_order_acq_rel)) {
            while (s.keeping.load(std::memory_order_acquire) == naming) sched_yield();
            return;
        }
        std::size_t length = s.noticeHead;
        const std::size_t room = sizeof s.notice - 1;
        append(s.notice, length, room, names_[signal]);
        append(s.notice, length, room, "; its new content is in ");
        append(s.notice, length, room, s.path);
        s.notice[length++] = '\n';
        for (std::size_t done = 0; done < length;) {
            const ssize_t n = ::write(STDERR_FILENO, s.notice + done, length - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += std::size_t(n);
        }
        s.keeping.store(named, std::memory_order_release);
    }

    // Removes the registered files, but keeps and names those that hold the only whole new content
    // of a file written over. Async-signal-safe.
    void settleAll(int signal) {
        for (Chunk* chunk = &first_; chunk; chunk = chunk->next.load(std::memory_order_acquire)) {
            for (Slot& s : chunk->slots) {
                int state;
                while ((state = s.state.load(std::memory_order_acquire)) == settling) sched_yield();
                if (state != present) continue;
                if (s.keeping.load(std::memory_order_acquire) != toRemove) name(s, signal);
                else ::unlink(s.path);
            }
        }
    }

    // Ends the process by `signal` as it would have ended without the writer, once the files are
    // settled. In a handler, which holds every ending signal, it is taken as the handler returns.
    void end(int signal) {
        settleAll(signal);
        sigaction(signal, &previous_[signal], nullptr);
        ::raise(signal);
    }

    // 0 where `signal` is left for the end of the wait under way; else the signal to end the
    // process with now: `signal` where no wait is under way, the first one where one waits already.
    int postpone(int signal) {
        if (waiting_.load() == 0) return signal;
        int first = 0;
        if (!pending_.compare_exchange_strong(first, signal)) return first;
        if (waiting_.load() != 0) return 0;
        // The wait ended meanwhile: whichever of it and this takes the signal back acts on it.
        return pending_.exchange(0) == 0 ? 0 : signal;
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
        int ending = signal;
        if (!isFault(signal) || !raisedHere(info)) {
            ending = self.postpone(signal);
            if (ending == 0) return;
        }
        const int saved = errno;
        self.end(ending);
        errno = saved;
    }

    std::mutex mutex_;
    int active_ = 0;
    Chunk first_;
    std::atomic<int> waiting_{0}, pending_{0};
    struct sigaction previous_[NSIG] = {};
    char names_[NSIG][24] = {};
};

}  // namespace

int createRegistered(const std::string& path, mode_t mode, Temporary& made) {
    SignalsHeld held;
    TemporaryFiles& files = TemporaryFiles::shared();
    const int slot = files.claim(path);
    if (slot < 0) {
        errno = ENAMETOOLONG;
        return -1;
    }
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

void keepOnEnding(const Temporary& temporary, const std::string& destination) {
    TemporaryFiles::shared().keep(temporary.slot, destination);
}

void removeOnEnding(const Temporary& temporary) { TemporaryFiles::shared().unkeep(temporary.slot); }

EndingSignalsWait::EndingSignalsWait() { TemporaryFiles::shared().beginWait(); }

EndingSignalsWait::~EndingSignalsWait() { TemporaryFiles::shared().endWait(); }

}  // namespace OutputFiles::detail
