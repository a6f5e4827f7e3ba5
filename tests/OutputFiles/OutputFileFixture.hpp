#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "OutputFiles/detail/Seams.hpp"
#include "Runtime/FileDescriptor.hpp"
#include "TestSupport/MountNamespace.hpp"
#include "TestSupport/ScratchDirectory.hpp"

namespace OutputFilesTests {

using TestSupport::contentsOf;
using TestSupport::namesIn;

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

inline bool root() { return ::geteuid() == 0; }

// This process as the unprivileged user "nobody", with none of root's groups.
inline bool becomeNobody() {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(nogroup, nogroup, nogroup) == 0 && ::setresuid(nobody, nobody, nobody) == 0;
}

// Whether a sanitizer's runtime is in this build: it reads /proc itself (as it takes a signal).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
constexpr bool sanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool sanitized = false;
#endif

// Runs `body` in a child process and returns its wait status.
template <class Body>
int inChild(Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

using TestSupport::ownMountNamespace;

// Whether this test may mount and unmount in a namespace of its own (as root, where the system
// lets it).
inline bool mayMount() {
    const int status = inChild([] { ::_exit(ownMountNamespace() ? 0 : 1); });
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs `body` in a child process, as "nobody" when `unprivileged` and the test runs as root (with
// no supplementary group, so root's groups do not come along; any other user is unprivileged
// already), with TMPDIR at `temporaries`; what it threw, or "". `first`, where given, runs before,
// as the test's own user, and fails the child where it returns false.
inline std::string inChildAs(bool unprivileged, const std::string& temporaries, const std::function<void()>& body,
                             const std::function<bool()>& first = {}) {
    int pipe[2];
    if (::pipe(pipe) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        std::string message;
        if (first && !first()) message = std::string("could not prepare: ") + std::strerror(errno);
        else if (unprivileged && root() && !becomeNobody())
            message = "could not become nobody";
        ::setenv("TMPDIR", temporaries.c_str(), 1);
        if (message.empty()) {
            try {
                body();
            } catch (const std::exception& e) {
                message = e.what();
            }
        }
        (void)!::write(pipe[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) message.append(buffer, std::size_t(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? message : "the child ended with status " + std::to_string(status);
}

// Writes `text` through `fd`, as a fill does; throws where it cannot.
inline void put(int fd, std::string_view text) {
    if (const int error = Runtime::writeAll(fd, text.data(), text.size())) throw std::runtime_error(std::strerror(error));
}

// Where the descriptor a fill gets leads: the staged file's path, as the test sees it.
inline std::string pathOf(int fd) { return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).string(); }

enum class Kind { missing, regular, link, fifo, device, directory, socket };

inline Kind kindOf(const std::string& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) return Kind::missing;
    if (S_ISLNK(info.st_mode)) return Kind::link;
    if (S_ISFIFO(info.st_mode)) return Kind::fifo;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return Kind::device;
    if (S_ISDIR(info.st_mode)) return Kind::directory;
    if (S_ISSOCK(info.st_mode)) return Kind::socket;
    return Kind::regular;
}

inline mode_t modeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

struct Identity {
    uid_t uid;
    gid_t gid;
};

inline Identity identityOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return {info.st_uid, info.st_gid};
}

inline ino_t inodeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

// `size` bytes that differ from seed to seed.
inline std::string noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text(size, '\0');
    for (char& c : text) c = char(random());
    return text;
}

// The writer's temporary files in `folder`.
inline std::vector<std::string> partialsIn(const std::string& folder) {
    std::vector<std::string> names = namesIn(folder);
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return n.find(".partial-") == std::string::npos; }),
                names.end());
    return names;
}

// What `name` in `folder` holds, and its mode: through the folder, for a path longer than a
// path may be.
inline std::string contentsIn(const std::string& folder, const std::string& name, mode_t* mode = nullptr) {
    const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_CLOEXEC);
    ::close(dir);
    std::string text;
    if (fd < 0) return text;
    struct stat info {};
    ::fstat(fd, &info);
    if (mode) *mode = info.st_mode & 07777;
    char buffer[1 << 16];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    ::close(fd);
    return text;
}

