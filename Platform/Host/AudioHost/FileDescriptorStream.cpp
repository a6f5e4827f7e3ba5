/*
 * An ostream that writes to a file descriptor through Buffer's fixed space. drain writes the
 * filled part with writeAll, keeps the first error, and resets the put area. overflow and sync
 * both go through drain, and the destructor drains what remains.
 */
#include "Host/AudioHost/FileDescriptorStream.hpp"

#include "Runtime/FileDescriptor.hpp"

namespace AudioHost {

FileDescriptorStream::FileDescriptorStream(int fd) : std::ostream(nullptr), buffer_(fd) { rdbuf(&buffer_); }

FileDescriptorStream::~FileDescriptorStream() { buffer_.drain(); }

bool FileDescriptorStream::Buffer::drain() {
    const int failed = Runtime::writeAll(fd, pbase(), std::size_t(pptr() - pbase()));
    if (failed && !error) error = failed;
    // The put area is reset even after a failed write, so later output does not pile up behind
    // bytes that were never written.
    setp(space, space + sizeof space);
    return failed == 0;
}

FileDescriptorStream::Buffer::int_type FileDescriptorStream::Buffer::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int FileDescriptorStream::Buffer::sync() { return drain() ? 0 : -1; }

}  // namespace AudioHost
