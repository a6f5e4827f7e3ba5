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
// nothing registered.
int createRegistered(const std::string& path, mode_t mode, Temporary& made);

// Unregisters the file, removing it unless `keep`.
void retire(const Temporary& temporary, bool keep);

// While one lives, an ending signal that the program does not handle itself waits, whichever
// thread takes it, and takes effect (the registered files removed) once the last one ends. A
// fault (a bad address, an illegal instruction, abort) cannot wait and ends the process at once.
class EndingSignalsWait {
public:
    EndingSignalsWait();
    ~EndingSignalsWait();
    EndingSignalsWait(const EndingSignalsWait&) = delete;
    EndingSignalsWait& operator=(const EndingSignalsWait&) = delete;
};

}  // namespace OutputFiles::detail
