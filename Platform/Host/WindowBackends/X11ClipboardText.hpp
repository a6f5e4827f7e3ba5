#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace WindowBackends {

// The desktop's clipboard text (the CLIPBOARD selection as UTF-8), asked of its owner on a
// connection to the X display of its own, and at most `mostBytes` of it taken from the server,
// cut at a character's start: the owner may offer megabytes, and only what is asked for comes
// into the process. `meanwhile` runs first and while it waits for the answer, so that the
// process's own SDL connection has sent its claim of the selection (a copy just made) and its
// window, when it owns the selection, answers too. None where nobody owns the selection, the
// owner offers no text (or hands it over piecewise, INCR), no display is reached, or no answer
// came within `seconds`. Main thread only, where `meanwhile` pumps SDL.
std::optional<std::string> x11ClipboardText(std::size_t mostBytes, const std::function<void()>& meanwhile, double seconds = 1);

}  // namespace WindowBackends
