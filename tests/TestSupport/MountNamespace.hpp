#pragma once
#include <sched.h>
#include <sys/mount.h>

namespace TestSupport {

// This process in a mount namespace of its own, whose mounts nobody else sees: a test mounts a
// small or read-only file system there, or takes /proc away. False where the system does not let
// it (not root, or in a sandbox that forbids it).
inline bool ownMountNamespace() { return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0; }

}  // namespace TestSupport
