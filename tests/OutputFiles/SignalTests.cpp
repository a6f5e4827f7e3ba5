#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "OutputFileFixture.hpp"
#include "OutputFiles/OutputFile.hpp"
#include "OutputFiles/detail/Seams.hpp"
#include "TestSupport/Eventually.hpp"

using namespace OutputFilesTests;
using OutputFiles::OutputFile;

class AnEndingSignal : public OutputFileTest, public testing::WithParamInterface<EndingSignal> {};

// A signal that ends the process in the middle of a write removes the temporary file; the
// destination keeps what it held. Not where a sanitizer handles the signal itself (a fault is its
// to report).
TEST_P(AnEndingSignal, DuringTheWriteLeavesNothingPartial) {
    const int signal = GetParam().number;
    if (aSanitizerHandles(signal)) GTEST_SKIP() << strsignal(signal) << ": the sanitizer handles it";
    write("out.mid", "precious");
    const int status = inChild([&] {
        asAProgramStarts(signal);
        OutputFile::write(path("out.mid"), [&](int fd) {
            put(fd, "half a file");
            ::raise(signal);
        });
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(files(), std::vector<std::string>{"out.mid"});
    EXPECT_EQ(read("out.mid"), "precious");
}

INSTANTIATE_TEST_SUITE_P(Signals, AnEndingSignal, testing::ValuesIn(endingSignals()),
                         [](const testing::TestParamInfo<EndingSignal>& info) { return info.param.name; });

namespace {

struct OwnHandlerCase {
    const char* name;
    unsigned flags;   // the program's own SA_ flags
    bool maskUsr1;    // the program's own mask holds SIGUSR1
    bool termHeld, usr1Held, hupHeld;  // held while its handler runs
};

void PrintTo(const OwnHandlerCase& c, std::ostream* out) { *out << c.name; }

const OwnHandlerCase ownHandlerCases[] = {
    {"APlainHandler", 0, false, true, false, false},
    {"AHandlerWithAMaskOfItsOwn", 0, true, true, true, false},
    {"AHandlerThatDefersNothing", SA_NODEFER, false, false, false, false},
    {"AHandlerForOnce", SA_RESETHAND, false, true, false, false},
};

// What the program's handler saw, for the test to read after the write.
struct Seen {
    static inline volatile sig_atomic_t calls = 0, termHeld = 0, usr1Held = 0, hupHeld = 0;
    static void handler(int) {
        sigset_t now;
        ::pthread_sigmask(SIG_BLOCK, nullptr, &now);
        calls = calls + 1;
        termHeld = sigismember(&now, SIGTERM);
        usr1Held = sigismember(&now, SIGUSR1);
        hupHeld = sigismember(&now, SIGHUP);
    }
};

}  // namespace

class AProgramsOwnHandler : public OutputFileTest, public testing::WithParamInterface<OwnHandlerCase> {};

// A program that handles the signal itself keeps its handler, which is called as the system would
// call it: with its own mask beside the thread's, not the writer's (which holds every ending
// signal), the signal held unless SA_NODEFER, and, SA_RESETHAND, only the first time: the next
// ends the process as if there were no handler, the staged file removed. Otherwise the write ends
// as it would have, and the program's disposition is back afterwards.
TEST_P(AProgramsOwnHandler, IsRunAsTheSystemWouldRunIt) {
    const OwnHandlerCase& c = GetParam();
    const bool once = (c.flags & SA_RESETHAND) != 0;
    const int status = inChild([&] {
        struct sigaction own {};
        own.sa_handler = &Seen::handler;
        own.sa_flags = int(c.flags);
        sigemptyset(&own.sa_mask);
        if (c.maskUsr1) sigaddset(&own.sa_mask, SIGUSR1);
        ::sigaction(SIGTERM, &own, nullptr);
        OutputFile::write(path("out.txt"), [&](int fd) {
            put(fd, "whole");
            ::raise(SIGTERM);
            if (once) ::raise(SIGTERM);
        });
        struct sigaction now {};
        ::sigaction(SIGTERM, nullptr, &now);
        if (now.sa_handler != &Seen::handler) ::_exit(9);
        ::_exit(10 + (Seen::calls == 1) + 2 * Seen::termHeld + 4 * Seen::usr1Held + 8 * Seen::hupHeld);
    });
    if (once) {
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        EXPECT_EQ(files(), std::vector<std::string>{});
        return;
    }
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 10 + 1 + 2 * c.termHeld + 4 * c.usr1Held + 8 * c.hupHeld)
        << "9: the handler is not back; else 10 + 1 (called once) + 2 (SIGTERM held) + 4 (SIGUSR1 held) + 8 (SIGHUP held)";
    EXPECT_EQ(read("out.txt"), "whole");
}

INSTANTIATE_TEST_SUITE_P(Handlers, AProgramsOwnHandler, testing::ValuesIn(ownHandlerCases),
                         [](const testing::TestParamInfo<OwnHandlerCase>& info) { return info.param.name; });

// Past the process's file-size limit the write is an error, reported and cleaned up, whether the
// limit is met while the new content is staged or while the file is written over: the signal the
// system sends then ends nothing. A limit the new content passes keeps the old content (the limit
// lowered once the new content is staged); one lowered once the file is being written over, which
// nothing could foresee, leaves the file cut short and the staged copy, named.
TEST_F(OutputFileTest, AFileSizeLimitIsAWriteError) {
    const std::string file = path("big.txt");
    std::string big(5000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = char('a' + i % 26);
    static const struct rlimit limit {1000, 1000};
    struct Case {
        const char* name;
        bool linked;  // written over
        std::function<void()> write;
        bool keepsNew;  // the file cut short, the staged copy kept
    };
    const Case cases[] = {
        {"a new file", false,
         [&] {
             ::setrlimit(RLIMIT_FSIZE, &limit);
             OutputFile::writeText(file, big);
         },
         false},
        {"a file written over", true,
         [&] {
             OutputFile::write(file, [&](int fd) {
                 put(fd, big);
                 ::setrlimit(RLIMIT_FSIZE, &limit);
             });
         },
         false},
        {"a file written over, the limit lowered at its first byte", true,
         [&] {
             const SwappedSeam lowered(&OutputFiles::detail::Seams::writingOver, +[](int) { ::setrlimit(RLIMIT_FSIZE, &limit); });
             OutputFile::writeText(file, big);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directory(dir_);
        if (c.linked) {
            write("big.txt", "old");
            ASSERT_EQ(::link(file.c_str(), path("other.txt").c_str()), 0);
        }
        const std::string message = inChildAs(false, dir_.string(), [&] {
            asAProgramStarts(SIGXFSZ);
            c.write();
        });
        std::vector<std::string> extra = files();
        std::erase_if(extra, [](const std::string& name) { return name == "big.txt" || name == "other.txt"; });
        const std::string refused = "cannot write " + file + ": File too large";
        if (c.keepsNew) {
            ASSERT_EQ(extra.size(), 1u);
            EXPECT_EQ(message, refused + "; its new content is in " + path(extra[0]));
            EXPECT_TRUE(read(extra[0]) == big);
            EXPECT_TRUE(contentsOf(file) == big.substr(0, 1000)) << "holds " << contentsOf(file).size() << " bytes";
        } else {
            EXPECT_EQ(message, refused);
            EXPECT_EQ(extra, std::vector<std::string>{});
            EXPECT_EQ(exists("big.txt"), c.linked);
            if (c.linked) {
                EXPECT_EQ(contentsOf(file), "old") << "a limit the new content passes keeps the old";
            }
        }
        if (c.linked) {
            EXPECT_TRUE(read("other.txt") == contentsOf(file));
        }
    }
}

namespace {

struct WritingOverCase {
    EndingSignal signal;
    bool spareThread;  // the writing thread holds the signal; another thread takes it
};

void PrintTo(const WritingOverCase& c, std::ostream* out) { *out << c.signal.name << (c.spareThread ? ", another thread" : ""); }

std::vector<WritingOverCase> writingOverCases() {
    return {{{SIGTERM, "Term"}, false}, {{SIGINT, "Int"}, false},   {{SIGHUP, "Hup"}, false},
            {{SIGTERM, "Term"}, true},  {{SIGQUIT, "Quit"}, true},  {{SIGUSR1, "Usr1"}, false},
            {{SIGXFSZ, "Xfsz"}, false}, {{SIGRTMIN, "Rtmin"}, true}};
}

// Starts a thread that only waits, and returns once it takes signals (a new thread holds every
// signal until it runs). It writes a byte to `handled`, where that is open, each time a handler
// it ran returned.
void startSpareThread(int handled = -1) {
    static std::atomic<bool> running{false};
    static int told = -1;
    told = handled;
    pthread_t spare;
    ::pthread_create(&spare, nullptr, [](void*) -> void* {
        running = true;
        for (;;) {
            ::pause();
            if (told >= 0) (void)!::write(told, "h", 1);
        }
    }, nullptr);
    while (!running) std::this_thread::yield();
}

// Leaves SIGPIPE ignored in the test process while it lives: a reader that ended is a result.
struct PipeSignalIgnored {
    PipeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &before);
    }
    ~PipeSignalIgnored() { ::sigaction(SIGPIPE, &before, nullptr); }
    struct sigaction before {};
};

// Stops the writer the first time it is past half of the new content, tells the test on
// `Halfway::told` and goes on once the test writes a byte to `Halfway::goOn`.
struct Halfway {
    static inline std::size_t half = 0;
    static inline int told = -1, goOn = -1;
    static ssize_t writeAt(int fd, const void* bytes, size_t count, off_t offset) {
        if (told >= 0 && std::size_t(offset) >= half) {
            (void)!::write(told, &offset, sizeof offset);
            char byte;
            while (::read(goOn, &byte, 1) < 0 && errno == EINTR) {
            }
            told = -1;
        }
        return ::pwrite(fd, bytes, count, offset);
    }
};

}  // namespace

class AnEndingSignalWhileWritingOver : public OutputFileTest, public testing::WithParamInterface<WritingOverCase> {};

// Written over, the file holds its old content or the whole new one whenever an ending signal
// comes: one that comes once the file is cut takes effect when the new content is complete,
// whichever of the program's threads takes it. The signal is sent once more than half of the new
// content is written over the file, while the writer waits there.
TEST_P(AnEndingSignalWhileWritingOver, WaitsForTheWholeNewContent) {
    const WritingOverCase& c = GetParam();
    const int signal = c.signal.number;
    const std::string file = write("out.txt", std::string(100000, 'o'));
    ASSERT_EQ(::link(file.c_str(), path("other.txt").c_str()), 0);
    std::string fresh(300000, '\0');
    std::mt19937 random(7);
    for (char& b : fresh) b = char('a' + random() % 26);
    int handled[2], told[2], goOn[2];
    ASSERT_EQ(::pipe(handled), 0);
    ASSERT_EQ(::pipe(told), 0);
    ASSERT_EQ(::pipe(goOn), 0);

    const pid_t child = ::fork();
    if (child == 0) {
        ::close(handled[0]);
        ::close(told[0]);
        ::close(goOn[1]);
        asAProgramStarts(signal);
        if (c.spareThread) {
            startSpareThread(handled[1]);
            sigset_t held;
            sigemptyset(&held);
            sigaddset(&held, signal);
            ::pthread_sigmask(SIG_BLOCK, &held, nullptr);
        }
        Halfway::half = fresh.size() / 2;
        Halfway::told = told[1];
        Halfway::goOn = goOn[0];
        const SwappedSeam halfway(&OutputFiles::detail::Seams::writeAt, &Halfway::writeAt);
        OutputFile::writeText(file, fresh);
        ::_exit(0);
    }
    ::close(handled[1]);
    ::close(told[1]);
    ::close(goOn[0]);
    PipeSignalIgnored pipeSignalIgnored;
    off_t reached = 0;
    pollfd p{told[0], POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 60000), 1) << "the writer never got halfway";
    if (::read(told[0], &reached, sizeof reached) == sizeof reached) {
        EXPECT_EQ(std::filesystem::file_size(file), std::max<std::uintmax_t>(std::uintmax_t(reached), 100000));
        ::kill(child, signal);
        if (c.spareThread) {
            // On only once the other thread is done with the signal (or the process ended): the
            // writing thread would otherwise finish while the signal is being taken.
            pollfd h{handled[0], POLLIN, 0};
            char byte;
            EXPECT_EQ(::poll(&h, 1, 60000), 1);
            (void)!::read(handled[0], &byte, 1);
        }
        (void)!::write(goOn[1], "g", 1);
    } else {
        ::kill(child, SIGKILL);
    }
    for (int fd : {handled[0], told[0], goOn[1]}) ::close(fd);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    const std::string now = contentsOf(file);
    EXPECT_TRUE(now == fresh) << "holds " << now.size() << " bytes";
    EXPECT_TRUE(read("other.txt") == now);
    EXPECT_EQ(files(), (std::vector<std::string>{"other.txt", "out.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, AnEndingSignalWhileWritingOver, testing::ValuesIn(writingOverCases()),
                         [](const testing::TestParamInfo<WritingOverCase>& info) {
                             return info.param.signal.name + (info.param.spareThread ? "TakenByAnotherThread" : "");
                         });

// A signal another thread takes the moment a temporary file appears removes it with the rest:
// the file is never on disk without the signal's handler there to remove it.
TEST_F(OutputFileTest, ASignalTheMomentATemporaryAppearsRemovesIt) {
    write("out.txt", "old");
    const int status = inChild([&] {
        asAProgramStarts(SIGTERM);
        startSpareThread();
        const SwappedSeam created(&OutputFiles::detail::Seams::created, +[](int, const char*) { ::kill(::getpid(), SIGTERM); });
        OutputFile::write(path("out.txt"), [](int) {
            for (;;) ::pause();  // the signal ends the process
        });
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(files(), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(read("out.txt"), "old");
}

// However many files are under way at once, each is guarded: a signal that ends the process
// removes every temporary one. Here each write's new content is made while writing the next.
TEST_F(OutputFileTest, EveryTemporaryIsRemovedHoweverManyAreUnderWay) {
    constexpr int count = 40;
    const auto name = [](int i) { return "out" + std::to_string(i) + ".txt"; };
    for (int i = 0; i < count; ++i) {
        write(name(i), "old");
        ASSERT_EQ(::link(path(name(i)).c_str(), path("link-" + name(i)).c_str()), 0);
    }
    const int status = inChild([&] {
        asAProgramStarts(SIGTERM);
        std::function<void(int)> writeFrom = [&](int i) {
            OutputFile::write(path(name(i)), [&](int fd) {
                put(fd, "new");
                if (i + 1 < count) writeFrom(i + 1);
                else ::raise(SIGTERM);
            });
        };
        writeFrom(0);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(partialsIn(dir_), std::vector<std::string>{});
    for (int i = 0; i < count; ++i) EXPECT_EQ(read(name(i)), "old") << name(i);
}

namespace {

// Whether the thread `tid` of this process sleeps holding SIGTERM, as one waiting for the end.
bool waitsForTheEnd(pid_t tid) {
    std::istringstream status(contentsOf("/proc/self/task/" + std::to_string(tid) + "/status"));
    bool sleeping = false, holding = false;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("State:", 0) == 0) sleeping = line.find("S (sleeping)") != std::string::npos;
        if (line.rfind("SigBlk:", 0) == 0) holding = (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return sleeping && holding;
}

// The child's side: the first write-over takes SIGTERM past half of its content, then a second
// write-over begins on another thread.
struct Overlap {
    static inline ino_t first = 0;
    static inline std::string second, fresh;
    static inline std::atomic<pid_t> secondThread{0};
    static inline std::atomic<bool> secondReserved{false};
    static inline bool signalled = false;

    static ssize_t writeAt(int fd, const void* bytes, size_t count, off_t offset) {
        struct stat file {};
        ::fstat(fd, &file);
        if (file.st_ino == first && !signalled && offset > 0) {
            signalled = true;
            // Taken on this thread before the call returns: it waits for this write-over.
            ::tgkill(::getpid(), ::gettid(), SIGTERM);
            std::thread other([] {
                secondThread = ::gettid();
                try {
                    OutputFile::writeText(second, fresh);
                } catch (const OutputFile::CannotWrite&) {
                }
            });
            // On once the second write-over is under way or waits for the end; under way, once it
            // is done, so that what it does is seen.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < giveUp && !secondReserved && !(secondThread && waitsForTheEnd(secondThread)))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (secondReserved) other.join();
            else other.detach();
        }
        return ::pwrite(fd, bytes, count, offset);
    }
    static int reserve(int fd, off_t length) {
        if (::gettid() == secondThread) secondReserved = true;
        return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length);
    }
};

}  // namespace

// Once an ending signal waits for a write-over, no other write-over begins: one that would begin
// on another thread meanwhile leaves its file as it was and its staged copy goes, and the process
// ends as soon as the first is done rather than once every later one is.
TEST_F(OutputFileTest, AWaitingSignalIsHeldUpByNoWriteOverBegunAfterIt) {
    const std::string old = noise(200000, 1), fresh = noise(300000, 2);
    const std::string first = write("first.bin", old), second = write("second.bin", old);
    ASSERT_EQ(::link(first.c_str(), path("first-link.bin").c_str()), 0);
    ASSERT_EQ(::link(second.c_str(), path("second-link.bin").c_str()), 0);
    const int status = inChild([&] {
        asAProgramStarts(SIGTERM);
        Overlap::first = inodeOf(first);
        Overlap::second = second;
        Overlap::fresh = fresh;
        const SwappedSeam writeAt(&OutputFiles::detail::Seams::writeAt, &Overlap::writeAt);
        const SwappedSeam reserve(&OutputFiles::detail::Seams::reserve, &Overlap::reserve);
        OutputFile::writeText(first, fresh);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(read("first.bin") == fresh) << "the first write-over was not finished";
    EXPECT_TRUE(read("second.bin") == old) << "a write-over begun after the signal went on";
    EXPECT_EQ(files(), (std::vector<std::string>{"first-link.bin", "first.bin", "second-link.bin", "second.bin"}));
}
