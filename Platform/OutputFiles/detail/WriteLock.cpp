#include "OutputFiles/detail/WriteLock.hpp"

#include <errno.h>
#include <fcntl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "OutputFiles/OutputFile.hpp"
#include "OutputFiles/detail/Deadline.hpp"
#include "OutputFiles/detail/Seams.hpp"
#include "OutputFiles/detail/StandardError.hpp"

namespace OutputFiles::detail {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A lock held no longer than this goes unmentioned.
constexpr milliseconds moment{250};
// How often a held lock is tried again: soon at first, then at most this often.
constexpr milliseconds longestPause{50};

struct flock wholeFile(short type) {
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    return whole;
}

// The line said on standard error while the writer waits, once; it may be lost, as the wait
// goes on all the same.
void say(const std::string& line) { (void)StandardError::write(line, Deadline::after(moment.count())); }

std::string seconds(long ms) {
    char text[32];
    if (ms % 1000 == 0) std::snprintf(text, sizeof text, "%ld s", ms / 1000);
    else std::snprintf(text, sizeof text, "%.1f s", double(ms) / 1000);
    return text;
}

}  // namespace

WriteLock::WriteLock(int fd, const std::string& shown) : fd_(fd) {
    const std::string program = program_invocation_short_name;
    const milliseconds patience{seams.othersLockMilliseconds};
    Clock::duration writers{}, others{};
    bool toldOfWriter = false, toldOfOther = false, waiting = false;
    milliseconds pause{1};
    for (auto last = Clock::now();;) {
        struct flock whole = wholeFile(F_WRLCK);
        if (::fcntl(fd_, F_OFD_SETLK, &whole) == 0) return;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EACCES) {
            fd_ = -1;
            return;
        }
        // Polled rather than waited on in F_OFD_SETLKW: a reader's lock taken while another
        // writer's is released would hold that wait for ever.
        struct flock holder = wholeFile(F_WRLCK);
        if (::fcntl(fd_, F_OFD_GETLK, &holder) != 0) {
            // Who holds it cannot be told: waited for as a writer would be.
            holder.l_type = F_WRLCK;
            holder.l_pid = -1;
        }
        if (holder.l_type == F_UNLCK) continue;  // released meanwhile
        const bool writer = holder.l_type == F_WRLCK && holder.l_pid == -1;
        if (!waiting) {
            waiting = true;
            seams.lockHeld(fd_);
        }
        const auto now = Clock::now();
        (writer ? writers : others) += now - last;
        last = now;
        if (!writer && others >= patience) throw OutputFile::CannotWrite("cannot write " + shown + ": another program holds a lock on it");
        if (writers + others >= moment) {
            if (writer && !toldOfWriter) {
                toldOfWriter = true;
                say(program + ": waiting for another writer of " + shown + " to finish\n");
            } else if (!writer && !toldOfOther) {
                toldOfOther = true;
                say(program + ": waiting up to " + seconds(long(patience.count())) + " for another program's lock on " + shown + "\n");
            }
        }
        const auto left = writer ? pause : std::min<Clock::duration>(pause, patience - others);
        const timespec rest{time_t(0), long(std::chrono::duration_cast<std::chrono::nanoseconds>(left).count())};
        ::nanosleep(&rest, nullptr);
        pause = std::min(pause * 2, longestPause);
    }
}

WriteLock::~WriteLock() {
    if (fd_ < 0) return;
    struct flock whole = wholeFile(F_UNLCK);
    ::fcntl(fd_, F_OFD_SETLK, &whole);
}

}  // namespace OutputFiles::detail
