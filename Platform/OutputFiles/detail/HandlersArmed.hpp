#pragma once

namespace OutputFiles::detail {

// While one lives, the writer's handler takes every ending signal that is not ignored, on
// whichever thread takes it. One that would end the process waits where a write-over is under
// way (EndingSignalsWait.hpp) or ends it through the ending (ProcessEnd.hpp); a file-size limit
// is a write error, not a signal. A signal the program handles itself is passed on to its
// handler as the system would run it: with the program's own mask and the thread's mask from
// before the signal (not the writer's, which holds every ending signal), the signal itself held
// unless SA_NODEFER, and, SA_RESETHAND, only the first time, the next one taken as if the
// program had never handled it. Handlers run on the thread's alternate stack where it has one
// (AlternateSignalStack.hpp). The program's dispositions are back once the last one ends.
class HandlersArmed {
public:
    HandlersArmed();
    ~HandlersArmed();
    HandlersArmed(const HandlersArmed&) = delete;
    HandlersArmed& operator=(const HandlersArmed&) = delete;
};

}  // namespace OutputFiles::detail
