#pragma once

namespace OutputFiles::detail {

// The ending runs once, on the one thread that claims it, with the ending signals held there
// for good; whoever comes second waits for it to end the process.

// Whether a thread has claimed the ending. Async-signal-safe.
bool endingUnderWay();

// Holds the ending signals on this thread and waits for the thread that ends the process.
// Async-signal-safe.
[[noreturn]] void awaitTheEnd();

// Settles the staged files naming the signal, then ends the process by it, as it would have
// ended without the writer. Async-signal-safe.
[[noreturn]] void endBySignal(int signal);

}  // namespace OutputFiles::detail
