#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "OutputFileFixture.hpp"
#include "OutputFiles/OutputFile.hpp"

using namespace OutputFilesTests;
using OutputFiles::OutputFile;

namespace {

struct EndingSignal {
    int number;
    std::string name;
};

void PrintTo(const EndingSignal& s, std::ostream* out) { *out << s.name; }

// Every signal whose default action ends the process and that a handler can catch.
std::vector<EndingSignal> endingSignals() {
    return {{SIGHUP, "Hup"},       {SIGINT, "Int"},     {SIGQUIT, "Quit"},     {SIGILL, "Ill"},         {SIGTRAP, "Trap"},
            {SIGABRT, "Abrt"},     {SIGBUS, "Bus"},     {SIGFPE, "Fpe"},       {SIGUSR1, "Usr1"},       {SIGSEGV, "Segv"},
            {SIGUSR2, "Usr2"},     {SIGPIPE, "Pipe"},   {SIGALRM, "Alrm"},     {SIGTERM, "Term"},       {SIGXCPU, "Xcpu"},
            {SIGXFSZ, "Xfsz"},     {SIGVTALRM, "Vtalrm"}, {SIGPROF, "Prof"},   {SIGIO, "Io"},           {SIGSYS, "Sys"},
            {SIGPWR, "Pwr"},       {SIGSTKFLT, "Stkflt"}, {SIGRTMIN, "Rtmin"}, {SIGRTMIN + 1, "Rtmin1"}, {SIGRTMAX, "Rtmax"}};
}

// As a program starts, whatever the test's runner ignores, and without a core file.
void asAProgramStarts(int signal) {
    ::signal(signal, SIG_DFL);
    struct rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
}

}  // namespace

class AnEndingSignal : public OutputFileTest, public testing::WithParamInterface<EndingSignal> {};

// A signal that ends the process in the middle of a write removes the temporary file; the
// destination keeps what it held. Not where a sanitizer handles the signal itself (a fault is its
// to report).
TEST_P(AnEndingSignal, DuringTheWriteLeavesNothingPartial) {
    const int signal = GetParam().number;
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    if ((now.sa_flags & SA_SIGINFO) || (now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN))
        GTEST_SKIP() << strsignal(signal) << ": the sanitizer handles it";
    write("out.mid", "precious");
    const int status = inChild([&] {
        asAProgramStarts(signal);
        OutputFile::write(path("out.mid"), [&](const std::string& temporary) {
            std::ofstream(temporary) << "half a file";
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

// A program that handles the signal itself keeps its handler, which is called; the write ends
// as it would have, and the program's disposition is back afterwards.
TEST_F(OutputFileTest, TheProgramsOwnSignalHandlingIsKept) {
    static volatile sig_atomic_t seen = 0;
    const int status = inChild([&] {
        ::signal(SIGTERM, [](int) { seen = 1; });
        OutputFile::write(path("out.txt"), [&](const std::string& temporary) {
            std::ofstream(temporary) << "whole";
            ::raise(SIGTERM);
        });
        struct sigaction now {};
        ::sigaction(SIGTERM, nullptr, &now);
        const bool restored = now.sa_handler != SIG_DFL && !(now.sa_flags & SA_SIGINFO);
        ::_exit(seen && restored ? 7 : 8);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(read("out.txt"), "whole");
}

// Past the process's file-size limit the write is an error, reported and cleaned up.
TEST_F(OutputFileTest, AFileSizeLimitIsAWriteError) {
    const int status = inChild([&] {
        struct rlimit limit {1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            OutputFile::writeText(path("big.txt"), std::string(5000, 'x'));
        } catch (const OutputFile::CannotWrite& e) {
            ::_exit(std::string(e.what()) == "cannot write " + path("big.txt") + ": File too large" ? 3 : 4);
        }
        ::_exit(5);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_TRUE(files().empty());
}
