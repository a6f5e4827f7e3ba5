#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace OutputFiles {

// Writes the file a path names as `cp` writes it, and whole or not at all wherever it can:
// - none yet: `fill` writes a staged file beside it, which is flushed to disk and put in its
//   place without replacing whatever appeared there meanwhile (that is "it appeared while being
//   written");
// - a regular file: the same, given the old file's permissions (and owner and group, where the
//   user may), renamed over it, unless it is written over (below);
// - a symbolic link: the same for the file it leads to, and the link stays;
// - a device or FIFO: `fill` writes to it directly, and a failed write fails the call.
// The path must be one the user may open for writing, as the system decides (a read-only file is
// "Permission denied"); a directory, a socket and a link to nothing are refused.
//
// What it opened. The destination's folder is opened once, and the staged file is made in it
// (O_EXCL | O_NOFOLLOW), filled, flushed, given its owner and mode and renamed through
// descriptors; `fill` writes through the staged file's own descriptor, so no name is opened
// for it, and what someone puts at its name cannot receive the content. Before a name is used,
// it is checked to lead to what was opened: where someone who may change the folder put
// something else in the staged file's place, the write is refused ("its new content's staged
// copy STAGED was replaced while being written"), and in the destination's, "it was replaced
// while being written"; the old content stays, and nothing that is not the writer's own is
// removed. Paths up to the system's limit are written, however much the staged name adds.
//
// Where it writes over. Where a rename would lose what `cp` keeps (the content the file's other
// hard links share, a place in a folder the user may not change or, sticky, may not replace
// another's file in, an owner or group the user cannot give), the new content is staged whole
// (beside the file, else in TMPDIR or /tmp) and then copied over the file, which is flushed,
// through the descriptor the file was opened as. A lock on it (an open file description's write
// lock) is held from before the first byte until it is flushed: another writer over the same
// file waits, so that the file ends with one writer's whole content, and says so on standard
// error once the wait is longer than a moment. Two writers never mix where the file system keeps
// such locks and the other writer takes one (this one, or a program that locks as it does). A
// lock that is no writer's (someone reading the file under a read lock, or a program's own
// POSIX write lock) is waited for 5 s at most, said on standard error, and then the write is
// refused, "cannot write PATH: another program holds a lock on it", with the old content kept
// and nothing left behind: a reader that locks is kept from reading half a file, and none can
// hold the writer for ever (detail/WriteLock.hpp). Once the lock is held the destination is
// checked again: a file renamed into its place during the wait is refused as "it was replaced
// while being written". Room for it is made sure of before the file is touched: reserved, and
// kept for it while it is written, or where the file system cannot reserve, judged from the
// free space it reports. The staged content is readable by its owner only.
//
// What a failure leaves. Before the file is touched (`fill` failing, a full disk or a file-size
// limit the new content passes), the file as it was and nothing else. Once bytes are written over
// it, the file as far as the writing got (cut short at what was written, as `cp` leaves it) and
// the staged copy, named in the message: "cannot write PATH: reason; its new content is in
// STAGED".
//
// Signals. While a staged file exists, a signal that ends the process removes it first,
// whichever thread takes it; one the program handles itself is left to its handler, run as the
// system would run it (detail/HandlersArmed.hpp), and a file-size limit is a write error, not a
// signal. While a file is written over, an ending signal waits until the file holds the whole
// new content and ends the process then; of several, the first is kept, and a second ends the
// process at once, as the first would have; once one waits, no other write-over begins (its
// file keeps its old content, its staged copy goes). A fault the process raises itself (a bad
// address, an illegal instruction, its own abort, a stack overflow: the writing thread has an
// alternate signal stack while a staged file lives) cannot wait and ends it at once; the same
// signals sent by another process wait; endAtOnce() (Ending.hpp, a lost display) ends it at once
// too. Ended from the first byte written over the file until it is flushed, or after a failed
// write over it, the process keeps the staged copy and names it on standard error in one line:
// "cannot write PATH: ended by SIGNAL; its new content is in STAGED". The ending runs once, with
// the ending signals held, and waits on standard error no more than a moment, whatever it is (a
// full or stalled pipe, closed, /dev/full, a broken pipe, another user's pipe or terminal):
// where the line cannot be written there, the staged copy is kept all the same, beside the file
// as NAME.partial-XXXXXX (or in TMPDIR or /tmp, where the file's folder takes no new file).
//
// What it relies on, and what it does where that does not hold:
// | assumed                              | where it does not hold                                   |
// |--------------------------------------|----------------------------------------------------------|
// | a lock on the file is another        | a reader's lock, or a POSIX write lock: waited for 5 s,  |
// | writer's                             | said on standard error, then refused, the file untouched |
// | standard error can be opened again   | another user's pipe or terminal, no /proc: descriptor 2  |
// | (/proc/self/fd/2)                    | is written itself, each write only where poll shows room |
// | /proc is mounted                     | nothing depends on it but the line above: `fill` writes  |
// |                                      | through a descriptor, never a name                       |
// | the destination stays put while the  | renamed over meanwhile: refused, "it was replaced while  |
// | writer waits for its lock            | being written", the other file and the old content kept  |
// | the temporary folder has room        | TMPDIR or /tmp read-only or full: refused before the     |
// | (where the file's folder takes no    | file is touched ("its staged copy cannot be made in      |
// | new file, the staged copy is there)  | FOLDER: ...", or the fill's "No space left on device"),  |
// |                                      | nothing left behind                                      |
class OutputFile {
public:
    // "cannot write PATH: reason".
    class CannotWrite : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // `fill` writes the new content through `fd`, open for writing at its start: the staged file,
    // or the device or FIFO itself. The descriptor stays the writer's: `fill` may write through a
    // duplicate of it, but does not close it. Throws CannotWrite when the destination cannot be
    // written; whatever `fill` throws passes through.
    using Fill = std::function<void(int fd)>;
    static void write(const std::string& path, const Fill& fill);
    static void writeText(const std::string& path, std::string_view text);

    // "cannot write PATH: reason" where the path cannot name a file whatever is on disk (it is
    // empty, its last part is empty, as in "out.png/", or "." or ".."), for a program to refuse
    // it before it makes anything for it; write() refuses it too. nullopt for any other path.
    static std::optional<std::string> refusedName(const std::string& path);
    // The same where the folder the path's last part is in is not there, or is no folder: no
    // folder is made for a file. nullopt where it is there, or cannot be told.
    static std::optional<std::string> refusedFolder(const std::string& path);
};

}  // namespace OutputFiles
