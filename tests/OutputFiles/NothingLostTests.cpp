#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>
#include <thread>

#include "OutputFileFixture.hpp"
#include "OutputFiles/Ending.hpp"
#include "OutputFiles/OutputFile.hpp"
#include "OutputFiles/detail/Seams.hpp"

using namespace OutputFilesTests;
using OutputFiles::OutputFile;
using OutputFiles::detail::Seams;

namespace {

// The moments a write passes through, in order.
enum class Moment { created, staging, stagedFlush, firstWrite, middleWrite, lastWrite, finalCut, flush };

struct Stage {
    const char* name;
    bool writtenOver;  // the file has a second hard link; else it is replaced by a rename
    Moment moment;
};

const Stage stages[] = {
    {"writing over, as the staged file appears", true, Moment::created},
    {"writing over, while staging", true, Moment::staging},
    {"writing over, at the staged copy's flush", true, Moment::stagedFlush},
    {"writing over, at the first write", true, Moment::firstWrite},
    {"writing over, at a middle write", true, Moment::middleWrite},
    {"writing over, at the last write", true, Moment::lastWrite},
    {"writing over, at the final cut", true, Moment::finalCut},
    {"writing over, at the flush", true, Moment::flush},
    {"replacing, as the staged file appears", false, Moment::created},
    {"replacing, while staging", false, Moment::staging},
    {"replacing, at the flush", false, Moment::stagedFlush},
};

// An address nothing is mapped at (not null, which a sanitizer would report before the fault).
volatile int* volatile nowhere = reinterpret_cast<int*>(16);
volatile bool deeper = true;

// Calls itself until the stack runs out; what it does with its frame after the call keeps the
// call from becoming a jump.
[[gnu::noinline]] int descend(int depth) {
    volatile char frame[256];
    frame[0] = char(depth);
    if (!deeper) return frame[0];
    return descend(depth + 1) + frame[0];
}

// A page of a file read after the file was cut short of it.
void readPastAMappedFilesEnd() {
    const int fd = ::memfd_create("cut short", MFD_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, 4096) != 0) return;
    auto* page = static_cast<volatile char*>(::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
    if (page == MAP_FAILED || ::ftruncate(fd, 0) != 0) return;
    (void)page[0];
}

void overflowTheStack() {
    // Soon, however large a stack the test was started with.
    const struct rlimit small {1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_STACK, &small);
    (void)descend(0);
}

// What standard error is while the writer works: a file, a pipe the test drains, a terminal the
// test reads, each of those of another user (the writer runs as "nobody": it may write them but
// not open them again); a full pipe, a socket nobody reads, closed, /dev/full, a pipe nobody
// reads any more, or a character device that is no terminal (which must not be opened again).
enum class StandardError { file, drainedPipe, terminal, othersPipe, othersTerminal, fullPipe, unreadSocket, closed, devFull, brokenPipe, otherDevice };

// Whether a line written to standard error is to arrive whole.
bool reaches(StandardError e) {
    return e == StandardError::file || e == StandardError::drainedPipe || e == StandardError::terminal ||
           e == StandardError::othersPipe || e == StandardError::othersTerminal;
}

bool othersStream(StandardError e) { return e == StandardError::othersPipe || e == StandardError::othersTerminal; }

// A lock on the file as the staged file appears: a reader's (POSIX or an open file
// description's), or another writer's (as the writer takes it) whose file is renamed over the
// destination while the writer waits for it, and which is released then.
enum class Lock { none, reader, openFileReader, writerThenRenamed };

enum class SecondWriter { none, process, thread };

// What happens at the moment: signals another process sends, one after the other, or a fault of
// the writing thread, which `cause` makes; the operation failing with `error`, where given (after
// taking part of its bytes, where `short`); the staged file's name swapped for a link to another
// user's private file; a second writer of other content over the same file, in another process
// or on another thread; a lock on the file; another thread ending the process at once, as a lost
// display does. Around it: what standard error is, whether another thread writes to it all
// along, whether the file's path is as long as a path can be, whether /proc is mounted.
struct Happening {
    std::string name;
    std::vector<int> sent;
    int fault = 0;
    void (*cause)() = nullptr;
    int error = 0;
    bool shortWrite = false;
    bool swap = false;
    SecondWriter secondWriter = SecondWriter::none;
    Lock lock = Lock::none;
    bool endedAtOnce = false;
    StandardError standardError = StandardError::file;
    bool chatter = false;
    bool longPath = false;
    bool noProc = false;
};

void PrintTo(const Happening& h, std::ostream* out) { *out << h.name; }

std::vector<Happening> happenings() {
    std::vector<Happening> rows;
    const auto add = [&rows](std::string name, std::vector<int> sent, auto set) {
        Happening h{std::move(name), std::move(sent)};
        set(h);
        rows.push_back(h);
    };
    const auto as = [](auto) {};
    for (const EndingSignal& s : endingSignals()) add(s.name + "Sent", {s.number}, as);
    add("QuitThenTermSent", {SIGQUIT, SIGTERM}, as);
    add("TermTwiceSent", {SIGTERM, SIGTERM}, as);
    add("AnIllegalInstruction", {}, [](Happening& h) { h.fault = SIGILL, h.cause = [] { __builtin_trap(); }; });
#if defined(__x86_64__) || defined(__i386__)
    // Past a breakpoint the program would go on: only ending at once stops the copy there.
    add("ABreakpoint", {}, [](Happening& h) { h.fault = SIGTRAP, h.cause = [] { asm volatile("int3"); }; });
#endif
#if defined(__x86_64__) || defined(__i386__)
    // In the instruction itself, where the compiler's checks of a division do not look.
    add("ADivisionByZero", {}, [](Happening& h) {
        h.fault = SIGFPE, h.cause = [] {
            int dividend = 1, divisor = 0;
            asm volatile("cltd; idivl %1" : "+a"(dividend) : "r"(divisor) : "edx");
        };
    });
#endif
    add("AMappedFileCutShort", {}, [](Happening& h) { h.fault = SIGBUS, h.cause = &readPastAMappedFilesEnd; });
    add("ABadAddress", {}, [](Happening& h) { h.fault = SIGSEGV, h.cause = [] { *nowhere = 1; }; });
    add("AStackOverflow", {}, [](Happening& h) { h.fault = SIGSEGV, h.cause = &overflowTheStack; });
    add("ItsOwnAbort", {}, [](Happening& h) { h.fault = SIGABRT, h.cause = [] { std::abort(); }; });
    add("Eio", {}, [](Happening& h) { h.error = EIO; });
    add("Enospc", {}, [](Happening& h) { h.error = ENOSPC; });
    add("Efbig", {}, [](Happening& h) { h.error = EFBIG; });
    add("EioAfterAShortWrite", {}, [](Happening& h) { h.error = EIO, h.shortWrite = true; });
    add("TermSentThenEio", {SIGTERM}, [](Happening& h) { h.error = EIO; });
    const std::pair<StandardError, const char*> streams[] = {
        {StandardError::drainedPipe, "APipe"},
        {StandardError::terminal, "ATerminal"},
        {StandardError::othersPipe, "AnotherUsersPipe"},
        {StandardError::othersTerminal, "AnotherUsersTerminal"},
        {StandardError::fullPipe, "AFullPipe"},
        {StandardError::unreadSocket, "ASocketNobodyReads"},
        {StandardError::closed, "Closed"},
        {StandardError::devFull, "DevFull"},
        {StandardError::brokenPipe, "ABrokenPipe"},
        {StandardError::otherDevice, "ADeviceThatIsNoTerminal"},
    };
    for (const auto& [kind, name] : streams) {
        add(std::string("TermThenIntSentWithStandardError") + name, {SIGTERM, SIGINT}, [kind](Happening& h) { h.standardError = kind; });
        add(std::string("TermSentThenEioWithStandardError") + name, {SIGTERM}, [kind](Happening& h) {
            h.error = EIO;
            h.standardError = kind;
        });
    }
    add("TheStagedNameSwappedForALink", {}, [](Happening& h) { h.swap = true; });
    add("ASecondWriter", {}, [](Happening& h) { h.secondWriter = SecondWriter::process; });
    add("ASecondWriterOnAnotherThread", {}, [](Happening& h) { h.secondWriter = SecondWriter::thread; });
    add("AReadersLock", {}, [](Happening& h) { h.lock = Lock::reader; });
    add("AReadersOpenFileLock", {}, [](Happening& h) { h.lock = Lock::openFileReader; });
    add("TheFileRenamedOverWhileTheWriterWaitsForItsLock", {}, [](Happening& h) { h.lock = Lock::writerThenRenamed; });
    add("AnotherThreadEndsItAtOnce", {}, [](Happening& h) { h.endedAtOnce = true; });
    add("AnotherThreadEndsItAtOnceWithStandardErrorAnotherUsersPipe", {}, [](Happening& h) {
        h.endedAtOnce = true;
        h.standardError = StandardError::othersPipe;
    });
    add("TermThenIntSentWhileAnotherThreadWritesToStandardError", {SIGTERM, SIGINT}, [](Happening& h) { h.chatter = true; });
    add("TermSentToAPathAsLongAsAPathCanBe", {SIGTERM}, [](Happening& h) { h.longPath = true; });
    add("TermThenIntSentToAPathAsLongAsAPathCanBe", {SIGTERM, SIGINT}, [](Happening& h) { h.longPath = true; });
    add("TermThenIntSentToAPathAsLongAsAPathCanBeWithStandardErrorAnotherUsersPipe", {SIGTERM, SIGINT}, [](Happening& h) {
        h.longPath = true;
        h.standardError = StandardError::othersPipe;
    });
    add("EioAtAPathAsLongAsAPathCanBe", {}, [](Happening& h) {
        h.error = EIO;
        h.longPath = true;
    });
    add("TheStagedNameSwappedForALinkWithoutProc", {}, [](Happening& h) {
        h.swap = true;
        h.noProc = true;
    });
    add("TermThenIntSentWithoutProcWithStandardErrorAPipe", {SIGTERM, SIGINT}, [](Happening& h) {
        h.noProc = true;
        h.standardError = StandardError::drainedPipe;
    });
    return rows;
}

constexpr std::string_view chatterLine = "another thread's line\n", lostLine = "a program: its display is lost\n";
constexpr long patience = 600;  // how long the writer waits for a lock that is no writer's

// This process without /proc, as in a sandbox or a chroot.
bool withoutProc() { return ownMountNamespace() && ::umount2("/proc", MNT_DETACH) == 0 && ::access("/proc/self", F_OK) != 0; }

// The child's side: the writer's writes, cut and flush, with the case's happening at its moment.
struct Script {
    static inline const Happening* happening = nullptr;
    static inline Moment moment = Moment::staging;
    static inline std::size_t size = 0;  // of the new content
    static inline ino_t destination = 0;
    static inline int asks = -1;  // where the child asks the test for the next signal
    static inline bool happened = false;
    // The destination; another's private file; what a second writer writes; what is renamed over it.
    static inline std::string file, secret, other, replacement;
    static inline int stagedFolder = -1;                  // the folder of the writer's staged file, and its name there
    static inline std::string stagedName;
    static inline pid_t second = 0;  // the second writer, waiting for a byte on `go`
    static inline int go = -1, secondStatus = -1;
    static inline int waits[2] = {-1, -1};  // a byte each time a second writer waits for a lock or is done
    static inline std::thread secondThread;
    static inline int holder = -1;  // the lock held on the destination, to be renamed over
    static inline std::size_t* reached = nullptr;  // how far the bytes written over reach, seen by the test too

