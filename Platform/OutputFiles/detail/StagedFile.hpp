#pragma once
#include <sys/types.h>

#include <memory>
#include <string>

#include "OutputFiles/detail/AlternateSignalStack.hpp"
#include "OutputFiles/detail/HandlersArmed.hpp"
#include "OutputFiles/detail/Notice.hpp"
#include "Runtime/FileDescriptor.hpp"

namespace OutputFiles::detail {

// A file the writer makes in a folder it holds open, and works on only through what it opened:
// created with O_EXCL | O_NOFOLLOW, registered before it can exist (an ending removes it, or
// keeps it where it holds the only whole new content of a file being written over), and
// removed when it ends unless kept, where its name still leads to it. Its folder's descriptor
// must stay open while it lives.
class StagedFile {
public:
    // A new file in `folder` (shown as `folderShown`, "" for the working folder, else ending in
    // '/') named after `name` with ".partial-" and six random characters, cut to fit the folder's
    // name limit; or, `named`, exactly `name`. Null with `error` set where it cannot be made.
    static std::unique_ptr<StagedFile> after(int folder, const std::string& folderShown, const std::string& name, mode_t mode,
                                             int& error);
    static std::unique_ptr<StagedFile> named(int folder, const std::string& folderShown, const std::string& name, mode_t mode,
                                             int& error);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // The file, open for reading and writing: what it is filled through, as its name may lead
    // elsewhere by then.
    int fd() const { return fd_.get(); }
    const std::string& name() const { return name_; }
    // Its path, for messages.
    const std::string& shown() const { return shown_; }

    // Whether its name still leads to it.
    bool stillNamed() const;

    // It stays on disk when this ends (kept, or given another name by the caller).
    void keep() { kept_ = true; }

    // While `destination` is written over from it (StagedCopies.hpp), with the notice that
    // names it made now, to live as long as it. False where the process is ending.
    bool keepOnEnding(const std::string& destination);
    bool removeOnEnding();

private:
    StagedFile(int folder, std::string name, std::string shown);
    // Creates it; errno where it cannot.
    bool create(mode_t mode);

    // First: the handlers, and a stack for them, are there before the file can be.
    HandlersArmed armed_;
    AlternateSignalStack stack_;
    int folder_ = -1, slot_ = -1;
    Runtime::FileDescriptor fd_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::string name_, shown_;
    std::unique_ptr<Notice> notice_;
    bool kept_ = false;
};

}  // namespace OutputFiles::detail
