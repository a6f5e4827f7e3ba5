#pragma once
#include <sys/statvfs.h>
#include <sys/types.h>

namespace OutputFiles::detail {

// Where the writer meets what a test cannot bring about on this machine: a file system that
// reserves no room or has little of it, a write, cut or flush that fails, the moment a staged
// file has just appeared (where someone may swap its name for something else), the moment a file
// is about to be written over or its lock is found held; and how long a lock that is not a
// writer's is waited for. Tests swap an entry and put it back; nothing else touches these.
struct Seams {
    int (*reserve)(int fd, off_t length);  // fallocate keeping the size; -1 and errno as it
    int (*freeSpace)(int fd, struct statvfs* info);
    void (*created)(int folder, const char* name);  // a staged file exists now, `name` in `folder`
    void (*writingOver)(int fd);                    // room is made sure of; the first byte is next
    ssize_t (*writeAt)(int fd, const void* bytes, size_t count, off_t offset);  // pwrite
    int (*cut)(int fd, off_t length);                                           // ftruncate
    int (*flush)(int fd);                                                       // fsync
    void (*lockHeld)(int fd);  // another holds a lock on the file to be written over: a wait begins
    long othersLockMilliseconds;  // WriteLock.hpp
};

extern Seams seams;

}  // namespace OutputFiles::detail