    // Makes the happening happen, once; true where the operation is to fail (each time).
    static bool happen() {
        if (!happened) {
            happened = true;
            if (happening->cause) happening->cause();
            if (happening->swap) {
                ::unlinkat(stagedFolder, stagedName.c_str(), 0);
                (void)!::symlinkat(secret.c_str(), stagedFolder, stagedName.c_str());
            }
            if (happening->secondWriter != SecondWriter::none) startTheSecondWriter();
            if (happening->lock == Lock::reader || happening->lock == Lock::openFileReader) holdAReadersLock();
            if (happening->lock == Lock::writerThenRenamed) holdAWritersLock();
            if (happening->endedAtOnce) {
                std::thread([] { OutputFiles::endAtOnce(1, "a lost display", lostLine); }).detach();
                for (;;) ::pause();
            }
            for (std::size_t i = 0; i < happening->sent.size(); ++i) awaitSignal(i);
        }
        errno = happening->error;
        return happening->error != 0;
    }

    // Asks for the i-th signal and returns once its handler has run (where it waits for the write;
    // where it ends the process, never).
    static void awaitSignal(std::size_t i) {
        const int signal = happening->sent[i];
        sigset_t only, before;
        sigemptyset(&only);
        sigaddset(&only, signal);
        ::pthread_sigmask(SIG_BLOCK, &only, &before);
        const char index = char(i);
        (void)!::write(asks, &index, 1);
        sigset_t during = before;
        sigdelset(&during, signal);
        ::sigsuspend(&during);
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }

