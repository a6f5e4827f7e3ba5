#pragma once
#include <cstddef>
#include <utility>

namespace Runtime {

// A descriptor the process opened, closed when its owner ends or takes another. Moves, never
// copies. close() and writeAll() are async-signal-safe, so an ending may use both.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Gives it up without closing it.
    int release() { return std::exchange(fd_, -1); }
    // Closes the one held, then holds `fd`.
    void reset(int fd = -1) {
        close();
        fd_ = fd;
    }
    // Closes it: 0, or the error close() gave (a write the file system reports only now).
    int close();

private:
    int fd_ = -1;
};

// Writes all `count` bytes to `fd`, going on after a partial write or an interruption: 0, or the
// error that stopped it. Async-signal-safe.
int writeAll(int fd, const void* bytes, std::size_t count);

}  // namespace Runtime
