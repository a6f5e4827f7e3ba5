#pragma once
#include <string>

namespace OutputFiles::detail {

// A lock on the whole of a file while it is written over: an open file description's write lock,
// so that another writer over the same file, in this process or another, waits for it, and the
// file ends with one writer's whole content. Where the file system keeps no locks, the file is
// written over without, as `cp` writes it.
//
// Taking it waits for the lock of another writer (an open file description's write lock, as this
// one is) as long as that is held, and says so on standard error once the wait is longer than a
// moment. Any other lock on the file is not a writer's: someone reading it (a read lock, of an
// open file description or POSIX) or a program locking it its own way (a POSIX write lock). That
// is waited for no longer than Seams::othersLockMilliseconds (5 s) in all, saying so on standard
// error once it is longer than a moment, and then the write is refused: CannotWrite "cannot write
// PATH: another program holds a lock on it". The file has not been touched then.
class WriteLock {
public:
    WriteLock(int fd, const std::string& shown);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int fd_;
};

}  // namespace OutputFiles::detail