    // Lets the second writer go, and goes on once it is done or waits for this one's lock.
    static void startTheSecondWriter() {
        if (happening->secondWriter == SecondWriter::thread) {
            secondThread = std::thread([] {
                try {
                    OutputFile::writeText(file, other);
                    secondStatus = 0;
                } catch (const OutputFile::CannotWrite&) {
                    secondStatus = 3 << 8;
                }
                (void)!::write(waits[1], "d", 1);
            });
        } else {
            (void)!::write(go, "g", 1);
        }
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < giveUp) {
            if (second && ::waitpid(second, &secondStatus, WNOHANG) == second) {
                second = 0;
                return;
            }
            pollfd p{waits[0], POLLIN, 0};
            if (::poll(&p, 1, 1) == 1) {
                char byte;
                (void)!::read(waits[0], &byte, 1);
                return;
            }
        }
    }

    // Another process takes a read lock on the file, where it can, and holds it until this one
    // ends.
    static void holdAReadersLock() {
        int told[2];
        (void)!::pipe(told);
        if (::fork() == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            struct flock whole {};
            whole.l_type = F_RDLCK;
            whole.l_whence = SEEK_SET;
            ::fcntl(fd, happening->lock == Lock::reader ? F_SETLK : F_OFD_SETLK, &whole);
            (void)!::write(told[1], "h", 1);
            for (;;) ::pause();
        }
        ::close(told[1]);
        char byte;
        (void)!::read(told[0], &byte, 1);
        ::close(told[0]);
    }

