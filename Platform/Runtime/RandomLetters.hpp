#pragma once
#include <cstddef>
#include <string>

namespace Runtime {

// `count` letters and digits drawn from the system's random source, for a name of a file or
// folder that nobody can guess ahead of its making (another user who could would put something
// of theirs there first). Where that source cannot answer yet, the clock and the process stand
// in: only unlikely to meet another's, and a name taken is made again by its caller.
std::string randomLetters(std::size_t count);

}  // namespace Runtime
