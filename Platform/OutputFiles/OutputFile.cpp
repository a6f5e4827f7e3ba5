#include "OutputFiles/OutputFile.hpp"
#include "OutputFiles/Seams.hpp"
#include "OutputFiles/TemporaryFiles.hpp"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <random>

namespace OutputFiles {

namespace detail {
Seams seams = {
    [](int fd, off_t length) { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length); },
    [](int fd, struct statvfs* info) { return ::fstatvfs(fd, info); },
    [](const char*) {},
    [](int) {},
    [](int fd, const void* bytes, size_t count, off_t offset) { return ::pwrite(fd, bytes, count, offset); },
    [](int fd, off_t length) { return ::ftruncate(fd, length); },
    [](int fd) { return ::fsync(fd); },
};
}  // namespace detail

namespace {

using detail::Temporary;

OutputFile::CannotWrite cannotWrite(const std::string& path, const std::string& reason) {
    return OutputFile::CannotWrite("cannot write " + path + ": " + reason);
}

OutputFile::CannotWrite cannotWrite(const std::string& path, int error) { return cannotWrite(path, std::strerror(error)); }

// The file name `name` cut so that `suffixLength` more bytes still make a legal name, at a
// character boundary of UTF-8 text.
std::string shortenedName(const std::string& name, std::size_t limit, std::size_t suffixLength) {
    if (name.size() + suffixLength <= limit) return name;
    std::size_t keep = limit > suffixLength ? limit - suffixLength : 0;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return name.substr(0, keep);
}

// A new empty file beside `target`, named after it, created with `mode`; nullopt with `error`
// set when the folder takes no new file.
std::optional<Temporary> tryCreateTemporary(const std::string& target, mode_t mode, int& error) {
    const std::size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const long nameMax = ::pathconf(directory.c_str(), _PC_NAME_MAX);
    const std::string suffix = ".partial-";
    constexpr std::size_t randomLength = 6;
    const std::string stem = (slash == std::string::npos ? "" : target.substr(0, slash + 1)) +
                             shortenedName(name, nameMax > 0 ? std::size_t(nameMax) : NAME_MAX, suffix.size() + randomLength) + suffix;

    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = stem;
        for (std::size_t i = 0; i < randomLength; ++i) candidate += letters[random() % (sizeof letters - 1)];
        Temporary made;
        const int fd = detail::createRegistered(candidate, mode, made);
        if (fd >= 0) {
            ::close(fd);
            return made;
        }
        if (errno != EEXIST) {
            error = errno;
            return std::nullopt;
        }
    }
    error = EEXIST;
    return std::nullopt;
}

// `shown` names the destination in messages.
Temporary createTemporary(const std::string& target, const std::string& shown, mode_t mode) {
    int error = 0;
    if (auto made = tryCreateTemporary(target, mode, error)) return *made;
    throw cannotWrite(shown, error);
}

// The file `fill` writes before it replaces `target`'s content: beside it, else (its folder
// takes no new file) in the system's folder for temporary files. `beside` says which. Only its
// owner may read it until it is complete, however open the folder.
Temporary createStaging(const std::string& target, const std::string& shown, bool& beside) {
    constexpr mode_t privateMode = 0600;
    int error = 0;
    if (auto made = tryCreateTemporary(target, privateMode, error)) {
        beside = true;
        return *made;
    }
    if (error != EACCES && error != EPERM) throw cannotWrite(shown, error);
    beside = false;
    const char* system = ::getenv("TMPDIR");
    const std::string folder = system && system[0] == '/' ? system : "/tmp";
    const std::size_t slash = target.rfind('/');
    return createTemporary(folder + "/" + (slash == std::string::npos ? target : target.substr(slash + 1)), shown, privateMode);
}

void flushToDisk(const std::string& file, const std::string& shown) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw cannotWrite(shown, errno);
    const int result = detail::seams.flush(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0) throw cannotWrite(shown, error);
}

// The new file takes the place of the old one as the old one was: its permissions, and its
// owner and group where the user may give them (a file root writes stays its owner's). False
// when the owner or group cannot be given: a rename would change them.
bool keepAttributes(const std::string& file, const struct stat& old, const std::string& shown) {
    struct stat now;
    if (::stat(file.c_str(), &now) != 0) throw cannotWrite(shown, errno);
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::chown(file.c_str(), old.st_uid, old.st_gid) != 0)
        return false;
    if (::chmod(file.c_str(), old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) != 0) throw cannotWrite(shown, errno);
    return true;
}

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The blocks that map `data` blocks of `unit` bytes where a file system keeps no extents, as
// ext2: none for the first twelve, then a single-indirect tree, a double and a triple, each
// counted level by level.
unsigned long long mapBlocks(unsigned long long data, unsigned long long unit) {
    const unsigned long long perBlock = std::max(unit / 4, 1ULL);
    unsigned long long left = data > 12 ? data - 12 : 0, maps = 0, reach = 1;
    for (int depth = 1; depth <= 3 && left > 0; ++depth) {
        reach *= perBlock;  // the data blocks a tree this deep maps
        const unsigned long long mapped = std::min(left, reach);
        for (unsigned long long span = perBlock;; span *= perBlock) {
            maps += (mapped + span - 1) / span;
            if (span == reach) break;
        }
        left -= mapped;
    }
    return maps;
}