    // Takes a write lock on the file as another writer would, where it can; lockHeld() lets go of
    // it once the writer waits.
    static void holdAWritersLock() {
        holder = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (::fcntl(holder, F_OFD_SETLK, &whole) != 0) ::close(std::exchange(holder, -1));
    }

    static void lockHeld(int) {
        if (holder >= 0) {
            // Someone who may change the folder puts another file in the destination's place.
            const std::string other = std::filesystem::path(file).parent_path() / "replacement.bin";
            std::ofstream(other) << replacement;
            std::filesystem::rename(other, file);
            ::close(std::exchange(holder, -1));
        }
        (void)!::write(waits[1], "w", 1);
    }

    static void created(int folder, const char* name) {
        if (stagedName.empty()) {
            stagedFolder = folder;
            stagedName = name;
        }
    }

    static ssize_t writeAt(int fd, const void* bytes, size_t count, off_t offset) {
        const std::size_t from = std::size_t(offset), to = from + count, middle = size / 2;
        const bool now = (moment == Moment::firstWrite && from == 0) || (moment == Moment::middleWrite && from <= middle && middle < to) ||
                         (moment == Moment::lastWrite && to == size);
        if (now && happening->shortWrite && !happened && count > 1) {
            // Part of the bytes taken, then the next write fails.
            happened = true;
            return written(offset, ::pwrite(fd, bytes, count / 2, offset));
        }
        if (now || (happening->shortWrite && happened)) {
            if (happen()) return -1;
        }
        return written(offset, ::pwrite(fd, bytes, count, offset));
    }
    static ssize_t written(off_t offset, ssize_t n) {
        if (n > 0) *reached = std::max(*reached, std::size_t(offset) + std::size_t(n));
        return n;
    }
    static int cut(int fd, off_t length) {
        if (moment == Moment::finalCut && happen()) return -1;
        return ::ftruncate(fd, length);
    }
    static int flush(int fd) {
        struct stat file;
        const bool written = ::fstat(fd, &file) == 0 && file.st_ino == destination;
        if (moment == (written ? Moment::flush : Moment::stagedFlush) && happen()) return -1;
        return ::fsync(fd);
    }
};

enum class Holds { old, fresh, written, either, replacement, neither };

bool before(Moment a, Moment b) { return int(a) < int(b); }

// Whether the writer finds the case's lock held when it comes to take its own: only a file
// written over is locked, and the lock is taken after staging.
bool waitsForTheLock(const Stage& stage, const Happening& h) {
    return h.lock != Lock::none && stage.writtenOver && before(stage.moment, Moment::stagedFlush);
}

// What the file holds after the case. Before the file is touched, its old content; one signal
// alone waits for the whole new content; a staged name swapped before it is used is refused,
// after, it is harmless; of two writers, one writer's whole content; a reader's lock refuses the
// write, and a file renamed over it during the wait is what the name holds; a write that fails
// part way leaves exactly the bytes written; anything else ends the write where it is.
Holds expectedHolds(const Stage& stage, const Happening& h) {
    if (h.secondWriter != SecondWriter::none) return Holds::either;
    if (h.lock != Lock::none) {
        if (!waitsForTheLock(stage, h)) return Holds::fresh;
        return h.lock == Lock::writerThenRenamed ? Holds::replacement : Holds::old;
    }
    if (!stage.writtenOver || before(stage.moment, Moment::stagedFlush) || (stage.moment == Moment::stagedFlush && h.swap))
        return Holds::old;
    if (h.swap) return Holds::fresh;
    if (h.sent.size() == 1 && !h.error) return Holds::fresh;
    if (h.shortWrite && !before(stage.moment, Moment::firstWrite) && before(stage.moment, Moment::finalCut)) return Holds::written;
    if (stage.moment == Moment::stagedFlush || stage.moment == Moment::firstWrite) return Holds::old;
    if (stage.moment == Moment::flush) return Holds::fresh;
    if (h.error && stage.moment != Moment::finalCut) return Holds::written;
    return Holds::neither;
}

