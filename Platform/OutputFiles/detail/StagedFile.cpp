/*
 * Creates staged files beside a file being written, each registered in StagedCopies before openat
 * can make it, so that a process ending removes it or keeps it. `after` tries random names until
 * one is new, and `named` uses the name as given. Both go through create, which claims a slot,
 * opens the file with O_EXCL, records its device and inode, and then settles the slot. The
 * destructor retires the slot, which removes the file unless it was kept.
 */
#include "OutputFiles/detail/StagedFile.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "OutputFiles/detail/ClearOfStandardStreams.hpp"
#include "OutputFiles/detail/ProcessEnd.hpp"
#include "OutputFiles/detail/Seams.hpp"
#include "OutputFiles/detail/SignalsHeld.hpp"
#include "OutputFiles/detail/StagedCopies.hpp"
#include "Runtime/RandomLetters.hpp"

namespace OutputFiles::detail {

namespace {

// The file name `name` cut so that `suffixLength` more bytes still make a legal name, at a
// character boundary of UTF-8 text.
std::string shortenedName(const std::string& name, std::size_t limit, std::size_t suffixLength) {
    // Example: a 300-byte name with a limit of 255 and a suffix of 15 keeps 240 bytes, then backs
    // off over any UTF-8 continuation bytes (10xxxxxx) so that no character is split.
    if (name.size() + suffixLength <= limit) return name;
    std::size_t keep = limit > suffixLength ? limit - suffixLength : 0;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return name.substr(0, keep);
}

}  // namespace

StagedFile::StagedFile(int folder, std::string name, std::string shown)
    : folder_(folder), name_(std::move(name)), shown_(std::move(shown)) {}

std::unique_ptr<StagedFile> StagedFile::after(int folder, const std::string& folderShown, const std::string& name, mode_t mode,
                                              int& error) {
    const long nameMax = ::fpathconf(folder, _PC_NAME_MAX);
    const std::string suffix = ".partial-";
    constexpr std::size_t randomLength = 6;
    // NAME_MAX is used where fpathconf reports no limit (-1) or zero.
    const std::string stem = shortenedName(name, nameMax > 0 ? std::size_t(nameMax) : NAME_MAX, suffix.size() + randomLength) + suffix;
    // Only EEXIST leads to another try, each time with fresh random letters; after 100 clashes the
    // error is EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = stem + Runtime::randomLetters(randomLength);
        std::unique_ptr<StagedFile> file(new StagedFile(folder, candidate, folderShown + candidate));
        if (file->create(mode)) return file;
        if (errno != EEXIST) {
            error = errno;
            return nullptr;
        }
    }
    error = EEXIST;
    return nullptr;
}

std::unique_ptr<StagedFile> StagedFile::named(int folder, const std::string& folderShown, const std::string& name, mode_t mode,
                                              int& error) {
    std::unique_ptr<StagedFile> file(new StagedFile(folder, name, folderShown + name));
    if (file->create(mode)) return file;
    error = errno;
    return nullptr;
}

bool StagedFile::create(mode_t mode) {
    // Held while the slot settles: a handler on this thread would wait for it.
    const SignalsHeld held;
    slot_ = StagedCopies::claim(folder_, name_.c_str());
    if (slot_ < 0) {
        errno = ENAMETOOLONG;
        return false;
    }
    // When an ending is under way, the slot is given up before any file exists, and this thread
    // then waits in ProcessEnd::await.
    if (ProcessEnd::underWay()) {
        StagedCopies::settle(slot_, false, 0, 0);
        ProcessEnd::await();
    }
    int fd = ::openat(folder_, name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    // If moving the descriptor off the standard streams fails, the new file is unlinked, so the
    // slot is settled as not existing and nothing is left on disk.
    if (fd >= 0 && (fd = clearOfStandardStreams(fd)) < 0) ::unlinkat(folder_, name_.c_str(), 0);
    // errno is saved here, before reset, fstat and the seam can change it.
    const int error = errno;
    fd_.reset(fd);
    struct stat info {};
    if (fd_) {
        ::fstat(fd_.get(), &info);
        seams.created(folder_, name_.c_str());
    }
    // This runs on failure too, so the slot is given up; device and inode let the ending remove
    // this very file and no other.
    StagedCopies::settle(slot_, bool(fd_), info.st_dev, info.st_ino);
    if (!fd_) {
        slot_ = -1;
        errno = error;
        return false;
    }
    device_ = info.st_dev;
    inode_ = info.st_ino;
    return true;
}

StagedFile::~StagedFile() {
    if (slot_ >= 0) {
        const SignalsHeld held;
        // retire fails only once the ending has taken the slot, so this thread leaves the file to
        // the ending and waits.
        if (!StagedCopies::retire(slot_, kept_)) ProcessEnd::await();
    }
}

bool StagedFile::stillNamed() const {
    struct stat now;
    // The name is checked without following a symlink, comparing device and inode with those
    // recorded at creation.
    return ::fstatat(folder_, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == device_ && now.st_ino == inode_;
}

bool StagedFile::keepOnEnding(const std::string& destination) {
    // The notice is held by this object so that it outlives the slot's reference to it.
    notice_ = std::make_unique<Notice>(destination, shown_);
    return StagedCopies::keepOnEnding(slot_, *notice_);
}

bool StagedFile::removeOnEnding() { return StagedCopies::removeOnEnding(slot_); }

}  // namespace OutputFiles::detail
