/*
 * Opens and reads bundle files, refusing with an NSError unless what is opened is a regular file
 * no larger than a limit. Every path opens without blocking and then checks the open descriptor
 * with fstat, so what is read is what was checked. `read` and `readIfPresent` go through `take`,
 * which reads at most one byte past the limit. `open` and `openBeneath` hand back the checked
 * descriptor. `openBeneath` asks openat2 to stay beneath the folder; where that fails it falls
 * back to `walkBeneath`, which `walkOnly` also forces.
 */
#include "Foundation/ResourceFile.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "Foundation/NSError.hpp"
#include "Runtime/FileDescriptor.hpp"

namespace Foundation {

namespace {

constexpr long fileReadNoSuchFileError = 260;
constexpr long fileReadTooLargeError = 263;

[[noreturn]] void refuse(long code, const std::string& path, const std::string& why) {
    throw NSError(NSCocoaErrorDomain, code, "The file \"" + path + "\" " + why);
}

[[noreturn]] void unreadable(const std::string& path, const std::string& why) {
    refuse(fileReadNoSuchFileError, path, "could not be read: " + why + ".");
}

[[noreturn]] void tooLarge(const std::string& path, std::string_view kind, std::uint64_t size, std::size_t limit) {
    refuse(fileReadTooLargeError, path,
           "is too large to be " + std::string(kind) + " (" + std::to_string(size) + " bytes; at most " + std::to_string(limit) + ").");
}

std::string whatIsThere(mode_t mode) {
    if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
    if (S_ISDIR(mode)) return "it is a folder, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
    if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
    return "it is not a regular file";
}

// Opened without waiting for a writer, so a FIFO is looked at rather than waited on; closed
// with the scope.
struct Opened {
    Runtime::FileDescriptor fd;
    std::uint64_t size = 0;
};

constexpr int openFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// Checks what `file.fd` (none, with errno, when opening failed) holds. False when nothing is at
// `path` and `mayBeAbsent`.
bool check(Opened& file, const std::string& path, std::string_view kind, std::size_t limit, bool mayBeAbsent) {
    if (!file.fd) {
        const int why = errno;
        // ENOTDIR also counts as absent: a path that runs through a regular file names nothing.
        if (mayBeAbsent && (why == ENOENT || why == ENOTDIR)) return false;
        unreadable(path, why == ENOENT ? "there is no such file" : std::strerror(why));
    }
    struct stat info;
    if (::fstat(file.fd.get(), &info) != 0) unreadable(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) unreadable(path, whatIsThere(info.st_mode));
    file.size = std::uint64_t(info.st_size);
    if (file.size > limit) tooLarge(path, kind, file.size, limit);
    return true;
}

bool openChecked(Opened& file, const std::string& path, std::string_view kind, std::size_t limit, bool mayBeAbsent) {
    file.fd.reset(::open(path.c_str(), openFlags));
    return check(file, path, kind, limit, mayBeAbsent);
}

std::atomic<bool> walkOnly{false};

// `name` inside `folder` by a walk that follows no link; EXDEV where a part is "..", or a
// link, which might lead out.
int walkBeneath(int folder, const std::string& name) {
    std::vector<std::string> parts;
    // Empty parts and "." are dropped: "a//./b/" gives the parts a and b.
    for (std::size_t from = 0; from <= name.size();) {
        const std::size_t to = std::min(name.find('/', from), name.size());
        if (to > from && name.compare(from, to - from, ".") != 0) parts.push_back(name.substr(from, to - from));
        from = to + 1;
    }
    const auto leadsOut = [] {
        errno = EXDEV;
        return -1;
    };
    // A name with no parts opens the folder itself, which `check` then refuses as a folder.
    if (parts.empty()) return ::openat(folder, ".", openFlags);
    int at = folder;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == "..") {
            // The caller's own `folder` is never closed here; each descriptor opened along the way
            // is.
            if (at != folder) ::close(at);
            return leadsOut();
        }
        const bool last = i + 1 == parts.size();
        // Folders along the way are opened as O_PATH handles and the last part as a file, all
        // without following a link.
        const int next = ::openat(at, parts[i].c_str(), last ? openFlags | O_NOFOLLOW : O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // errno is saved before fstatat can change it. A part that turns out to be a link gives
        // EXDEV, whatever error the open reported.
        const int why = errno;
        struct stat info {};
        const bool link = next < 0 && ::fstatat(at, parts[i].c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
        if (at != folder) ::close(at);
        if (link) return leadsOut();
        errno = why;
        if (next < 0 || last) return next;
        at = next;
    }
    return -1;
}

std::optional<Data> take(const std::string& path, std::string_view kind, std::size_t limit, bool mayBeAbsent) {
    Opened file;
    if (!openChecked(file, path, kind, limit, mayBeAbsent)) return std::nullopt;
    // One byte past the limit tells a file that grew meanwhile.
    const std::size_t most = limit < std::numeric_limits<std::size_t>::max() ? limit + 1 : limit;
    Data data(std::size_t(file.size));
    std::size_t filled = 0;
    for (;;) {
        // The buffer starts at the size fstat gave. When full, it doubles, to at least 4096 bytes
        // and at most `most`, so a file that reported size 0 is still read.
        if (filled == data.size()) {
            if (data.size() >= most) break;
            data.resize(std::min(most, std::max<std::size_t>(data.size() * 2, 4096)));
        }
        const ssize_t n = ::read(file.fd.get(), data.data() + filled, data.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) unreadable(path, std::strerror(errno));
        if (n == 0) break;
        filled += std::size_t(n);
    }
    // Reading past `limit` means the file grew after the size check.
    if (filled > limit)
        refuse(fileReadTooLargeError, path,
               "is too large to be " + std::string(kind) + " (it grew past " + std::to_string(limit) + " bytes as it was read).");
    data.resize(filled);
    return data;
}

}  // namespace

Data ResourceFile::read(const std::string& path, std::string_view kind, std::size_t limit) {
    // With `mayBeAbsent` false, `take` either returns data or throws.
    return *take(path, kind, limit, false);
}

std::optional<Data> ResourceFile::readIfPresent(const std::string& path, std::string_view kind, std::size_t limit) {
    return take(path, kind, limit, true);
}

int ResourceFile::open(const std::string& path, std::string_view kind, std::size_t limit) {
    Opened file;
    openChecked(file, path, kind, limit, false);
    // Without `mayBeAbsent`, `openChecked` returns true or throws. `release` hands the descriptor
    // to the caller.
    return file.fd.release();
}

std::optional<int> ResourceFile::openBeneath(int folder, const std::string& name, const std::string& path, std::string_view kind,
                                             std::size_t limit) {
    Opened file;
    if (!walkOnly) {
        open_how how{};
        how.flags = openFlags;
        // RESOLVE_NO_MAGICLINKS also refuses links such as the ones /proc shows.
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        file.fd.reset(int(::syscall(SYS_openat2, folder, name.c_str(), &how, sizeof how)));
    }
    // No openat2 here (an older system, or a filter that refuses it).
    if (walkOnly || (!file.fd && (errno == ENOSYS || errno == EPERM))) file.fd.reset(walkBeneath(folder, name));
    // EXDEV and ELOOP both mean the name would lead outside, so it is absent. Any other failure
    // reaches `check`, which throws.
    if (!file.fd && (errno == EXDEV || errno == ELOOP)) return std::nullopt;
    check(file, path, kind, limit, false);
    return file.fd.release();
}

// The switch holds for the whole process and every later `openBeneath` call.
void ResourceFile::walkBeneathForTesting(bool walk) { walkOnly = walk; }

}  // namespace Foundation