// Throws unless the file open as `fd` may grow to `size` bytes (the process's file-size limit)
// and has room for them in place of what it holds: reserved where the file system can; else
// judged from the free space it reports, against the blocks the file takes (its data, and the
// blocks that map them where there are no extents, as on ext2) less those it gives back. The
// user's share of the free space, or all of it for root. A file system that reports no
// figures is written over as `cp` would.
void makeSureOfRoom(int fd, off_t size, const std::string& shown) {
    // Past the process's file-size limit the copy would stop part way.
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<unsigned long long>(size) > limit.rlim_cur)
        throw cannotWrite(shown, EFBIG);
    if (size == 0 || detail::seams.reserve(fd, size) == 0) return;
    if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) throw cannotWrite(shown, errno);
    struct statvfs disk;
    struct stat held;
    if (detail::seams.freeSpace(fd, &disk) != 0 || disk.f_blocks == 0 || ::fstat(fd, &held) != 0) return;
    const unsigned long long unit = disk.f_frsize ? disk.f_frsize : disk.f_bsize;
    const unsigned long long data = (static_cast<unsigned long long>(size) + unit - 1) / unit;
    const unsigned long long maps = mapBlocks(data, unit);
    const unsigned long long owned = static_cast<unsigned long long>(held.st_blocks) * 512 / unit;
    const unsigned long long available = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
    if (data + maps > owned + available) throw cannotWrite(shown, ENOSPC);
}

// Replaces what `fd` holds with the file `from`, as `cp` writes over a file. Room for it is made
// sure of first, so that a full disk or a file-size limit leaves the old content. The file is cut
// to its new length only at the end: cut first, it would give back the room reserved for it to
// whoever writes meanwhile. A failure once bytes are written leaves it cut short at what was
// written. Where `staged` is the temporary `from`, it holds the only whole new content from the
// first byte until the file is flushed: a failure then sets `kept` and names it in the message,
// and a signal that ends the process meanwhile keeps and names it.
void copyOver(int fd, const std::string& from, const std::string& shown, const Temporary* staged = nullptr, bool* kept = nullptr) {
    Descriptor source{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat info;
    if (source.fd < 0 || ::fstat(source.fd, &info) != 0) throw cannotWrite(shown, errno);
    makeSureOfRoom(fd, info.st_size, shown);
    // The new content is on disk before the old one is touched: a copy cut short by a power loss
    // still finds it there.
    if (staged && S_ISREG(info.st_mode) && detail::seams.flush(source.fd) != 0) throw cannotWrite(shown, errno);
    detail::seams.writingOver(fd);
    if (staged) detail::keepOnEnding(*staged, shown);
    off_t offset = 0;
    bool cutting = false;
    const auto failed = [&](int error) {
        if (offset > 0) (void)detail::seams.cut(fd, offset);
        if (!staged || (offset == 0 && !cutting)) {
            // Nothing was written: the file holds its old content.
            if (staged) detail::removeOnEnding(*staged);
            return cannotWrite(shown, error);
        }
        *kept = true;
        return cannotWrite(shown, std::string(std::strerror(error)) + "; its new content is in " + staged->path);
    };
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(source.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw failed(errno);
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = detail::seams.writeAt(fd, buffer + done, std::size_t(n - done), offset);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) throw failed(errno);
            done += w;
            offset += w;
        }
    }
    cutting = true;
    if (detail::seams.cut(fd, offset) != 0) throw failed(errno);
    if (detail::seams.flush(fd) != 0) throw failed(errno);
    if (staged) detail::removeOnEnding(*staged);
}

// What the path names, once opened for writing as the system allows: nothing yet, a regular
// file (to be replaced at `target`, where a link leads) or something written in place.
struct Destination {
    enum class Kind { none, regular, inPlace } kind = Kind::none;
    std::string target;
    struct stat info {};
    Descriptor opened;
};