// Removes what `folder` holds, through the folder, then the tree from `top` down.
inline void removeTree(const std::string& top, const std::string& folder) {
    if (kindOf(folder) == Kind::directory) {
        const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        for (const std::string& name : namesIn(folder)) ::unlinkat(dir, name.c_str(), 0);
        ::close(dir);
    }
    std::filesystem::remove_all(top);
}

// Folders under `top` deep enough that `top/.../out.bin` is `length` bytes long.
inline std::string deepFolder(const std::string& top, std::size_t length) {
    std::string folder = top;
    const std::size_t leaf = std::string("/out.bin").size();
    for (std::size_t left; (left = length - leaf - folder.size()) > 0;) {
        // A slash and a name of one to 200 bytes each time, none left over.
        const std::size_t name = left > 402 ? 200 : left > 201 ? left / 2 : left - 1;
        folder += "/" + std::string(name, 'd');
    }
    return folder;
}

struct EndingSignal {
    int number;
    std::string name;
};

inline void PrintTo(const EndingSignal& s, std::ostream* out) { *out << s.name; }

// Every signal whose default action ends the process and that a handler can catch.
inline std::vector<EndingSignal> endingSignals() {
    return {{SIGHUP, "Hup"},       {SIGINT, "Int"},     {SIGQUIT, "Quit"},     {SIGILL, "Ill"},         {SIGTRAP, "Trap"},
            {SIGABRT, "Abrt"},     {SIGBUS, "Bus"},     {SIGFPE, "Fpe"},       {SIGUSR1, "Usr1"},       {SIGSEGV, "Segv"},
            {SIGUSR2, "Usr2"},     {SIGPIPE, "Pipe"},   {SIGALRM, "Alrm"},     {SIGTERM, "Term"},       {SIGXCPU, "Xcpu"},
            {SIGXFSZ, "Xfsz"},     {SIGVTALRM, "Vtalrm"}, {SIGPROF, "Prof"},   {SIGIO, "Io"},           {SIGSYS, "Sys"},
            {SIGPWR, "Pwr"},       {SIGSTKFLT, "Stkflt"}, {SIGRTMIN, "Rtmin"}, {SIGRTMIN + 1, "Rtmin1"}, {SIGRTMAX, "Rtmax"}};
}

// As a program starts, whatever the test's runner ignores, and without a core file.
inline void asAProgramStarts(int signal) {
    ::signal(signal, SIG_DFL);
    struct rlimit noCore {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
}

// Whether a sanitizer handles the signal itself (a fault is its to report).
inline bool aSanitizerHandles(int signal) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return (now.sa_flags & SA_SIGINFO) || (now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN);
}

// One of the writer's seams swapped for `replacement` while this lives, and put back however the
// test ends.
template <class Function>
class SwappedSeam {
public:
    SwappedSeam(Function OutputFiles::detail::Seams::*member, Function replacement)
        : member_(member), before_(OutputFiles::detail::seams.*member) {
        OutputFiles::detail::seams.*member = replacement;
    }
    ~SwappedSeam() { OutputFiles::detail::seams.*member_ = before_; }
    SwappedSeam(const SwappedSeam&) = delete;
    SwappedSeam& operator=(const SwappedSeam&) = delete;

private:
    Function OutputFiles::detail::Seams::*member_;
    Function before_;
};

class OutputFileTest : public TestSupport::ScratchDirectoryTest {
protected:
    // The scratch folder open to "nobody", with a folder for temporary files anyone may use.
    std::string openToEveryone() {
        std::filesystem::permissions(dir_, std::filesystem::perms(0755));
        const std::string temporaries = path("tmp");
        std::filesystem::create_directory(temporaries);
        std::filesystem::permissions(temporaries, std::filesystem::perms(01777));
        return temporaries;
    }
};

}  // namespace OutputFilesTests
