/*
 * Stores the moment as one count of nanoseconds on the monotonic clock; each query reads the clock
 * again and clamps what is left at zero.
 */
#include "OutputFiles/detail/Deadline.hpp"

#include <time.h>

namespace OutputFiles::detail {

namespace {

constexpr long long perSecond = 1000000000LL, perMillisecond = 1000000LL;

long long now() {
    timespec at{};
    ::clock_gettime(CLOCK_MONOTONIC, &at);
    return at.tv_sec * perSecond + at.tv_nsec;
}

}  // namespace

Deadline Deadline::after(long milliseconds) {
    Deadline d;
    d.at_ = now() + milliseconds * perMillisecond;
    return d;
}

long long Deadline::nanosecondsLeft() const {
    const long long left = at_ - now();
    return left > 0 ? left : 0;
}

// Truncated: 1,999,999 nanoseconds left gives 1 millisecond.
long Deadline::millisecondsLeft() const { return long(nanosecondsLeft() / perMillisecond); }

bool Deadline::passed() const { return nanosecondsLeft() == 0; }

}  // namespace OutputFiles::detail
