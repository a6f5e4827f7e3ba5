#pragma once
#include <sys/types.h>

#include <string>

namespace OutputFiles::detail {

// A file the writer made, which a signal that ends the process removes first until it is retired.
struct Temporary {
    std::string path;
    int slot = -1;
};

// Creates `path`, which must not exist yet, with `mode`: registered before it can exist, so that
// an ending signal taken by any thread removes it. The open descriptor, or -1 with errno set and
// nothing registered; a file that cannot be registered is not created.
int createRegistered(const std::string& path, mode_t mode, Temporary& made);

// Unregisters the file, removing it unless `keep`.
void retire(const Temporary& temporary, bool keep);

// From `keepOnEnding` until `removeOnEnding` (or until it is retired) the temporary holds the only
// whole new content of `destination`, which is being written over: a signal that ends the process
// meanwhile keeps it and names it on standard error, in one line: "cannot write DESTINATION: ended
// by SIGTERM; its new content is in PATH".
void keepOnEnding(const Temporary& temporary, const std::string& destination);
void removeOnEnding(const Temporary& temporary);

// While one lives, an ending signal that the program does not handle itself waits, whichever
// thread takes it, and takes effect (the registered files removed or named) once the last one
// ends. The first one waits; a second ends the process at once, as the first would have. A fault
// the process raised itself (the kernel's, at an instruction, or its own abort) cannot wait and
// ends the process at once; the same signal sent by another process waits.
class EndingSignalsWait {
public:
    EndingSignalsWait();
    ~EndingSignalsWait();
    EndingSignalsWait(const EndingSignalsWait&) = delete;
    EndingSignalsWait& operator=(const EndingSignalsWait&) = delete;
};

}  // namespace OutputFiles::detail