std::string signalName(int signal) {
    if (const char* abbreviation = ::sigabbrev_np(signal)) return std::string("SIG") + abbreviation;
    return signal == SIGRTMIN ? "SIGRTMIN" : "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
}

bool writeAll(int fd, std::string_view bytes) { return Runtime::writeAll(fd, bytes.data(), bytes.size()) == 0; }

// What the test holds of the child's standard error: `child` becomes it; `test` is what the test
// reads (a pipe's end, a terminal's master side), holds (a full pipe's or socket's other end) or
// watches (an inotify watch on the device).
struct ErrorEnds {
    int child = -1, test = -1;
    ~ErrorEnds() {
        closeChild();
        if (test >= 0) ::close(test);
    }
    void closeChild() {
        if (child >= 0) ::close(std::exchange(child, -1));
    }
};

// Fills `fd` until it takes no more.
void fill(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    while (::write(fd, chatterLine.data(), 1) == 1) {
    }
    ::fcntl(fd, F_SETFL, flags);
}

// Makes what standard error is to be; false where it cannot here.
bool makeStandardError(StandardError kind, int said, const std::string& device, ErrorEnds& ends) {
    int pair[2];
    switch (kind) {
    case StandardError::file: ends.child = ::dup(said); return true;
    case StandardError::closed: return true;
    case StandardError::devFull: ends.child = ::open("/dev/full", O_WRONLY | O_CLOEXEC); return ends.child >= 0;
    case StandardError::drainedPipe:
    case StandardError::othersPipe:
    case StandardError::fullPipe:
    case StandardError::brokenPipe:
        if (::pipe2(pair, O_CLOEXEC) != 0) return false;
        ends.test = pair[0];
        ends.child = pair[1];
        if (kind == StandardError::brokenPipe) ::close(std::exchange(ends.test, -1));
        // Full, and nobody reads it until the child has ended.
        if (kind == StandardError::fullPipe) fill(ends.child);
        return true;
    case StandardError::unreadSocket:
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
        ends.child = pair[0];
        ends.test = pair[1];
        fill(ends.child);
        return true;
    case StandardError::terminal:
    case StandardError::othersTerminal: {
        ends.test = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (ends.test < 0 || ::grantpt(ends.test) != 0 || ::unlockpt(ends.test) != 0) return false;
        ends.child = ::open(::ptsname(ends.test), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios raw{};
        // Raw: the line comes out as it was written, without a carriage return added.
        if (ends.child < 0 || ::tcgetattr(ends.child, &raw) != 0) return false;
        ::cfmakeraw(&raw);
        return ::tcsetattr(ends.child, TCSANOW, &raw) == 0;
    }
    case StandardError::otherDevice:
        // The null device under a name of the test's own, which only this test opens.
        if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) return false;
        ends.child = ::open(device.c_str(), O_WRONLY | O_CLOEXEC);
        ends.test = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        return ends.child >= 0 && ends.test >= 0 && ::inotify_add_watch(ends.test, device.c_str(), IN_OPEN) >= 0;
    }
    return false;
}

// Whether inotify saw the device opened.
bool opened(int watch) {
    alignas(inotify_event) char events[4096];
    return ::read(watch, events, sizeof events) > 0;
}

}  // namespace

class WhateverHappens : public OutputFileTest, public testing::WithParamInterface<Happening> {};

