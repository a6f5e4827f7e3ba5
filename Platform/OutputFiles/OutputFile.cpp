#include "OutputFiles/OutputFile.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "OutputFiles/detail/ClearOfStandardStreams.hpp"
#include "OutputFiles/detail/EndingSignalsWait.hpp"
#include "OutputFiles/detail/ProcessEnd.hpp"
#include "OutputFiles/detail/Seams.hpp"
#include "OutputFiles/detail/StagedFile.hpp"
#include "OutputFiles/detail/WriteLock.hpp"
#include "Runtime/FileDescriptor.hpp"

namespace OutputFiles {

namespace {

using detail::StagedFile;
using Runtime::FileDescriptor;

OutputFile::CannotWrite cannotWrite(const std::string& path, const std::string& reason) {
    return OutputFile::CannotWrite("cannot write " + path + ": " + reason);
}

OutputFile::CannotWrite cannotWrite(const std::string& path, int error) { return cannotWrite(path, std::strerror(error)); }

// A path's folder, opened once, and the name of its last part there: everything the writer
// makes or replaces there is reached through the folder's descriptor, whatever its path leads
// to by then, and however long it is.
struct Place {
    FileDescriptor folder;
    std::string shownFolder;  // "" or ending in '/', for messages
    std::string name;
};

// The folder a path's last part is in.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

void openPlace(const std::string& path, const std::string& shown, Place& place) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = folderOf(path);
    place.shownFolder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    place.name = slash == std::string::npos ? path : path.substr(slash + 1);
    place.folder.reset(detail::clearOfStandardStreams(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)));
    if (!place.folder) throw cannotWrite(shown, errno);
}

// The file `fill` writes before it takes the place of the file at `place` or is copied over it:
// beside it, else (its folder takes no new file) in the system's folder for temporary files,
// opened as `elsewhere`. `beside` says which. Only its owner may read it until it is complete,
// however open the folder.
std::unique_ptr<StagedFile> stage(const Place& place, const std::string& shown, Place& elsewhere, bool& beside) {
    constexpr mode_t privateMode = 0600;
    int error = 0;
    if (auto made = StagedFile::after(place.folder.get(), place.shownFolder, place.name, privateMode, error)) {
        beside = true;
        return made;
    }
    if (error != EACCES && error != EPERM) throw cannotWrite(shown, error);
    beside = false;
    const char* system = ::getenv("TMPDIR");
    const std::string temporaries = system && system[0] == '/' ? system : "/tmp";
    openPlace(temporaries + "/" + place.name, shown, elsewhere);
    if (auto made = StagedFile::after(elsewhere.folder.get(), elsewhere.shownFolder, place.name, privateMode, error)) return made;
    // Said, as the reason would otherwise seem to be the file's own folder's.
    throw cannotWrite(shown, "its staged copy cannot be made in " + temporaries + ": " + std::strerror(error));
}

// Before the staged copy is put in place or copied over the file, its name must still lead to
// it: else whatever took its name (a link to someone else's file) would be.
void requireStillNamed(const StagedFile& staged, const std::string& shown) {
    if (!staged.stillNamed()) throw cannotWrite(shown, "its new content's staged copy " + staged.shown() + " was replaced while being written");
}

void flush(int fd, const std::string& shown) {
    if (detail::seams.flush(fd) != 0) throw cannotWrite(shown, errno);
}

off_t sizeOf(int fd, const std::string& shown) {
    struct stat info;
    if (::fstat(fd, &info) != 0) throw cannotWrite(shown, errno);
    return info.st_size;
}

// The new file takes the place of the old one as the old one was: its permissions, and its
// owner and group where the user may give them (a file root writes stays its owner's). False
// when the owner or group cannot be given: a rename would change them.
bool giveAttributes(const StagedFile& staged, const struct stat& old, const std::string& shown) {
    struct stat now;
    if (::fstat(staged.fd(), &now) != 0) throw cannotWrite(shown, errno);
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(staged.fd(), old.st_uid, old.st_gid) != 0) return false;
    if (::fchmod(staged.fd(), old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) != 0) throw cannotWrite(shown, errno);
    return true;
}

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

// How far a copy got: the bytes written, and whether it had begun to cut the file at their end.
struct Progress {
    off_t written = 0;
    bool cutting = false;
};

