#include "OutputFiles/detail/Deadline.hpp"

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
    const long long at = now() + milliseconds * perMillisecond;
    Deadline d;
    d.at_.tv_sec = time_t(at / perSecond);
    d.at_.tv_nsec = long(at % perSecond);
    return d;
}

long long Deadline::nanosecondsLeft() const {
    const long long left = at_.tv_sec * perSecond + at_.tv_nsec - now();
    return left > 0 ? left : 0;
}

long Deadline::millisecondsLeft() const { return long(nanosecondsLeft() / perMillisecond); }

bool Deadline::passed() const { return nanosecondsLeft() == 0; }

}  // namespace OutputFiles::detail
