/*
 * Passes the host's file writing on to OutputFiles::OutputFile and turns its CannotWrite into
 * BadInput with the same message; any other exception passes unchanged.
 */
#include "Host/AudioHost/OutputFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Host/AudioHost/BadInput.hpp"
#include "OutputFiles/OutputFile.hpp"

namespace AudioHost {

namespace {

template <class Write>
void asBadInput(Write write) {
    try {
        write();
    } catch (const OutputFiles::OutputFile::CannotWrite& error) {
        throw BadInput(error.what());
    }
}

}  // namespace

void OutputFile::write(const std::string& path, const std::function<void(int)>& fill) {
    asBadInput([&] { OutputFiles::OutputFile::write(path, fill); });
}

void OutputFile::writeText(const std::string& path, std::string_view text) {
    asBadInput([&] { OutputFiles::OutputFile::writeText(path, text); });
}

std::FILE* OutputFile::stream(int fd, const std::string& shown) {
    // The duplicate takes the lowest free descriptor above standard error and is closed on exec,
    // so the stream's fclose leaves fd and the standard streams open.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    std::FILE* file = own < 0 ? nullptr : ::fdopen(own, "wb");
    if (file) return file;
    const int error = errno;
    if (own >= 0) ::close(own);
    throw BadInput("cannot write " + shown + ": " + std::strerror(error));
}

}  // namespace AudioHost
