/*
 * Production entries, in field order: each forwards to the system call it wraps, the notification
 * hooks do nothing, and a lock held by others is waited for 5000 milliseconds.
 */
#include "OutputFiles/detail/Seams.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace OutputFiles::detail {

Seams seams = {
    [](int fd, off_t length) { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length); },
    [](int fd, struct statvfs* info) { return ::fstatvfs(fd, info); },
    [](int, const char*) {},
    [](int) {},
    [](int fd, const void* bytes, size_t count, off_t offset) { return ::pwrite(fd, bytes, count, offset); },
    [](int fd, off_t length) { return ::ftruncate(fd, length); },
    [](int fd) { return ::fsync(fd); },
    [](int) {},
    5000,
};

}  // namespace OutputFiles::detail
