#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace OutputFiles {

// Writes the file a path names as `cp` writes it, and whole or not at all wherever it can:
// - none yet: `fill` writes a temporary file beside it, which is flushed to disk and put in its
//   place without replacing whatever appeared there meanwhile (that is "it appeared while being
//   written");
// - a regular file: the same, given the old file's permissions (and owner and group, where the
//   user may), renamed over it, unless it is written over (below);
// - a symbolic link: the same for the file it leads to, and the link stays;
// - a device or FIFO: `fill` writes to it directly, and a failed write fails the call.
// The path must be one the user may open for writing, as the system decides (a read-only file is
// "Permission denied"); a directory, a socket and a link to nothing are refused.
//
// Where it writes over. Where a rename would lose what `cp` keeps (the content the file's other
// hard links share, a place in a folder the user may not change or, sticky, may not replace
// another's file in, an owner or group the user cannot give), the new content is staged whole
// (beside the file, else in TMPDIR or /tmp) and then copied over the file, which is flushed. Room
// for it is made sure of before the file is touched: reserved, and kept for it while it is
// written, or where the file system cannot reserve, judged from the free space it reports. The
// staged content is readable by its owner only.
//
// What a failure leaves. Before the file is touched (`fill` failing, a full disk or a file-size
// limit the new content passes), the file as it was and nothing else. Once bytes are written over
// it, the file as far as the writing got (cut short at what was written, as `cp` leaves it) and
// the staged copy, named in the message: "cannot write PATH: reason; its new content is in
// STAGED".
//
// Signals. While a temporary file exists, a signal that ends the process removes it first,
// whichever thread takes it; one the program handles itself is left to it, and a file-size limit
// is a write error, not a signal. While a file is written over, an ending signal waits until the
// file holds the whole new content and ends the process then; of several, the first is kept, and
// a second ends the process at once, as the first would have. A fault the process raises itself
// (a bad address, an illegal instruction, its own abort) cannot wait and ends it at once; the
// same signals sent by another process wait. Ended from the first byte written over the file
// until it is flushed, or after a failed write over it, the process leaves the staged copy, named
// on standard error in one line: "cannot write PATH: ended by SIGNAL; its new content is in
// STAGED".
class OutputFile {
public:
    // "cannot write PATH: reason".
    class CannotWrite : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // `fill` gets the path to write to, which it creates or truncates. Throws CannotWrite when the
    // destination cannot be written; whatever `fill` throws passes through.
    static void write(const std::string& path, const std::function<void(const std::string& writePath)>& fill);
    static void writeText(const std::string& path, std::string_view text);

    // "cannot write PATH: reason" where the path cannot name a file whatever is on disk (its last
    // part is empty, as in "out.png/", or "." or ".."), for a program to refuse it before it
    // makes anything for it; write() refuses it too. nullopt for any other path.
    static std::optional<std::string> refusedName(const std::string& path);
};

}  // namespace OutputFiles
