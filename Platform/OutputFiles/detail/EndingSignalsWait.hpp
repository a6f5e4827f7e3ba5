#pragma once

namespace OutputFiles::detail {

// While one lives, an ending signal that the program does not handle itself waits, whichever
// thread takes it, and ends the process once the last one ends. The first one waits; a second
// ends the process at once, as the first would have. A fault the process raised itself (the
// kernel's, at an instruction, or its own abort) cannot wait and ends the process at once; the
// same signal sent by another process waits. Once a signal waits, no new one begins: the thread
// that would begin it waits for the end instead, so that the ending waits only for what was under
// way when the signal came.
class EndingSignalsWait {
public:
    EndingSignalsWait();
    ~EndingSignalsWait();
    EndingSignalsWait(const EndingSignalsWait&) = delete;
    EndingSignalsWait& operator=(const EndingSignalsWait&) = delete;

    // 0 where `signal` is left for the end of the waits under way; else the signal to end the
    // process with now: `signal` where none is under way, the first one where one waits already.
    // Async-signal-safe.
    static int postpone(int signal);
};

}  // namespace OutputFiles::detail
