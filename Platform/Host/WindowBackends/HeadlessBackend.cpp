/*
 * Writes a window's picture, or any picture, to a PNG file through OutputFiles::OutputFile,
 * reporting failure as false with an optional reason; writeSnapshot takes the window's snapshot
 * and passes it to writePicture.
 */
#include "Host/WindowBackends/HeadlessBackend.hpp"

#include "AppKit/NSWindow.hpp"
#include "OutputFiles/OutputFile.hpp"

namespace WindowBackends {

bool writeSnapshot(AppKit::NSWindow& window, const std::string& path, std::string* error) {
    return writePicture(*window.snapshot(), path, error);
}

bool writePicture(const CoreGraphics::CGImage& image, const std::string& path, std::string* error) {
    using OutputFiles::OutputFile;
    try {
        OutputFile::write(path, [&](int fd) {
            std::string why;
            // Thrown as CannotWrite so that the catch below reports a PNG failure the same way as
            // one from OutputFile itself.
            if (!image.writePNG(fd, &why)) throw OutputFile::CannotWrite("cannot write " + path + ": " + why);
        });
    } catch (const OutputFile::CannotWrite& e) {
        // With a null `error` the reason is dropped and only the false result tells of the
        // failure.
        if (error) *error = e.what();
        return false;
    }
    return true;
}

}  // namespace WindowBackends