// Copies what `from` holds over the start of `to`, then cuts `to` at its end and flushes it. The
// file is cut only at the end: cut first, it would give back the room reserved for it to
// whoever writes meanwhile. 0, or the error that stopped it.
int copyBytes(int to, int from, Progress& progress) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::pread(from, buffer, sizeof buffer, progress.written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = detail::seams.writeAt(to, buffer + done, std::size_t(n - done), progress.written);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return errno;
            done += w;
            progress.written += w;
        }
    }
    progress.cutting = true;
    if (detail::seams.cut(to, progress.written) != 0) return errno;
    if (detail::seams.flush(to) != 0) return errno;
    return 0;
}

// Fills the new file open as `to`, which nobody else had, with the staged content. Room for it
// is made sure of first.
void copyInto(int to, const StagedFile& from, const std::string& shown) {
    makeSureOfRoom(to, sizeOf(from.fd(), shown), shown);
    Progress progress;
    if (const int error = copyBytes(to, from.fd(), progress)) throw cannotWrite(shown, error);
}

// Replaces what `fd` holds with the staged copy, as `cp` writes over a file; the caller holds
// the file's lock. Room for it is made sure of first, so that a full disk or a file-size limit
// leaves the old content. From the first byte until the file is flushed the staged copy holds
// the only whole new content: a failure then leaves the file cut short at what was written and
// keeps the staged copy, named in the message; an ending meanwhile keeps and names it too, and
// an ending signal waits for the whole new content where it can.
void writeOver(int fd, StagedFile& staged, const std::string& shown) {
    const detail::EndingSignalsWait wait;
    // Room reserved past the file's end for content that never comes is given back, by cutting
    // the file at the length it has then: else it would hold the new content's blocks for nothing.
    const auto giveBackRoom = [fd] {
        struct stat now;
        if (::fstat(fd, &now) == 0) (void)detail::seams.cut(fd, now.st_size);
    };
    try {
        makeSureOfRoom(fd, sizeOf(staged.fd(), shown), shown);
        // The new content is on disk before the old one is touched: a copy cut short by a power
        // loss still finds it there.
        flush(staged.fd(), shown);
        requireStillNamed(staged, shown);
    } catch (...) {
        giveBackRoom();
        throw;
    }
    if (!staged.keepOnEnding(shown)) detail::ProcessEnd::await();
    detail::seams.writingOver(fd);
    Progress progress;
    const int error = copyBytes(fd, staged.fd(), progress);
    if (error == 0 || (progress.written == 0 && !progress.cutting)) {
        // Whole, or nothing written: the file holds one content or the other.
        if (!staged.removeOnEnding()) detail::ProcessEnd::await();
        if (error != 0) {
            giveBackRoom();
            throw cannotWrite(shown, error);
        }
        return;
    }
    if (progress.written > 0) (void)detail::seams.cut(fd, progress.written);
    staged.keep();
    throw cannotWrite(shown, std::string(std::strerror(error)) + "; its new content is in " + staged.shown());
}

// What the path names, once opened for writing as the system allows: nothing yet, a regular
// file (to be replaced at `target`, where a link leads) or something written in place.
struct Destination {
    enum class Kind { none, regular, inPlace } kind = Kind::none;
    std::string target;
    struct stat info {};
    FileDescriptor opened;
};