void openDestination(const std::string& path, Destination& d) {
    // Opening for writing neither creates nor truncates, and lets the system decide what the
    // user may write: permissions, a read-only mount, a link it will not follow.
    d.opened.fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (d.opened.fd < 0) {
        const int error = errno;
        struct stat link;
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            throw cannotWrite(path, "it is a symbolic link to nothing");
        struct stat info;
        if (error == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) throw cannotWrite(path, "it is a socket");
        if (error != ENOENT) throw cannotWrite(path, error);
        d.target = path;
        return;
    }
    if (::fstat(d.opened.fd, &d.info) != 0) throw cannotWrite(path, errno);
    if (!S_ISREG(d.info.st_mode)) {
        d.kind = Destination::Kind::inPlace;
        return;
    }
    d.kind = Destination::Kind::regular;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) throw cannotWrite(path, errno);
    d.target = real;
    ::free(real);
}

OutputFile::CannotWrite appeared(const std::string& shown) { return cannotWrite(shown, "it appeared while being written"); }

// Gives the finished temporary the name `target`, where nothing was, without replacing what
// may have appeared there since. True when the temporary is gone (renamed), false when it
// still has its own name besides.
bool putInPlace(const Temporary& temporary, const std::string& target, const std::string& shown) {
    if (::renameat2(AT_FDCWD, temporary.path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) throw appeared(shown);
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) throw cannotWrite(shown, errno);
    if (::link(temporary.path.c_str(), target.c_str()) == 0) return false;
    if (errno == EEXIST) throw appeared(shown);
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) throw cannotWrite(shown, errno);
    // A file system with neither: the name is taken as `cp` takes it, and written; a signal
    // meanwhile removes it as it would the temporary (the file was not there before).
    Temporary claimed;
    Descriptor created{detail::createRegistered(target, 0666, claimed)};
    if (created.fd < 0) throw errno == EEXIST ? appeared(shown) : cannotWrite(shown, errno);
    try {
        copyOver(created.fd, temporary.path, shown);
    } catch (...) {
        detail::retire(claimed, false);
        throw;
    }
    detail::retire(claimed, true);
    return false;
}

}  // namespace

std::optional<std::string> OutputFile::refusedName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    if ((name.empty() && !path.empty()) || name == "." || name == "..")
        return cannotWrite(path, "the path names a folder, not a file").what();
    return std::nullopt;
}

void OutputFile::write(const std::string& path, const std::function<void(const std::string&)>& fill) {
    if (auto refused = refusedName(path)) throw CannotWrite(*refused);
    Destination d;
    openDestination(path, d);
    if (d.kind == Destination::Kind::inPlace) {
        // The same device or pipe again, not whatever the path names by now.
        const std::string again = "/proc/self/fd/" + std::to_string(d.opened.fd);
        fill(::access(again.c_str(), F_OK) == 0 ? again : path);
        return;
    }

    if (d.kind == Destination::Kind::none) {
        // Created with the permissions a new file gets, which it keeps.
        const Temporary temporary = createTemporary(d.target, path, 0666);
        bool gone = false;
        try {
            fill(temporary.path);
            flushToDisk(temporary.path, path);
            gone = putInPlace(temporary, d.target, path);
        } catch (...) {
            detail::retire(temporary, false);
            throw;
        }
        detail::retire(temporary, gone);
        return;
    }

    // A rename keeps the file whole, but not what `cp` keeps by writing over it: the content
    // other hard links share, a place in a folder that takes no new file or (sticky) lets only
    // the owner replace it, an owner or group the user cannot give. There the file is written
    // over once its new content is complete.
    bool beside = false;
    const Temporary temporary = createStaging(d.target, path, beside);
    bool renamed = false, kept = false;
    try {
        fill(temporary.path);
        bool over = !beside || d.info.st_nlink > 1 || !keepAttributes(temporary.path, d.info, path);
        struct stat now;
        if (::stat(d.target.c_str(), &now) != 0 || now.st_dev != d.info.st_dev || now.st_ino != d.info.st_ino)
            throw cannotWrite(path, "it was replaced while being written");
        if (!over) {
            flushToDisk(temporary.path, path);
            renamed = ::rename(temporary.path.c_str(), d.target.c_str()) == 0;
            if (!renamed && errno != EPERM && errno != EACCES) throw cannotWrite(path, errno);
            over = !renamed;
        }
        if (over) {
            // An ending signal waits for the whole new content; what cannot wait (a fault of the
            // process's own, a second signal) finds the staged copy kept.
            detail::EndingSignalsWait wait;
            copyOver(d.opened.fd, temporary.path, path, &temporary, &kept);
        }
    } catch (...) {
        detail::retire(temporary, kept);
        throw;
    }
    detail::retire(temporary, renamed);
}

void OutputFile::writeText(const std::string& path, std::string_view text) {
    write(path, [&](const std::string& writePath) {
        const int fd = ::open(writePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) throw cannotWrite(path, errno);
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const int error = errno;
                ::close(fd);
                throw cannotWrite(path, error);
            }
            done += std::size_t(n);
        }
        if (::close(fd) != 0) throw cannotWrite(path, errno);
    });
}

}  // namespace OutputFiles
