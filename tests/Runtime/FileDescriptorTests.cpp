/*
 * Runtime::FileDescriptor and Runtime::writeAll are tested here against real pipes and /dev/null.
 * The first test moves one owned read end through three holders: the end stays open after both
 * moves and is closed when the scope ends, while release() hands the number back without closing
 * it. The second test shrinks a pipe so that a megabyte goes out in partial writes while a second
 * thread drains it. It then checks the error numbers writeAll returns for a pipe with no reader,
 * with SIGPIPE ignored, and for an invalid descriptor.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "Runtime/FileDescriptor.hpp"

namespace {

// F_GETFD fails with -1 on a number that names no open descriptor, so this tells open from closed
// without reading or writing the file.
bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(FileDescriptor, ClosesWhatItHoldsOnceWhereverItWasMovedTo) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[1]);
    {
        Runtime::FileDescriptor first(ends[0]);
        Runtime::FileDescriptor second = std::move(first);
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), ends[0]);
        Runtime::FileDescriptor third;
        third = std::move(second);
        EXPECT_TRUE(isOpen(ends[0]));
    }
    EXPECT_FALSE(isOpen(ends[0]));

    Runtime::FileDescriptor released(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const int fd = released.release();
    EXPECT_TRUE(isOpen(fd));
    // A temporary takes the released number back, and its reset() closes it at once.
    Runtime::FileDescriptor(fd).reset();
    EXPECT_FALSE(isOpen(fd));
}

// A pipe takes a line in pieces when a reader drains it slowly: every byte arrives, in order.
TEST(WriteAll, WritesEveryByteThroughPartialWritesAndSaysWhatStoppedIt) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    Runtime::FileDescriptor in(ends[0]), out(ends[1]);
    ::fcntl(out.get(), F_SETPIPE_SZ, 4096);
    // Repeating letters make any lost, doubled or reordered byte show in the comparison below.
    std::string sent(1 << 20, '\0');
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = char('a' + i % 26);
    std::string received;
    std::thread reader([&] {
        char buffer[3000];
        for (ssize_t n; (n = ::read(in.get(), buffer, sizeof buffer)) > 0;) received.append(buffer, std::size_t(n));
    });
    EXPECT_EQ(Runtime::writeAll(out.get(), sent.data(), sent.size()), 0);
    // Closing the write end lets the reader's read() return 0 so its loop ends; without it, join()
    // would wait forever.
    out.reset();
    reader.join();
    EXPECT_EQ(received, sent);

    // Nobody reads any more: the error, not a signal.
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    Runtime::FileDescriptor broken(ends[1]);
    // The previous SIGPIPE action is saved so it can be put back once the broken pipe has been
    // tried.
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);
    EXPECT_EQ(Runtime::writeAll(broken.get(), "x", 1), EPIPE);
    ::sigaction(SIGPIPE, &before, nullptr);
    EXPECT_EQ(Runtime::writeAll(-1, "x", 1), EBADF);
}

}  // namespace
