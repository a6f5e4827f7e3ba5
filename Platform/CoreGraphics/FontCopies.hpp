#pragma once
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

#include "Runtime/FileDescriptor.hpp"

namespace CoreGraphics {

// Copies of font files for the font library, which opens a font's file by name whenever it
// needs it again (fontconfig when it is added, HarfBuzz and FreeType at text laid out or drawn
// much later): given a copy in a folder only the user can change, it never reads a name that
// leads elsewhere by then (a FIFO, a link out), and no descriptor is held per font.
//
// The folder is made on the first copy, as ".vantrel-fonts-XXXXXX", opened, checked, locked
// for as long as the process lives, marked, and then named "vantrel-fonts-XXXXXX"; the copies
// in it are numbered in the order made, with their font's extension ("1.ttf", "2.otf"). It goes
// when the process that made it ends by exit() or a return from main; ended by _exit (a lost
// display), a signal or a crash, it stays until the next process of the user's to copy a font
// sweeps it.
//
// What it relies on, and what happens where that does not hold:
//
// | Assumption                                 | Where it does not hold                          |
// |--------------------------------------------|-------------------------------------------------|
// | $XDG_RUNTIME_DIR is the user's own (owner  | It is not used: the copies go to the temporary  |
// | the effective user, mode 0700, no link),   | folder.                                         |
// | on a path no other user can change, and    |                                                 |
// | takes a new folder (not read-only)         |                                                 |
// | The temporary folder ($TMPDIR, else /tmp)  | No copy is made, and copy() says why: the font  |
// | is on a path no other user can change      | library reads the bundle's file in place (see   |
// | (each folder on the way root's or the      | FontRegistry), and text looks the same.         |
// | user's, sticky where others may write, no  |                                                 |
// | link) and takes the copies: not full, not  |                                                 |
// | read-only, within the file-size limit      |                                                 |
// | A "vantrel-fonts-*" name there is a folder | Anything else of that name (a file, a FIFO, a   |
// | a program made: the user's own, mode 0700, | link, the user's own folder, another user's) is |
// | holding the mark                           | never used for copies, nor swept.               |
// | The folder just made is the one opened     | Checked once opened (O_DIRECTORY|O_NOFOLLOW,    |
// |                                            | owner, mode): another is refused, left alone.   |
// | A copy's name is free in the folder        | A copy is made only new (O_EXCL|O_NOFOLLOW): a  |
// |                                            | FIFO or a link there refuses it, never opened.  |
// | A process copies at most mostBytes         | Past it no copy is made: read in place.         |
//
// Swept, at the first copy of each process, in the folder the copies go to: the user's own
// "vantrel-fonts-*" and ".vantrel-fonts-*" folders of mode 0700 that hold the mark and that no
// living process holds locked. In each only the regular files named as copies, and the mark,
// are removed, through the folder's descriptor; a folder that still holds anything else stays.
class FontCopies {
public:
    // The bytes one process copies at most: every font a bundle can list (mostFontsPerList of
    // largestFontFile each) would fill the runtime folder, a RAM file system the user's other
    // programs need. Our bundles ship under 1 MiB.
    static constexpr std::size_t mostBytes = 64 << 20;
    // The folders' names begin so (after a "." while they are made).
    static constexpr const char* folderPrefix = "vantrel-fonts-";
    // An empty file that makes a folder of that name the program's.
    static constexpr const char* mark = ".vantrel-font-copies";

    // The process's own, removed as the process ends.
    static FontCopies& shared();

    explicit FontCopies(std::size_t mostBytes = FontCopies::mostBytes);
    // Removes the folder, in the process that made it only: a child forked from it leaves the
    // folder to its parent.
    ~FontCopies();
    FontCopies(const FontCopies&) = delete;
    FontCopies& operator=(const FontCopies&) = delete;

    // A new copy of the regular file open as `font`, at most `largest` bytes however it grows
    // meanwhile, named with the extension of `name`: the path the font library may open. Absent
    // with why in `problem` (a sentence's end: "no space left on device").
    std::optional<std::string> copy(int font, const std::string& name, std::size_t largest, std::string& problem);
    // A copy the font library did not take.
    void remove(const std::string& copy);
    // The copies' folder; empty until the first copy.
    const std::string& folder() const { return path_; }

private:
    bool make(std::string& problem);
    bool makeIn(Runtime::FileDescriptor base, const std::string& basePath, std::string& problem);
    void sweep() const;

    std::size_t mostBytes_;
    std::size_t copied_ = 0;
    Runtime::FileDescriptor base_, folder_;
    std::string name_, path_;
    pid_t owner_ = 0;
    unsigned long made_ = 0;
};

}  // namespace CoreGraphics
