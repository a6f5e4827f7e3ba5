#pragma once

namespace Runtime {

// Holds descriptors 0, 1 and 2 open for the whole run: a program started with one of them closed
// (`2>&-`) would otherwise hand that number to the next file it opens, and what is read from or
// written to the standard stream would go to that file, or into a picture being filled. Each one
// found closed is opened read-only on `placeholder`, so reading gives nothing and writing fails,
// as on the stream closed. Call it first in main, before anything opens a file.
//
// It assumes `placeholder` (/dev/null) opens. Where it does not (a chroot without /dev), the root
// folder opened read-only holds the place: reading and writing fail there too. Where neither
// opens (no descriptor left to the process), the place stays closed.
void holdStandardDescriptors(const char* placeholder = "/dev/null");

}  // namespace Runtime
