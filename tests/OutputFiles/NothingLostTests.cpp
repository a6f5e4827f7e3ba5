#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "OutputFileFixture.hpp"
#include "OutputFiles/OutputFile.hpp"
#include "OutputFiles/Seams.hpp"

using namespace OutputFilesTests;
using OutputFiles::OutputFile;
using OutputFiles::detail::Seams;

namespace {

// The moments a write passes through, in order.
enum class Moment { staging, stagedFlush, firstWrite, middleWrite, lastWrite, finalCut, flush };

struct Stage {
    const char* name;
    bool writtenOver;  // the file has a second hard link; else it is replaced by a rename
    Moment moment;
};

const Stage stages[] = {
    {"writing over, while staging", true, Moment::staging},
    {"writing over, at the staged copy's flush", true, Moment::stagedFlush},
    {"writing over, at the first write", true, Moment::firstWrite},
    {"writing over, at a middle write", true, Moment::middleWrite},
    {"writing over, at the last write", true, Moment::lastWrite},
    {"writing over, at the final cut", true, Moment::finalCut},
    {"writing over, at the flush", true, Moment::flush},
    {"replacing, while staging", false, Moment::staging},
    {"replacing, at the flush", false, Moment::stagedFlush},
};

// An address nothing is mapped at (not null, which a sanitizer would report before the fault).
volatile int* volatile nowhere = reinterpret_cast<int*>(16);

// What happens at the moment: signals another process sends, one after the other, or a fault of
// the writing thread, which `cause` makes; then the operation failing with `error`, where given.
struct Happening {
    std::string name;
    std::vector<int> sent;
    int fault = 0;
    void (*cause)() = nullptr;
    int error = 0;
};

void PrintTo(const Happening& h, std::ostream* out) { *out << h.name; }

std::vector<Happening> happenings() {
    std::vector<Happening> rows;
    for (const EndingSignal& s : endingSignals()) rows.push_back({s.name + "Sent", {s.number}});
    rows.push_back({"QuitThenTermSent", {SIGQUIT, SIGTERM}});
    rows.push_back({"TermTwiceSent", {SIGTERM, SIGTERM}});
    rows.push_back({"AnIllegalInstruction", {}, SIGILL, [] { __builtin_trap(); }});
#if defined(__x86_64__) || defined(__i386__)
    // Past a breakpoint the program would go on: only ending at once stops the copy there.
    rows.push_back({"ABreakpoint", {}, SIGTRAP, [] { asm volatile("int3"); }});
#endif
    rows.push_back({"ABadAddress", {}, SIGSEGV, [] { *nowhere = 1; }});
    rows.push_back({"ItsOwnAbort", {}, SIGABRT, [] { std::abort(); }});
    rows.push_back({"Eio", {}, 0, nullptr, EIO});
    rows.push_back({"Enospc", {}, 0, nullptr, ENOSPC});
    rows.push_back({"Efbig", {}, 0, nullptr, EFBIG});
    rows.push_back({"TermSentThenEio", {SIGTERM}, 0, nullptr, EIO});
    return rows;
}

// The child's side: the writer's writes, cut and flush, with the case's happening at its moment.
struct Script {
    static inline const Happening* happening = nullptr;
    static inline Moment moment = Moment::staging;
    static inline std::size_t size = 0;  // of the new content
    static inline ino_t destination = 0;
    static inline int asks = -1;         // where the child asks the test for the next signal
    static inline bool happened = false;

