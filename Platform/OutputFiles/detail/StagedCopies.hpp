#pragma once
#include <sys/types.h>

#include "OutputFiles/detail/Deadline.hpp"

namespace OutputFiles::detail {

class Notice;

// The process's staged files, which the ending settles: removed, or kept and named where one
// holds the only whole new content of a file being written over. Each has a slot, claimed
// before its file can exist and given up once it is gone, and read lock-free by the ending.
// Every change the writer makes to a slot is a compare-and-swap that fails once the ending has
// taken the slot: the ending decides once, and a writer that finds the slot taken must go no
// further (the process is ending). Slots are never given back to the system, so that the
// ending reads no freed memory.
namespace StagedCopies {

// Claims a slot for `name`, about to be created in the folder open as `folder` (which stays
// open while the slot is held); -1 where the name is too long to be a file's.
int claim(int folder, const char* name);

// The file a claimed slot names exists now, as the file `device` and `inode` (the ending
// removes it from now on), or was not created (the slot is given up).
void settle(int slot, bool exists, dev_t device, ino_t inode);

// From `keepOnEnding` until `removeOnEnding` the file holds the only whole new content of a
// file being written over: an ending keeps it and writes `notice`, which lives until then.
// False where the ending has taken the slot already.
bool keepOnEnding(int slot, Notice& notice);
bool removeOnEnding(int slot);

// Gives up the slot, removing its file first unless `keep` (where its name still leads to it).
// False where the ending has taken the slot already; nothing is done then.
bool retire(int slot, bool keep);

// The ending: removes each file, or keeps it and writes its notice with `cause`. A slot that
// is being created or retired is waited for until `deadline`, and left as it is after it.
// Async-signal-safe.
void settleAll(const char* cause, const Deadline& deadline);

// Removes `name` from `folder` where it is still the file `device` and `inode`, nothing else.
// Async-signal-safe.
void removeIfStill(int folder, const char* name, dev_t device, ino_t inode);

}  // namespace StagedCopies

}  // namespace OutputFiles::detail
