#include "CoreGraphics/FontCopies.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "Runtime/RandomLetters.hpp"
#include "Runtime/UserFolder.hpp"

namespace CoreGraphics {

namespace {

// For the scope, a write past the process's file-size limit fails with EFBIG on this thread
// instead of ending the process: the signal the kernel sends this thread for it waits, blocked,
// and is taken back.
class FileSizeLimitFails {
public:
    FileSizeLimitFails() {
        sigset_t limit;
        sigemptyset(&limit);
        sigaddset(&limit, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &limit, &before_);
    }
    ~FileSizeLimitFails() {
        sigset_t limit;
        sigemptyset(&limit);
        sigaddset(&limit, SIGXFSZ);
        const timespec now{};
        if (!sigismember(&before_, SIGXFSZ))
            while (sigtimedwait(&limit, nullptr, &now) == SIGXFSZ) {
            }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    FileSizeLimitFails(const FileSizeLimitFails&) = delete;
    FileSizeLimitFails& operator=(const FileSizeLimitFails&) = delete;

private:
    sigset_t before_;
};

constexpr std::string_view copyNameCharacters = ".abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// What a copy of `name` is called after its number: its extension where that is a plain one.
std::string extensionOf(const std::string& name) {
    std::string extension = std::filesystem::path(name).extension().string();
    return extension.size() > 8 || extension.find_first_not_of(copyNameCharacters) != std::string::npos ? ".font" : extension;
}

// A name copy() gives: a number, then an extension as extensionOf() keeps it.
bool isCopyName(std::string_view name) {
    const std::size_t digits = name.find_first_not_of("0123456789");
    if (digits == 0) return false;
    if (digits == std::string_view::npos) return true;
    const std::string_view extension = name.substr(digits);
    return extension[0] == '.' && extension.size() <= 8 && extension.find_first_not_of(copyNameCharacters) == std::string_view::npos;
}

// The names in the folder open as `folder`, read through a description of its own.
std::vector<std::string> namesIn(int folder) {
    std::vector<std::string> names;
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

// Removes, from the copies' folder open as `folder`, what the program put there: the copies and,
// last, the mark; then the folder itself from `base` under `name`, unless something else is
// still in it.
void removeFolder(int base, const std::string& name, int folder) {
    const auto isRegular = [&](const std::string& entry) {
        struct stat info {};
        return ::fstatat(folder, entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
    };
    for (const std::string& entry : namesIn(folder))
        if (isCopyName(entry) && isRegular(entry)) ::unlinkat(folder, entry.c_str(), 0);
    if (isRegular(FontCopies::mark)) ::unlinkat(folder, FontCopies::mark, 0);
    ::unlinkat(base, name.c_str(), AT_REMOVEDIR);
}

// The folder open as `fd` is one a program of the user's made for its copies.
bool isCopiesFolder(int fd) {
    struct stat info {}, marked {};
    return ::fstat(fd, &info) == 0 && Runtime::UserFolder::isPrivate(info, ::geteuid()) &&
           ::fstatat(fd, FontCopies::mark, &marked, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(marked.st_mode) &&
           marked.st_uid == ::geteuid();
}

}  // namespace

FontCopies& FontCopies::shared() {
    static FontCopies copies;
    return copies;
}

FontCopies::FontCopies(std::size_t mostBytes) : mostBytes_(mostBytes) {}

FontCopies::~FontCopies() {
    if (folder_ && ::getpid() == owner_) removeFolder(base_.get(), name_, folder_.get());
}

bool FontCopies::make(std::string& problem) {
    // The runtime folder only where it is the user's own: another user could rename the copies'
    // folder away there and put one of theirs, with FIFOs or their fonts, in its place.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        Runtime::FileDescriptor base = Runtime::UserFolder::openUnswappable(runtime, O_RDONLY | O_DIRECTORY | O_NONBLOCK);
        struct stat info {};
        if (base && ::fstat(base.get(), &info) == 0 && Runtime::UserFolder::isPrivate(info, ::geteuid()) &&
            makeIn(std::move(base), runtime, problem))
            return true;
    }
    std::error_code error;
    const std::string temporary = std::filesystem::temp_directory_path(error).string();
    if (error) {
        problem = "there is no temporary folder";
        return false;
    }
    Runtime::FileDescriptor base = Runtime::UserFolder::openUnswappable(temporary, O_RDONLY | O_DIRECTORY | O_NONBLOCK);
    if (!base) {
        problem = errno == EPERM ? "another user can change the temporary folder " + temporary
                                 : "the temporary folder " + temporary + " cannot be opened: " + std::strerror(errno);
        return false;
    }
    return makeIn(std::move(base), temporary, problem);
}

// Made under a hidden name, checked, locked and marked, then given its own: a marked folder
// that is not locked is one whose process died.
bool FontCopies::makeIn(Runtime::FileDescriptor base, const std::string& basePath, std::string& problem) {
    const auto fail = [&](const std::string& what) {
        problem = what + " " + basePath + ": " + std::strerror(errno);
        return false;
    };
    std::string part, hidden;
    for (int tries = 0;; ++tries) {
        part = Runtime::randomLetters(6);
        hidden = "." + std::string(folderPrefix) + part;
        if (::mkdirat(base.get(), hidden.c_str(), 0700) == 0) break;
        if (errno != EEXIST || tries == 100) return fail("no folder for the copies can be made in");
    }
    Runtime::FileDescriptor folder(::openat(base.get(), hidden.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!folder || ::fstat(folder.get(), &info) != 0 || !Runtime::UserFolder::isPrivate(info, ::geteuid())) {
        // Not the folder just made: whatever it is, it is not ours to remove.
        if (folder) errno = EPERM;
        return fail("the folder made for the copies was replaced in");
    }
    Runtime::FileDescriptor marked;
    if (::flock(folder.get(), LOCK_EX | LOCK_NB) == 0)
        marked.reset(::openat(folder.get(), mark, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!marked || marked.close() != 0) {
        const int why = errno;
        ::unlinkat(folder.get(), mark, 0);
        ::unlinkat(base.get(), hidden.c_str(), AT_REMOVEDIR);
        errno = why;
        return fail("the folder for the copies cannot be marked in");
    }
    // Where a folder of the visible name is there from long ago, this one keeps its hidden name.
    const std::string visible = folderPrefix + part;
    name_ = ::renameat2(base.get(), hidden.c_str(), base.get(), visible.c_str(), RENAME_NOREPLACE) == 0 ? visible : hidden;
    base_ = std::move(base);
    folder_ = std::move(folder);
    path_ = basePath + "/" + name_;
    owner_ = ::getpid();
    sweep();
    return true;
}

// The folders of processes of this user's that ended without removing theirs.
void FontCopies::sweep() const {
    const std::string_view visible = folderPrefix;
    const std::string hidden = "." + std::string(folderPrefix);
    for (const std::string& name : namesIn(base_.get())) {
        if (name == name_ || (name.rfind(visible, 0) != 0 && name.rfind(hidden, 0) != 0)) continue;
        const Runtime::FileDescriptor folder(::openat(base_.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (folder && isCopiesFolder(folder.get()) && ::flock(folder.get(), LOCK_EX | LOCK_NB) == 0)
            removeFolder(base_.get(), name, folder.get());
    }
}

std::optional<std::string> FontCopies::copy(int font, const std::string& name, std::size_t largest, std::string& problem) {
    const auto refuse = [&](int why) {
        problem = std::strerror(why);
        return std::nullopt;
    };
    struct stat info {};
    if (::fstat(font, &info) != 0) return refuse(errno);
    if (copied_ + std::size_t(info.st_size) > mostBytes_) {
        problem = "the program has copied " + std::to_string(copied_) + " bytes of fonts, and copies at most " + std::to_string(mostBytes_);
        return std::nullopt;
    }
    if (!folder_ && !make(problem)) return std::nullopt;
    const std::string copyName = std::to_string(++made_) + extensionOf(name);
    Runtime::FileDescriptor out(
        ::openat(folder_.get(), copyName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!out) return refuse(errno);
    const FileSizeLimitFails limit;
    // From the start, whatever was read through the descriptor before; no further than the
    // bounds, whatever the file grew to since it was checked.
    std::vector<char> buffer(1 << 16);
    std::size_t copied = 0;
    int failed = 0;
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(font, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = n < 0 ? errno : 0;
            break;
        }
        copied += std::size_t(n);
        at += n;
        if (copied > largest || copied_ + copied > mostBytes_) failed = EFBIG;
        if (failed || (failed = Runtime::writeAll(out.get(), buffer.data(), std::size_t(n)))) break;
    }
    if (const int closed = out.close(); closed && !failed) failed = closed;
    if (failed) {
        ::unlinkat(folder_.get(), copyName.c_str(), 0);
        return refuse(failed);
    }
    copied_ += copied;
    return path_ + "/" + copyName;
}

void FontCopies::remove(const std::string& copy) {
    const std::string name = std::filesystem::path(copy).filename().string();
    struct stat info {};
    if (::fstatat(folder_.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && ::unlinkat(folder_.get(), name.c_str(), 0) == 0)
        copied_ -= std::min(copied_, std::size_t(info.st_size));
}

}  // namespace CoreGraphics
