#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "Runtime/FileDescriptor.hpp"

namespace Runtime {

// Folders a program leaves files in for itself, and later opens by name or hands to a library
// that does: wherever another user can change what a name there leads to, they can put a file
// of theirs (a FIFO, a link, a font of their own) in the place of the program's.
class UserFolder {
public:
    // A folder, not a link, that `user` owns and no one else may enter: what a runtime folder
    // ($XDG_RUNTIME_DIR) must be before anything is left in it.
    static bool isPrivate(const struct stat& info, uid_t user);

    // What the absolute `path` names, opened with `flags` by a walk from "/" that follows no
    // link, where no user other than root and the effective one can make any part of it lead
    // elsewhere: every folder on the way, and what the path names, is theirs and writable by no
    // one else, unless it is a sticky folder (as /tmp is), whose entries only their owners can
    // rename. Invalid otherwise, with errno: ELOOP for a link on the way, EPERM for a part
    // another user owns or may change, EINVAL for a relative path or one through "..".
    static FileDescriptor openUnswappable(const std::string& path, int flags);
};

}  // namespace Runtime
