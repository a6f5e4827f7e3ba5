#pragma once

namespace OutputFiles::detail {

// While one lives, an ending signal that the program does not handle itself waits, whichever
// thread takes it, and ends the process once the last one ends. The first one waits; a second
// ends the process at once, as the first would have. A fault the process raised itself (the
// kernel's, at an instruction, or its own abort) cannot wait and ends the process at once; the
// same signal sent by another process waits.
class EndingSignalsWait {
public:
    EndingSignalsWait();
    ~EndingSignalsWait();
    EndingSignalsWait(const EndingSignalsWait&) = delete;
    EndingSignalsWait& operator=(const EndingSignalsWait&) = delete;
};

// 0 where `signal` is left for the end of the wait under way; else the signal to end the
// process with now: `signal` where no wait is under way, the first one where one waits already.
// Async-signal-safe.
int postpone(int signal);

}  // namespace OutputFiles::detail
