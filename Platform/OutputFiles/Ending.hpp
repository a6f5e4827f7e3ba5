#pragma once
#include <string_view>

namespace OutputFiles {

// Ends the process at once with `status`, from any thread, as an ending signal that cannot wait
// ends it: `line` (made beforehand, with its newline) goes to standard error first, the writer's
// staged files are removed, and a staged copy that holds the only whole new content of a file
// being written over is kept and named, "ended by CAUSE". For what cannot go on, as a display
// that is lost. It takes no lock another thread may hold, runs nothing at exit, and waits on
// standard error no more than a moment, whatever it is (detail/StandardError.hpp); it runs once:
// an ending signal taken meanwhile, or a second call, waits for the first to end the process.
[[noreturn]] void endAtOnce(int status, const char* cause, std::string_view line);

}  // namespace OutputFiles
