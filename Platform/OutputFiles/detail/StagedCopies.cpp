/*
 * Registers staged files so the process ending can settle them, in slots held by a chain of
 * 16-slot chunks that only grows. A writer claims a slot, settles it with the file's device and
 * inode, may mark it kept with a notice, and retires it; settleAll takes each present slot and
 * either prints its notice or removes the file. Atomic state exchanges decide whether the writer
 * or the ending acts on a slot.
 */
#include "OutputFiles/detail/StagedCopies.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <mutex>

#include "OutputFiles/detail/Notice.hpp"
#include "OutputFiles/detail/StandardError.hpp"

namespace OutputFiles::detail::StagedCopies {

namespace {

// settling: claimed or being retired, fields in flux; present: the file exists with known
// identity; ended: taken by the ending and never handed back.
enum State : int { vacant, settling, present, ended };
// decided is set only by the ending, so a later keepOnEnding or removeOnEnding fails and tells the
// writer the choice is made.
enum Keeping : int { toRemove, toKeep, decided };

struct Slot {
    std::atomic<int> state{vacant};
    std::atomic<int> keeping{toRemove};
    int folder = -1;
    char name[NAME_MAX + 1] = {};
    dev_t device = 0;
    ino_t inode = 0;
    Notice* notice = nullptr;
};

struct Chunk {
    Slot slots[16];
    std::atomic<Chunk*> next{nullptr};
};

std::mutex claiming;
Chunk first;

Slot& at(int slot) {
    Chunk* chunk = &first;
    const int perChunk = int(std::size(chunk->slots));
    // Follows slot / 16 links: slot 35 is in the third chunk, at index 3.
    for (int i = slot / perChunk; i > 0; --i) chunk = chunk->next.load(std::memory_order_acquire);
    return chunk->slots[slot % perChunk];
}

void release(Slot& s) {
    std::lock_guard lock(claiming);
    s.keeping.store(toRemove, std::memory_order_relaxed);
    s.notice = nullptr;
    s.state.store(vacant, std::memory_order_release);
}

// Takes the slot from the writer once it is settled; false where it is vacant, or still
// settling at the deadline.
bool take(Slot& s, const Deadline& deadline) {
    for (;;) {
        int state = s.state.load();  // sequentially consistent: see claim()
        if (state == vacant || state == ended) return false;
        if (state == present && s.state.compare_exchange_strong(state, ended, std::memory_order_acq_rel)) return true;
        if (state == settling) {
            if (deadline.passed()) return false;
            sched_yield();
        }
    }
}

}  // namespace

int claim(int folder, const char* name) {
    const std::size_t length = std::strlen(name);
    if (length > NAME_MAX) return -1;
    std::lock_guard lock(claiming);
    int index = 0;
    for (Chunk* chunk = &first;; chunk = chunk->next.load(std::memory_order_relaxed)) {
        for (Slot& s : chunk->slots) {
            if (s.state.load(std::memory_order_relaxed) == vacant) {
                s.folder = folder;
                std::memcpy(s.name, name, length + 1);
                // Sequentially consistent, with the ending's own mark: either it sees this slot
                // settling, or the one who claims it sees the ending under way.
                s.state.store(settling, std::memory_order_seq_cst);
                return index;
            }
            ++index;
        }
        // With every slot in use a new chunk is linked under the mutex and the scan goes on into
        // it; chunks are never freed, so at() and settleAll follow links without the lock.
        if (!chunk->next.load(std::memory_order_relaxed)) chunk->next.store(new Chunk, std::memory_order_release);
    }
}

void settle(int slot, bool exists, dev_t device, ino_t inode) {
    Slot& s = at(slot);
    // A file that was never created gives its slot back at once.
    if (!exists) return release(s);
    s.device = device;
    s.inode = inode;
    s.state.store(present, std::memory_order_release);
}

bool keepOnEnding(int slot, Notice& notice) {
    Slot& s = at(slot);
    // Stored before the exchange, whose release makes it visible to an ending that then reads
    // toKeep.
    s.notice = &notice;
    int expected = toRemove;
    return s.keeping.compare_exchange_strong(expected, toKeep, std::memory_order_acq_rel);
}

bool removeOnEnding(int slot) {
    int expected = toKeep;
    return at(slot).keeping.compare_exchange_strong(expected, toRemove, std::memory_order_acq_rel);
}

bool retire(int slot, bool keep) {
    Slot& s = at(slot);
    int expected = present;
    // Moving present to settling makes the ending's take wait; false means the ending took the
    // slot first.
    if (!s.state.compare_exchange_strong(expected, settling, std::memory_order_acq_rel)) return false;
    if (!keep) removeIfStill(s.folder, s.name, s.device, s.inode);
    release(s);
    return true;
}

void removeIfStill(int folder, const char* name, dev_t device, ino_t inode) {
    struct stat now;
    // Removes only where the name still leads to the same device and inode, not following a link,
    // so a file swapped in under the name stays.
    if (::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == device && now.st_ino == inode)
        ::unlinkat(folder, name, 0);
}

void settleAll(const char* cause, const Deadline& deadline) {
    for (Chunk* chunk = &first; chunk; chunk = chunk->next.load(std::memory_order_acquire)) {
        for (Slot& s : chunk->slots) {
            if (!take(s, deadline)) continue;
            if (s.keeping.exchange(decided, std::memory_order_acq_rel) == toKeep) {
                // Kept whether or not the line gets out: it may hold the only whole new content.
                (void)StandardError::write(s.notice->lineFor(cause), deadline);
            } else {
                removeIfStill(s.folder, s.name, s.device, s.inode);
            }
        }
    }
}

}  // namespace OutputFiles::detail::StagedCopies
