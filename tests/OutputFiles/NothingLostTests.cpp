#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "OutputFiles/Seams.hpp"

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

// What standard error is while the writer works.
enum class StandardError { file, fullPipe, closed, devFull, brokenPipe };

// What happens at the moment: signals another process sends, one after the other, or a fault of
// the writing thread, which `cause` makes; the operation failing with `error`, where given (after
// taking part of its bytes, where `short`); the staged file's name swapped for a link to another
// user's private file; a second writer of other content over the same file; another thread
// ending the process at once, as a lost display does. Around it: what standard error is, whether
// another thread writes to it all along, whether the file's path is as long as a path can be.
struct Happening {
    std::string name;
    std::vector<int> sent;
    int fault = 0;
    void (*cause)() = nullptr;
    int error = 0;
    bool shortWrite = false;
    bool swap = false;
    bool secondWriter = false;
    bool endedAtOnce = false;
    StandardError standardError = StandardError::file;
    bool chatter = false;
    bool longPath = false;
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
    rows.push_back({"EioAfterAShortWrite", {}, 0, nullptr, EIO, true});
    rows.push_back({"TermSentThenEio", {SIGTERM}, 0, nullptr, EIO});
    const std::pair<StandardError, const char*> broken[] = {{StandardError::fullPipe, "AFullPipe"},
                                                            {StandardError::closed, "Closed"},
                                                            {StandardError::devFull, "DevFull"},
                                                            {StandardError::brokenPipe, "ABrokenPipe"}};
    for (const auto& [kind, name] : broken) {
        Happening twice{std::string("TermThenIntSentWithStandardError") + name, {SIGTERM, SIGINT}};
        twice.standardError = kind;
        rows.push_back(twice);
        Happening failing{std::string("TermSentThenEioWithStandardError") + name, {SIGTERM}, 0, nullptr, EIO};
        failing.standardError = kind;
        rows.push_back(failing);
    }
    Happening swap{"TheStagedNameSwappedForALink", {}};
    swap.swap = true;
    rows.push_back(swap);
    Happening second{"ASecondWriter", {}};
    second.secondWriter = true;
    rows.push_back(second);
    Happening lost{"AnotherThreadEndsItAtOnce", {}};
    lost.endedAtOnce = true;
    rows.push_back(lost);
    Happening chatter{"TermThenIntSentWhileAnotherThreadWritesToStandardError", {SIGTERM, SIGINT}};
    chatter.chatter = true;
    rows.push_back(chatter);
    Happening longPath{"TermSentToAPathAsLongAsAPathCanBe", {SIGTERM}};
    longPath.longPath = true;
    rows.push_back(longPath);
    Happening longPathFailing{"EioAtAPathAsLongAsAPathCanBe", {}, 0, nullptr, EIO};
    longPathFailing.longPath = true;
    rows.push_back(longPathFailing);
    return rows;
}

constexpr std::string_view chatterLine = "another thread's line\n", lostLine = "a program: its display is lost\n";

// Which inode `/proc/locks` shows a writer waiting for.
bool aWriterWaitsForALockOn(ino_t inode) {
    std::istringstream locks(contentsOf("/proc/locks"));
    const std::string on = ":" + std::to_string(inode) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("->") != std::string::npos && line.find(on) != std::string::npos) return true;
    return false;
}

// The child's side: the writer's writes, cut and flush, with the case's happening at its moment.
struct Script {
    static inline const Happening* happening = nullptr;
    static inline Moment moment = Moment::staging;
    static inline std::size_t size = 0;  // of the new content
    static inline ino_t destination = 0;
    static inline int asks = -1;  // where the child asks the test for the next signal
    static inline bool happened = false;
    static inline std::string staged, secret;  // the staged file's path; another's private file
    static inline pid_t second = 0;            // the second writer, waiting for a byte on `go`
    static inline int go = -1, secondStatus = -1;
    static inline std::size_t* reached = nullptr;  // how far the bytes written over reach, seen by the test too

