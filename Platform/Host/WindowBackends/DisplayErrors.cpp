#include "Host/WindowBackends/DisplayErrors.hpp"

// Before Xlib, whose macros clash with everyday names.
#include "OutputFiles/Ending.hpp"
#include "Runtime/FileDescriptor.hpp"

#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <string>

namespace WindowBackends {

namespace {

// "PROGRAM: the connection to the display NAME is lost", made as the handler is set, so that the
// ending formats nothing and takes no lock (stdio's may be another thread's, stuck on a full
// pipe). Never destroyed: the ending may run as the program tears down.
std::string& lostLine() {
    static std::string* line = new std::string;
    return *line;
}

int onLostDisplay(Display*) { OutputFiles::endAtOnce(1, "a lost display", lostLine()); }

// X's names of its own errors; an extension's are given by number.
const char* nameOf(int code) {
    static const char* const names[] = {"Success",     "BadRequest", "BadValue",  "BadWindow",   "BadPixmap",   "BadAtom",
                                        "BadCursor",   "BadFont",    "BadMatch",  "BadDrawable", "BadAccess",   "BadAlloc",
                                        "BadColor",    "BadGC",      "BadIDChoice", "BadName",   "BadLength",   "BadImplementation"};
    return code >= 0 && code < int(sizeof names / sizeof *names) ? names[code] : nullptr;
}

}  // namespace

// Xlib's handlers, which reach into the process's DisplayErrors.
struct ErrorHandlers {
    static int onError(Display*, XErrorEvent* error) {
        DisplayErrors& errors = DisplayErrors::shared();
        if (errors.isExpected(error->error_code, error->resourceid)) {
            // The first news of a window gone may be an error about it.
            if (error->error_code != BadMatch && errors.remembers(error->resourceid)) errors.windowGone();
            errors.passedOver_.fetch_add(1, std::memory_order_relaxed);
            return 0;
        }
        const std::size_t said = errors.said_.fetch_add(1, std::memory_order_relaxed) + 1;
        if (said > DisplayErrors::linesAtMost) return 0;
        char code[24];
        const char* name = nameOf(error->error_code);
        if (!name) std::snprintf(code, sizeof code, "error %d", int(error->error_code));
        char line[256];
        const int length = std::snprintf(line, sizeof line, "%s: the display refused request %d.%d: %s, about 0x%lx; going on%s\n",
                                         program_invocation_short_name, int(error->request_code), int(error->minor_code), name ? name : code,
                                         error->resourceid, said == DisplayErrors::linesAtMost ? " (later such errors are not said)" : "");
        if (length > 0) Runtime::writeAll(STDERR_FILENO, line, std::min(std::size_t(length), sizeof line - 1));
        return 0;
    }
};

void DisplayErrors::handle() {
    // The name Xlib opens, as SDL opens the display it names.
    const char* name = XDisplayName(nullptr);
    lostLine() = std::string(program_invocation_short_name) + ": the connection to the display " + (name ? name : "") + " is lost\n";
    XSetIOErrorHandler(&onLostDisplay);
    XSetErrorHandler(&ErrorHandlers::onError);
}

DisplayErrors& DisplayErrors::shared() {
    // Never destroyed: Xlib may report an error as the program tears down.
    static DisplayErrors* errors = new DisplayErrors;
    return *errors;
}

void DisplayErrors::remember(unsigned long window) {
    if (window == 0 || remembers(window)) return;
    had_[next_].store(window, std::memory_order_relaxed);
    next_ = (next_ + 1) % had_.size();
}

bool DisplayErrors::remembers(unsigned long window) const {
    return window != 0 && std::any_of(had_.begin(), had_.end(), [&](const auto& had) { return had.load(std::memory_order_relaxed) == window; });
}

bool DisplayErrors::isExpected(int errorCode, unsigned long resource) const {
    // BadMatch: a window taken off the screen cannot take the focus, nor be read.
    const bool notThere = errorCode == BadWindow || errorCode == BadDrawable || errorCode == BadGC || errorCode == BadPixmap ||
                          errorCode == BadMatch;
    return notThere && (remembers(resource) || aWindowWent_.load(std::memory_order_relaxed));
}

}  // namespace WindowBackends
