#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// Runs `work`, which may open the FIFOs `fifos`, on a thread of its own; true when it came back
// within `seconds` by itself. Work still waiting then on one of them - a reader for a writer, or
// a writer for a reader - is let go: each FIFO is opened for reading and writing a while, and
// the writer's broken pipe ignored meanwhile, so that waiting fails the test instead of
// hanging it.
template <class F>
bool returnsWithoutAWriter(const std::vector<std::string>& fifos, F&& work, double seconds = 10) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool byItself = done;
    if (!byItself) {
        struct sigaction ignore {}, before {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &before);
        while (!done) {
            std::vector<int> opened;
            for (const std::string& fifo : fifos)
                if (struct stat s {}; ::stat(fifo.c_str(), &s) == 0 && S_ISFIFO(s.st_mode))
                    opened.push_back(::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            for (const int fd : opened)
                if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::sigaction(SIGPIPE, &before, nullptr);
    }
    worker.join();
    return byItself;
}

}  // namespace TestSupport
