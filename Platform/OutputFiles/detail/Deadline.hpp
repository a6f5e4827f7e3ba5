#pragma once

namespace OutputFiles::detail {

// A moment some milliseconds ahead on the monotonic clock, which the wall clock's changes do not
// move. Async-signal-safe.
class Deadline {
public:
    static Deadline after(long milliseconds);

    // What is left until it, 0 once it is past.
    long millisecondsLeft() const;
    bool passed() const;

private:
    long long nanosecondsLeft() const;

    long long at_ = 0;  // nanoseconds on the monotonic clock
};

}  // namespace OutputFiles::detail