    // Makes the happening happen, once; true where the operation is to fail (each time).
    static bool happen() {
        if (!happened) {
            happened = true;
            if (happening->cause) happening->cause();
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

    static ssize_t writeAt(int fd, const void* bytes, size_t count, off_t offset) {
        const std::size_t from = std::size_t(offset), to = from + count, middle = size / 2;
        const bool now = (moment == Moment::firstWrite && from == 0) || (moment == Moment::middleWrite && from <= middle && middle < to) ||
                         (moment == Moment::lastWrite && to == size);
        if (now && happen()) return -1;
        return ::pwrite(fd, bytes, count, offset);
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

enum class Holds { old, fresh, neither };

// What the file holds after the case. Before the file is touched, its old content; one signal
// alone waits for the whole new content; anything else ends or fails the write where it is.
Holds expectedHolds(const Stage& stage, const Happening& h) {
    if (!stage.writtenOver || stage.moment == Moment::staging) return Holds::old;
    if (h.sent.size() == 1 && !h.error) return Holds::fresh;
    if (stage.moment == Moment::stagedFlush || stage.moment == Moment::firstWrite) return Holds::old;
    if (stage.moment == Moment::flush) return Holds::fresh;
    return Holds::neither;
}

std::string signalName(int signal) {
    if (const char* abbreviation = ::sigabbrev_np(signal)) return std::string("SIG") + abbreviation;
    return signal == SIGRTMIN ? "SIGRTMIN" : "SIGRTMIN+" + std::to_string(signal - SIGRTMIN);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace

class WhateverHappens : public OutputFileTest, public testing::WithParamInterface<Happening> {};

// At every moment of a write, whatever happens there, the file holds its old content or the whole
// new one, or else a file it names holds the whole new one (in the error, or in a line on
// standard error where a signal ended the process). Crossed with each moment a write over a file
// with a second hard link and a replacement pass through; the signals come from another process
// while the writer waits at its moment, so that they land exactly there. The content written
// over is shorter than the old one, so that a file not cut at its end holds neither.
TEST_P(WhateverHappens, TheFileHoldsItsOldOrWholeNewContentOrANamedFileHoldsTheNew) {
    const Happening& h = GetParam();
    for (int s : h.sent)
        if (aSanitizerHandles(s)) GTEST_SKIP() << strsignal(s) << ": the sanitizer handles it";
    if (h.fault && aSanitizerHandles(h.fault)) GTEST_SKIP() << strsignal(h.fault) << ": the sanitizer handles it";
    const std::string old = noise(400000, 1), fresh = noise(300000, 2);
    const std::string folder = path("case"), file = folder + "/out.bin", link = folder + "/other.bin", said = path("said.txt");

    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        write("case/out.bin", old);
        if (stage.writtenOver) {
            ASSERT_EQ(::link(file.c_str(), link.c_str()), 0);
        }
        const int saidFd = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(saidFd, 0);
        int asks[2];
        ASSERT_EQ(::pipe(asks), 0);

        const pid_t child = ::fork();
        if (child == 0) {
            ::close(asks[0]);
            ::dup2(saidFd, STDERR_FILENO);
            for (int s : h.sent) asAProgramStarts(s);
            if (h.fault) asAProgramStarts(h.fault);
            Script::happening = &h;
            Script::moment = stage.moment;
            Script::size = fresh.size();
            Script::destination = inodeOf(file);
            Script::asks = asks[1];
            const SwappedSeam writeAt(&Seams::writeAt, &Script::writeAt);
            const SwappedSeam cut(&Seams::cut, &Script::cut);
            const SwappedSeam flush(&Seams::flush, &Script::flush);
            try {
                OutputFile::write(file, [&](const std::string& staging) {
                    const int fd = ::open(staging.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
                    const std::string_view bytes(fresh);
                    bool written = fd >= 0 && writeAll(fd, bytes.substr(0, bytes.size() / 2));
                    if (written && stage.moment == Moment::staging && Script::happen()) written = false;
                    const int error = errno;
                    written = written && writeAll(fd, bytes.substr(bytes.size() / 2));
                    ::close(fd);
                    if (!written) throw OutputFile::CannotWrite("cannot write " + file + ": " + std::strerror(error));
                });
            } catch (const OutputFile::CannotWrite& e) {
                const std::string message = std::string(e.what()) + "\n";
                (void)!::write(STDERR_FILENO, message.data(), message.size());
                ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(saidFd);
        ::close(asks[1]);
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

        const std::string now = contentsOf(file), told = contentsOf(said);
        if (h.sent.empty() && !h.fault) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status << ": " << told;
            EXPECT_EQ(told.rfind("cannot write " + file + ": " + std::strerror(h.error), 0), 0u) << told;
        } else {
            ASSERT_TRUE(WIFSIGNALED(status)) << status << ": " << told;
            EXPECT_EQ(WTERMSIG(status), h.sent.empty() ? h.fault : h.sent.front());
        }
        const std::string marker = "; its new content is in ";
        std::string named;
        if (const std::size_t at = told.find(marker); at != std::string::npos)
            named = told.substr(at + marker.size(), told.find('\n', at) - at - marker.size());
        if (WIFSIGNALED(status) && !told.empty()) {
            EXPECT_EQ(told, "cannot write " + file + ": ended by " + signalName(WTERMSIG(status)) + marker + named + "\n");
        }

        // The rule.
        EXPECT_TRUE(now == old || now == fresh || (!named.empty() && contentsOf(named) == fresh))
            << "the file holds " << now.size() << " bytes, neither content, and no file holding the new one is named";
        if (!named.empty()) {
            EXPECT_TRUE(contentsOf(named) == fresh) << named << " does not hold the new content";
            EXPECT_EQ(modeOf(named) & 077, 0u) << named << " is open to others";
        }
        std::vector<std::string> left = {"out.bin"};
        if (stage.writtenOver) left.push_back("other.bin");
        if (!named.empty() && std::filesystem::path(named).parent_path() == folder) left.push_back(std::filesystem::path(named).filename());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(namesIn(folder), left);
        if (stage.writtenOver) {
            EXPECT_TRUE(contentsOf(link) == now);
        }

        // How far the write got.
        switch (expectedHolds(stage, h)) {
        case Holds::old:
            EXPECT_TRUE(now == old) << "the file holds " << now.size() << " bytes, not its old content";
            break;
        case Holds::fresh:
            EXPECT_TRUE(now == fresh) << "the file holds " << now.size() << " bytes, not the whole new content";
            break;
        case Holds::neither:
            EXPECT_FALSE(now == old || now == fresh) << "the write went on";
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, WhateverHappens, testing::ValuesIn(happenings()),
                         [](const testing::TestParamInfo<Happening>& info) { return info.param.name; });
