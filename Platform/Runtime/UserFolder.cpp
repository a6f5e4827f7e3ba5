#include "Runtime/UserFolder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace Runtime {

bool UserFolder::isPrivate(const struct stat& info, uid_t user) {
    return S_ISDIR(info.st_mode) && info.st_uid == user && (info.st_mode & 077) == 0;
}

namespace {
bool othersMayWrite(const struct stat& info) { return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0; }
}  // namespace

FileDescriptor UserFolder::openUnswappable(const std::string& path, int flags) {
    const auto refuse = [](int why) {
        errno = why;
        return FileDescriptor();
    };
    if (path.empty() || path[0] != '/') return refuse(EINVAL);
    std::vector<std::string> parts;
    for (std::size_t from = 1; from <= path.size();) {
        const std::size_t to = std::min(path.find('/', from), path.size());
        const std::string part = path.substr(from, to - from);
        if (part == "..") return refuse(EINVAL);
        if (!part.empty() && part != ".") parts.push_back(part);
        from = to + 1;
    }
    const uid_t user = ::geteuid();
    const auto trusted = [&](const struct stat& info) { return info.st_uid == 0 || info.st_uid == user; };
    // Root's or the user's, and changed by no one else: a sticky folder lets others add entries
    // but rename or remove only their own, and every entry on the way is root's or the user's.
    const auto keepsItsEntries = [&](const struct stat& info) {
        return trusted(info) && (!othersMayWrite(info) || (S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX)));
    };

    FileDescriptor at(::open("/", parts.empty() ? flags | O_CLOEXEC : O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!at || ::fstat(at.get(), &info) != 0) return {};
    if (!keepsItsEntries(info)) return refuse(EPERM);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        FileDescriptor next(::openat(at.get(), parts[i].c_str(),
                                     (last ? flags : O_PATH | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            // O_DIRECTORY tells a link on the way as no folder.
            const int why = errno;
            const bool link = ::fstatat(at.get(), parts[i].c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
            return refuse(link ? ELOOP : why);
        }
        if (::fstat(next.get(), &info) != 0) return {};
        if (S_ISLNK(info.st_mode)) return refuse(ELOOP);
        if (!keepsItsEntries(info)) return refuse(EPERM);
        at = std::move(next);
    }
    return at;
}

}  // namespace Runtime