    // Makes the happening happen, once; true where the operation is to fail (each time).
    static bool happen() {
        if (!happened) {
            happened = true;
            if (happening->cause) happening->cause();
            if (happening->swap) {
                ::unlink(staged.c_str());
                (void)!::symlink(secret.c_str(), staged.c_str());
            }
            if (happening->secondWriter) startTheSecondWriter();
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
        (void)!::write(go, "g", 1);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < giveUp) {
            if (::waitpid(second, &secondStatus, WNOHANG) == second) {
                second = 0;
                return;
            }
            if (aWriterWaitsForALockOn(destination)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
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

enum class Holds { old, fresh, written, either, neither };

bool before(Moment a, Moment b) { return int(a) < int(b); }

// What the file holds after the case. Before the file is touched, its old content; one signal
// alone waits for the whole new content; a staged name swapped before it is used is refused,
// after, it is harmless; of two writers, one writer's whole content; a write that fails part way
// leaves exactly the bytes written; anything else ends the write where it is.
Holds expectedHolds(const Stage& stage, const Happening& h) {
    if (h.secondWriter) return Holds::either;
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

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// Pipes the test holds for the child's standard error.
struct ErrorPipe {
    int ends[2] = {-1, -1};
    void close() {
        for (int& fd : ends)
            if (fd >= 0) ::close(fd), fd = -1;
    }
};

}  // namespace

class WhateverHappens : public OutputFileTest, public testing::WithParamInterface<Happening> {};

// At every moment of a write, whatever happens there, the file holds its old content or the whole
// new one, or else a file it names holds the whole new one (in the error, or in a line on
// standard error where the process was ended), or, where standard error could not take the line,
// a file beside it does. Crossed with each moment a write over a file with a second hard link and
// a replacement pass through; the signals come from another process while the writer waits at
// its moment, so that they land exactly there. The content written over is shorter than the old
// one, so that a file not cut at its end holds neither.
TEST_P(WhateverHappens, TheFileHoldsItsOldOrWholeNewContentOrANamedFileHoldsTheNew) {
    const Happening& h = GetParam();
    for (int s : h.sent)
        if (aSanitizerHandles(s)) GTEST_SKIP() << strsignal(s) << ": the sanitizer handles it";
    if (h.fault && aSanitizerHandles(h.fault)) GTEST_SKIP() << strsignal(h.fault) << ": the sanitizer handles it";
    const std::string old = noise(400000, 1), fresh = noise(300000, 2), other = noise(350000, 3);
    // Shared with the child, which writes into it.
    void* shared = ::mmap(nullptr, sizeof(std::size_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Script::reached = static_cast<std::size_t*>(shared);
    const std::string top = path("case"), folder = h.longPath ? deepFolder(top, 4090) : top, file = folder + "/out.bin",
                      link = top + "-other.bin", said = path("said.txt"), secret = path("secret.txt");
    if (h.longPath) {
        ASSERT_EQ(file.size(), 4090u);
    }
    if (h.swap) {
        write("secret.txt", "secret");
        ::chmod(secret.c_str(), 0600);
    }
    const Identity secretOwner = identityOf(secret);

    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        removeTree(top, folder);
        std::filesystem::remove(link);
        *Script::reached = 0;
        std::filesystem::create_directories(folder);
        write(file.substr(dir_.string().size() + 1), old);
        if (stage.writtenOver) {
            ASSERT_EQ(::link(file.c_str(), link.c_str()), 0);
        }
        if (h.swap && root()) {
            // Another user's file in that user's folder, written by root.
            ::chown(folder.c_str(), nobody, nogroup);
            ::chown(file.c_str(), nobody, nogroup);
        }
        const int saidFd = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(saidFd, 0);
        int asks[2];
        ASSERT_EQ(::pipe(asks), 0);
        ErrorPipe errorPipe;
        if (h.standardError == StandardError::fullPipe || h.standardError == StandardError::brokenPipe) {
            ASSERT_EQ(::pipe2(errorPipe.ends, O_CLOEXEC), 0);
            if (h.standardError == StandardError::brokenPipe) {
                ::close(errorPipe.ends[0]);
                errorPipe.ends[0] = -1;
            } else {
                // Full, and nobody reads it until the child has ended.
                ::fcntl(errorPipe.ends[1], F_SETFL, O_NONBLOCK);
                while (::write(errorPipe.ends[1], chatterLine.data(), 1) == 1) {
                }
                ::fcntl(errorPipe.ends[1], F_SETFL, 0);
            }
        }

        const pid_t child = ::fork();
        if (child == 0) {
            ::close(asks[0]);
            switch (h.standardError) {
            case StandardError::file: ::dup2(saidFd, STDERR_FILENO); break;
            case StandardError::fullPipe:
            case StandardError::brokenPipe: ::dup2(errorPipe.ends[1], STDERR_FILENO); break;
            case StandardError::closed: ::close(STDERR_FILENO); break;
            case StandardError::devFull: {
                const int full = ::open("/dev/full", O_WRONLY);
                ::dup2(full, STDERR_FILENO);
                break;
            }
            }
            for (int s : h.sent) asAProgramStarts(s);
            if (h.fault) asAProgramStarts(h.fault);
            asAProgramStarts(SIGPIPE);
            if (h.secondWriter) {
                int go[2];
                (void)!::pipe(go);
                Script::second = ::fork();
                if (Script::second == 0) {
                    ::close(asks[1]);
                    char byte;
                    if (::read(go[0], &byte, 1) != 1) ::_exit(0);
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
            Script::secret = secret;
            const SwappedSeam writeAt(&Seams::writeAt, &Script::writeAt);
            const SwappedSeam cut(&Seams::cut, &Script::cut);
            const SwappedSeam flush(&Seams::flush, &Script::flush);
            int status = 0;
            try {
                OutputFile::write(file, [&](const std::string& staging) {
                    if (h.swap) Script::staged = std::filesystem::canonical(staging);
                    const auto fail = [&] { throw OutputFile::CannotWrite("cannot write " + file + ": " + std::strerror(errno)); };
                    if (stage.moment == Moment::created && Script::happen()) fail();
                    const int fd = ::open(staging.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
                    const std::string_view bytes(fresh);
                    bool written = fd >= 0 && writeAll(fd, bytes.substr(0, bytes.size() / 2));
                    if (written && stage.moment == Moment::staging && Script::happen()) written = false;
                    const int error = errno;
                    written = written && writeAll(fd, bytes.substr(bytes.size() / 2));
                    ::close(fd);
                    errno = error;
                    if (!written) fail();
                });
            } catch (const OutputFile::CannotWrite& e) {
                const std::string message = std::string(e.what()) + "\n";
                (void)!::write(saidFd, message.data(), message.size());
                status = 3;
            }
            if (h.secondWriter) {
                ::close(Script::go);
                if (Script::second) ::waitpid(Script::second, &Script::secondStatus, 0);
                if (!WIFEXITED(Script::secondStatus) || (WEXITSTATUS(Script::secondStatus) != 0 && WEXITSTATUS(Script::secondStatus) != 3))
                    status = 4;
            }
            ::_exit(status);
        }
        ::close(saidFd);
        ::close(asks[1]);
        if (errorPipe.ends[1] >= 0) ::close(errorPipe.ends[1]), errorPipe.ends[1] = -1;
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
        errorPipe.close();

        const std::string now = contentsOf(file);
        std::string told = contentsOf(said);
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
        const std::string marker = "; its new content is in ";
        std::string named;
        if (const std::size_t at = told.find(marker); at != std::string::npos)
            named = told.substr(at + marker.size(), told.find('\n', at) - at - marker.size());
        const std::string namedName = std::filesystem::path(named).filename();
        if (!ended && WEXITSTATUS(status) == 3) {
            // Refused or failed, and told so.
            const std::string reason = h.swap           ? "its new content's staged copy "
                                       : h.secondWriter ? "it was replaced while being written\n"
                                                        : std::strerror(h.error);
            EXPECT_EQ(told.rfind("cannot write " + file + ": " + reason, 0), 0u) << told;
            if (h.swap) {
                EXPECT_NE(told.find(" was replaced while being written\n"), std::string::npos) << told;
            }
        } else if (!ended) {
            EXPECT_TRUE(h.swap || h.secondWriter) << "written, though it failed: " << told;
            EXPECT_EQ(told, "");
        } else {
            // Ended: the line that ended it, then the notice where a staged copy was kept, each whole.
            std::string expected = h.endedAtOnce ? std::string(lostLine) : "";
            const std::string cause = h.endedAtOnce ? "a lost display" : signalName(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            if (!named.empty()) expected += "cannot write " + file + ": ended by " + cause + marker + named + "\n";
            if (h.standardError == StandardError::file) {
                EXPECT_EQ(told, expected);
            } else {
                EXPECT_EQ(told, "") << "standard error could not take it";
            }
        }

        // A staged copy left without a name lies beside the file, where standard error could not
        // take the notice.
        std::vector<std::string> partials = partialsIn(folder);
        std::string kept = namedName;
        if (kept.empty() && partials.size() == 1 && h.standardError != StandardError::file && kindOf(folder + "/" + partials[0]) != Kind::link)
            kept = partials[0];

        // The rule.
        mode_t keptMode = 0;
        const std::string keptContent = kept.empty() ? "" : contentsIn(folder, kept, &keptMode);
        const bool whole = now == old || now == fresh || (h.secondWriter && now == other);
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
            EXPECT_TRUE(contentsOf(link) == now);
        }
        if (h.swap) {
            // The other user's file is as it was: nothing read from it, written to it, or given away.
            EXPECT_EQ(contentsOf(secret), "secret");
            EXPECT_EQ(modeOf(secret), 0600u);
            EXPECT_EQ(identityOf(secret).uid, secretOwner.uid);
            EXPECT_EQ(kindOf(file), Kind::regular);
        }

        // How far the write got.
        switch (expectedHolds(stage, h)) {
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