// At every moment of a write, whatever happens there, the file holds its old content or the whole
// new one, or else a file it names holds the whole new one (in the error, or in a line on
// standard error where the process was ended), or, where standard error could not take the line,
// a file beside it does. Crossed with each moment a write over a file with a second hard link and
// a replacement pass through; the signals come from another process while the writer waits at
// its moment, so that they land exactly there. The content written over is shorter than the old
// one, so that a file not cut at its end holds neither. Every line the writer says on standard
// error arrives whole wherever standard error can take it.
TEST_P(WhateverHappens, TheFileHoldsItsOldOrWholeNewContentOrANamedFileHoldsTheNew) {
    const Happening& h = GetParam();
    for (int s : h.sent)
        if (aSanitizerHandles(s)) GTEST_SKIP() << strsignal(s) << ": the sanitizer handles it";
    if (h.fault && aSanitizerHandles(h.fault)) GTEST_SKIP() << strsignal(h.fault) << ": the sanitizer handles it";
    const bool unprivileged = othersStream(h.standardError);
    if (unprivileged && !root()) GTEST_SKIP() << "only root may make a pipe or terminal another user may write but not open";
    if (h.noProc && !mayMount()) GTEST_SKIP() << "this process may not unmount /proc in a mount namespace of its own";
    if (h.noProc && sanitized && (!h.sent.empty() || h.fault)) GTEST_SKIP() << "the sanitizer's runtime takes a signal only with /proc";
    const std::string old = noise(400000, 1), fresh = noise(300000, 2), other = noise(350000, 3), replacement = noise(250000, 4);
    // Shared with the child, which writes into it.
    void* shared = ::mmap(nullptr, sizeof(std::size_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Script::reached = static_cast<std::size_t*>(shared);
    const std::string top = path("case"), folder = h.longPath ? deepFolder(top, 4090) : top, file = folder + "/out.bin",
                      link = top + "-other.bin", said = path("said.txt"), secret = path("secret.txt"), device = path("device");
    const std::string program = program_invocation_short_name;
    if (h.longPath) {
        ASSERT_EQ(file.size(), 4090u);
    }
    if (h.swap) {
        write("secret.txt", "secret");
        ::chmod(secret.c_str(), 0600);
    }
    if (unprivileged) openToEveryone();
    const Identity secretOwner = identityOf(secret);

    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        removeTree(top, folder);
        std::filesystem::remove(link);
        std::filesystem::remove(device);
        *Script::reached = 0;
        std::filesystem::create_directories(folder);
        write(file.substr(dir_.string().size() + 1), old);
        if (stage.writtenOver) {
            ASSERT_EQ(::link(file.c_str(), link.c_str()), 0);
        }
        if ((h.swap || unprivileged) && root()) {
            // Another user's file in that user's folder: written by root, or by that user.
            ::chown(folder.c_str(), nobody, nogroup);
            ::chown(file.c_str(), nobody, nogroup);
        }
        const int saidFd = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(saidFd, 0);
        int asks[2];
        ASSERT_EQ(::pipe(asks), 0);
        ErrorEnds errorEnds;
        if (!makeStandardError(h.standardError, saidFd, device, errorEnds)) {
            ::close(saidFd);
            GTEST_SKIP() << "standard error cannot be made so here: " << std::strerror(errno);
        }

        const pid_t child = ::fork();
        if (child == 0) {
            ::close(asks[0]);
            if (h.standardError == StandardError::closed) ::close(STDERR_FILENO);
            else ::dup2(errorEnds.child, STDERR_FILENO);
            if (h.noProc && !withoutProc()) ::_exit(5);
            if (unprivileged && !becomeNobody()) ::_exit(6);
            for (int s : h.sent) asAProgramStarts(s);
            if (h.fault) asAProgramStarts(h.fault);
            asAProgramStarts(SIGPIPE);
            (void)!::pipe(Script::waits);
            if (h.secondWriter == SecondWriter::process) {
                int go[2];
                (void)!::pipe(go);
                Script::second = ::fork();
                if (Script::second == 0) {
                    ::close(asks[1]);
                    char byte;
                    if (::read(go[0], &byte, 1) != 1) ::_exit(0);
                    const SwappedSeam waiting(&Seams::lockHeld, +[](int) { (void)!::write(Script::waits[1], "w", 1); });
                    try {
                        OutputFile::writeText(file, other);
                    } catch (const OutputFile::CannotWrite&) {
                        ::_exit(3);
                    }
                    ::_exit(0);
                }
                ::close(go[0]);
                Script::go = go[1];
            }
            if (h.chatter) {
                // Born holding every signal, so that the writing thread takes them all.
                sigset_t all, before;
                sigfillset(&all);
                ::pthread_sigmask(SIG_BLOCK, &all, &before);
                std::thread([] {
                    for (;;) (void)!::write(STDERR_FILENO, chatterLine.data(), chatterLine.size());
                }).detach();
                ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
            }
            Script::happening = &h;
            Script::moment = stage.moment;
            Script::size = fresh.size();
            Script::destination = inodeOf(file);
            Script::asks = asks[1];
            Script::file = file;
            Script::secret = secret;
            Script::other = other;
            Script::replacement = replacement;
            const SwappedSeam writeAt(&Seams::writeAt, &Script::writeAt);
            const SwappedSeam cut(&Seams::cut, &Script::cut);
            const SwappedSeam flush(&Seams::flush, &Script::flush);
            const SwappedSeam created(&Seams::created, &Script::created);
            const SwappedSeam lockHeld(&Seams::lockHeld, &Script::lockHeld);
            const SwappedSeam waitForOthers(&Seams::othersLockMilliseconds, patience);
            int status = 0;
            try {
                OutputFile::write(file, [&](int fd) {
                    const auto fail = [&] { throw OutputFile::CannotWrite("cannot write " + file + ": " + std::strerror(errno)); };
                    if (stage.moment == Moment::created && Script::happen()) fail();
                    const std::string_view bytes(fresh);
                    bool written = writeAll(fd, bytes.substr(0, bytes.size() / 2));
                    if (written && stage.moment == Moment::staging && Script::happen()) written = false;
                    const int error = errno;
                    written = written && writeAll(fd, bytes.substr(bytes.size() / 2));
                    errno = error;
                    if (!written) fail();
                });
            } catch (const OutputFile::CannotWrite& e) {
                const std::string message = std::string(e.what()) + "\n";
                (void)!::write(saidFd, message.data(), message.size());
                status = 3;
            }
            if (h.secondWriter != SecondWriter::none) {
                if (Script::secondThread.joinable()) Script::secondThread.join();
                ::close(Script::go);
                if (Script::second) ::waitpid(Script::second, &Script::secondStatus, 0);
                if (!WIFEXITED(Script::secondStatus) || (WEXITSTATUS(Script::secondStatus) != 0 && WEXITSTATUS(Script::secondStatus) != 3))
                    status = 4;
            }
            ::_exit(status);
        }
        ::close(saidFd);
        ::close(asks[1]);
        errorEnds.closeChild();
        std::string piped;
        std::thread drain;
        if (reaches(h.standardError) && h.standardError != StandardError::file) {
            drain = std::thread([fd = errorEnds.test, &piped] {
                char buffer[4096];
                for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);)
                    if (n > 0) piped.append(buffer, std::size_t(n));
            });
        }
        for (;;) {
            pollfd p{asks[0], POLLIN, 0};
            char index = 0;
            if (::poll(&p, 1, 60000) != 1) {
                ADD_FAILURE() << "the child neither asked for a signal nor ended";
                ::kill(child, SIGKILL);
                break;
            }
            if (::read(asks[0], &index, 1) != 1) break;  // it ended
            ::kill(child, h.sent.at(std::size_t(index)));
        }
        ::close(asks[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (drain.joinable()) drain.join();
        if (h.standardError == StandardError::otherDevice) {
            EXPECT_FALSE(opened(errorEnds.test)) << "a device that is no terminal was opened again";
        }
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 5) << "the child could not go without /proc";
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 6) << "the child could not become nobody";

        const std::string now = contentsOf(file);
        std::string told = contentsOf(said) + piped;
        if (h.chatter) {
            // The other thread's lines, where they are whole lines, are no concern here; nor is
            // the start of one that the process's end cut short, which can only come last.
            if (const std::size_t end = told.rfind('\n') + 1; chatterLine.substr(0, told.size() - end) == told.substr(end))
                told.resize(end);
            std::istringstream lines(told);
            told.clear();
            for (std::string line; std::getline(lines, line);)
                if (line + "\n" != chatterLine) told += line + "\n";
        }
        // The lines that say the writer waits for a lock, apart.
        std::vector<std::string> waitLines;
        {
            std::istringstream lines(told);
            std::string rest;
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind(program + ": waiting", 0) == 0) waitLines.push_back(line);
                else rest += line + (lines.eof() ? "" : "\n");
            }
            told = rest;
        }
        const bool ended = !h.sent.empty() || h.fault || h.endedAtOnce;
        if (h.endedAtOnce) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << ": " << told;
        } else if (h.sent.empty() && !h.fault) {
            ASSERT_TRUE(WIFEXITED(status)) << status << ": " << told;
            ASSERT_NE(WEXITSTATUS(status), 4) << "the second writer failed: " << told;
        } else {
            ASSERT_TRUE(WIFSIGNALED(status)) << status << ": " << told;
            EXPECT_EQ(WTERMSIG(status), h.sent.empty() ? h.fault : h.sent.front());
        }
        if (h.lock != Lock::none) {
            EXPECT_EQ(WEXITSTATUS(status) == 3, waitsForTheLock(stage, h)) << told;
        }
        const bool readersLock = h.lock == Lock::reader || h.lock == Lock::openFileReader;
        if (readersLock && waitsForTheLock(stage, h)) {
            EXPECT_EQ(waitLines, std::vector<std::string>{program + ": waiting up to 0.6 s for another program's lock on " + file});
        } else if (h.secondWriter == SecondWriter::none) {
            EXPECT_EQ(waitLines, std::vector<std::string>{});
        }
        const std::string marker = "; its new content is in ";
        std::string named;
        if (const std::size_t at = told.find(marker); at != std::string::npos)
            named = told.substr(at + marker.size(), told.find('\n', at) - at - marker.size());
        const std::string namedName = std::filesystem::path(named).filename();
        if (!named.empty()) {
            EXPECT_EQ(named, folder + "/" + namedName) << "the staged copy's path is not whole";
        }
        if (!ended && WEXITSTATUS(status) == 3) {
            // Refused or failed, and told so.
            const std::string reason = h.swap                                                                ? "its new content's staged copy "
                                       : h.secondWriter != SecondWriter::none || h.lock == Lock::writerThenRenamed ? "it was replaced while being written\n"
                                       : readersLock                                                         ? "another program holds a lock on it\n"
                                                                                                             : std::strerror(h.error);
            EXPECT_EQ(told.rfind("cannot write " + file + ": " + reason, 0), 0u) << told;
            if (h.swap) {
                EXPECT_NE(told.find(" was replaced while being written\n"), std::string::npos) << told;
            }
        } else if (!ended) {
            EXPECT_TRUE(h.swap || h.secondWriter != SecondWriter::none || h.lock != Lock::none) << "written, though it failed: " << told;
            EXPECT_EQ(told, "");
        } else {
            // Ended: the line that ended it, then the notice where a staged copy was kept, each whole.
            std::string expected = h.endedAtOnce ? std::string(lostLine) : "";
            const std::string cause = h.endedAtOnce ? "a lost display" : signalName(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            if (!named.empty()) expected += "cannot write " + file + ": ended by " + cause + marker + named + "\n";
            if (reaches(h.standardError)) {
                EXPECT_EQ(told, expected);
            } else {
                EXPECT_EQ(told, "") << "standard error could not take it";
            }
        }

        // A staged copy left without a name lies beside the file, where standard error could not
        // take the notice.
        std::vector<std::string> partials = partialsIn(folder);
        std::string kept = namedName;
        if (kept.empty() && partials.size() == 1 && !reaches(h.standardError) && kindOf(folder + "/" + partials[0]) != Kind::link)
            kept = partials[0];

        // The rule.
        const Holds holds = expectedHolds(stage, h);
        mode_t keptMode = 0;
        const std::string keptContent = kept.empty() ? "" : contentsIn(folder, kept, &keptMode);
        const bool whole = now == old || now == fresh || (h.secondWriter != SecondWriter::none && now == other) ||
                           (holds == Holds::replacement && now == replacement);
        EXPECT_TRUE(whole || (!kept.empty() && keptContent == fresh))
            << "the file holds " << now.size() << " bytes, neither content, and no file holding the new one is named or beside it";
        if (!kept.empty()) {
            EXPECT_TRUE(keptContent == fresh) << kept << " does not hold the new content";
            EXPECT_EQ(keptMode & 077, 0u) << kept << " is open to others";
        }
        std::vector<std::string> left = {"out.bin"};
        if (!kept.empty()) left.push_back(kept);
        if (h.swap) {
            // The link put in the staged file's place is not the writer's to remove.
            for (const std::string& name : partials)
                if (kindOf(folder + "/" + name) == Kind::link) left.push_back(name);
        }
        std::sort(left.begin(), left.end());
        EXPECT_EQ(namesIn(folder), left);
        if (stage.writtenOver) {
            // The old file's other link holds what the old file does.
            EXPECT_TRUE(contentsOf(link) == (holds == Holds::replacement ? old : now));
        }
        if (h.swap) {
            // The other user's file is as it was: nothing read from it, written to it, or given away.
            EXPECT_EQ(contentsOf(secret), "secret");
            EXPECT_EQ(modeOf(secret), 0600u);
            EXPECT_EQ(identityOf(secret).uid, secretOwner.uid);
            EXPECT_EQ(kindOf(file), Kind::regular);
        }

        // How far the write got.
        switch (holds) {
        case Holds::old:
            EXPECT_TRUE(now == old) << "the file holds " << now.size() << " bytes, not its old content";
            break;
        case Holds::fresh:
            EXPECT_TRUE(now == fresh) << "the file holds " << now.size() << " bytes, not the whole new content";
            break;
        case Holds::written:
            EXPECT_TRUE(now == fresh.substr(0, *Script::reached))
                << "the file holds " << now.size() << " bytes, not exactly the " << *Script::reached << " written";
            break;
        case Holds::either:
            EXPECT_TRUE(now == fresh || now == other) << "the file holds " << now.size() << " bytes, neither writer's whole content";
            break;
        case Holds::replacement:
            EXPECT_TRUE(now == replacement) << "the file holds " << now.size() << " bytes, not what was renamed into its place";
            break;
        case Holds::neither:
            EXPECT_FALSE(now == old || now == fresh) << "the write went on";
            break;
        }
    }
    removeTree(top, folder);
    ::munmap(shared, sizeof(std::size_t));
}

INSTANTIATE_TEST_SUITE_P(Writes, WhateverHappens, testing::ValuesIn(happenings()),
                         [](const testing::TestParamInfo<Happening>& info) { return info.param.name; });
