#pragma once

namespace OutputFiles::detail {

// While one lives, the writer's handler takes every ending signal that is not ignored, on
// whichever thread takes it: a signal the program handles itself is passed on to its handler;
// one that would end the process waits where a write-over is under way (EndingWait.hpp) or
// ends it through the ending (EndingPath.hpp). A file-size limit is a write error, not a signal.
// The program's own dispositions are back once the last one ends.
class HandlersArmed {
public:
    HandlersArmed();
    ~HandlersArmed();
    HandlersArmed(const HandlersArmed&) = delete;
    HandlersArmed& operator=(const HandlersArmed&) = delete;
};

}  // namespace OutputFiles::detail