void openDestination(const std::string& path, Destination& d) {
    // Opening for writing neither creates nor truncates, and lets the system decide what the
    // user may write: permissions, a read-only mount, a link it will not follow.
    d.opened.reset(detail::clearOfStandardStreams(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC)));
    if (!d.opened) {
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
    if (::fstat(d.opened.get(), &d.info) != 0) throw cannotWrite(path, errno);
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

// The file opened as the destination is still the one its name leads to in its folder.
void requireUnchanged(const Place& place, const Destination& d, const std::string& shown) {
    struct stat now;
    if (::fstatat(place.folder.get(), place.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_dev != d.info.st_dev ||
        now.st_ino != d.info.st_ino)
        throw cannotWrite(shown, "it was replaced while being written");
}

OutputFile::CannotWrite appeared(const std::string& shown) { return cannotWrite(shown, "it appeared while being written"); }

// Gives the finished staged file the name at `place`, where nothing was, without replacing what
// may have appeared there since.
void putInPlace(const StagedFile& staged, const Place& place, const std::string& shown) {
    requireStillNamed(staged, shown);
    const int folder = place.folder.get();
    if (::renameat2(folder, staged.name().c_str(), folder, place.name.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno == EEXIST) throw appeared(shown);
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) throw cannotWrite(shown, errno);
    // Linked, it has its own name besides, which goes as it ends.
    if (::linkat(folder, staged.name().c_str(), folder, place.name.c_str(), 0) == 0) return;
    if (errno == EEXIST) throw appeared(shown);
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) throw cannotWrite(shown, errno);
    // A file system with neither: the name is taken as `cp` takes it, and written; an ending
    // meanwhile removes it as it would the staged file (the file was not there before).
    int error = 0;
    const auto claimed = StagedFile::named(folder, place.shownFolder, place.name, 0666, error);
    if (!claimed) throw error == EEXIST ? appeared(shown) : cannotWrite(shown, error);
    copyInto(claimed->fd(), staged, shown);
    claimed->keep();
}

void writeNew(const std::string& path, const OutputFile::Fill& fill) {
    Place place;
    openPlace(path, path, place);
    // Created with the permissions a new file gets, which it keeps.
    int error = 0;
    const auto staged = StagedFile::after(place.folder.get(), place.shownFolder, place.name, 0666, error);
    if (!staged) throw cannotWrite(path, error);
    fill(staged->fd());
    flush(staged->fd(), path);
    putInPlace(*staged, place, path);
}

// A rename keeps the file whole, but not what `cp` keeps by writing over it: the content other
// hard links share, a place in a folder that takes no new file or (sticky) lets only the owner
// replace it, an owner or group the user cannot give. There the file is written over once its
// new content is complete.
void replace(const std::string& path, const Destination& d, const OutputFile::Fill& fill) {
    Place place, elsewhere;
    openPlace(d.target, path, place);
    requireUnchanged(place, d, path);
    bool beside = false;
    const auto staged = stage(place, path, elsewhere, beside);
    fill(staged->fd());
    const bool over = !beside || d.info.st_nlink > 1 || !giveAttributes(*staged, d.info, path);
    requireUnchanged(place, d, path);
    if (!over) {
        flush(staged->fd(), path);
        requireStillNamed(*staged, path);
        if (::renameat(place.folder.get(), staged->name().c_str(), place.folder.get(), place.name.c_str()) == 0) return;
        if (errno != EPERM && errno != EACCES) throw cannotWrite(path, errno);
    }
    const detail::WriteLock lock(d.opened.get(), path);
    // Whatever was renamed into its place during the wait is not the file that is locked.
    requireUnchanged(place, d, path);
    writeOver(d.opened.get(), *staged, path);
}

}  // namespace

std::optional<std::string> OutputFile::refusedName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    if (path.empty()) return cannotWrite("\"\"", "the path is empty").what();
    if (name.empty() || name == "." || name == "..")
        return cannotWrite(path, "the path names a folder, not a file").what();
    return std::nullopt;
}

std::optional<std::string> OutputFile::refusedFolder(const std::string& path) {
    struct stat info {};
    const int error = ::stat(folderOf(path).c_str(), &info) == 0 ? (S_ISDIR(info.st_mode) ? 0 : ENOTDIR) : errno;
    if (error != ENOENT && error != ENOTDIR) return std::nullopt;
    return cannotWrite(path, error).what();
}

void OutputFile::write(const std::string& path, const Fill& fill) {
    if (auto refused = refusedName(path)) throw CannotWrite(*refused);
    Destination d;
    openDestination(path, d);
    switch (d.kind) {
    case Destination::Kind::inPlace: return fill(d.opened.get());
    case Destination::Kind::none: return writeNew(path, fill);
    case Destination::Kind::regular: return replace(path, d, fill);
    }
}

void OutputFile::writeText(const std::string& path, std::string_view text) {
    write(path, [&](int fd) {
        if (const int error = Runtime::writeAll(fd, text.data(), text.size())) throw cannotWrite(path, error);
    });
}

}  // namespace OutputFiles
