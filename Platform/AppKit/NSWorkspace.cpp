/*
 * Routes URL opening for the process. open records each URL, then reads the handler map and the
 * external flag under one lock and acts after releasing it. A handler registered in this process
 * runs later on the main queue. Otherwise, with external opening on, http and https go to
 * xdg-open, and other schemes go to a desktop-entry application, either handed to its running
 * instance or started fresh. Failures that leave nothing to open print one line on standard error.
 * Handler keys are stored lowercased, so every lookup goes through lower.
 */
#include "AppKit/NSWorkspace.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "AppKit/ApplicationInstance.hpp"
#include "AppKit/DesktopEntry.hpp"
#include "Dispatch/DispatchQueue.hpp"
#include "Foundation/QuotedText.hpp"

extern char** environ;

namespace AppKit {

namespace {
std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// xdg-open on the PATH, or empty.
std::string findXdgOpen() {
    const char* path = std::getenv("PATH");
    // When PATH is unset, these two directories are searched instead.
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The last directory has no colon after it, so the loop runs while start <= size. For
    // "/usr/bin:/bin" it tries "/usr/bin" (end 8), then "/bin" (end 13), and stops once start is
    // 14.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/xdg-open";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Starts a program (searched on the PATH) in a session of its own, so that it outlives this
// process, and reaps it when it ends.
bool spawn(std::vector<std::string> args) {
    if (args.empty()) return false;
    std::vector<char*> argv;
    // argv points into the strings of `args`, which this function owns by value, so the pointers
    // stay valid through posix_spawnp.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // POSIX_SPAWN_SETSID puts the child in a new session, so it is detached from this process's
    // terminal and process group.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // posix_spawnp searches PATH for argv[0] and returns an error number instead of setting errno;
    // any nonzero result means nothing started.
    const int result = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) return false;
    // A launched application may run for long: its own thread waits, not a pool's.
    std::thread([pid] {
        int status = 0;
        // Waiting reaps the child, so no zombie remains when it exits.
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

// What a person clicked that opens nothing is said, on the program's standard error.
void report(const std::string& message) { std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str()); }

// A URL as a report names it.
std::string quoted(const std::string& url, NSWorkspace::LinkSource source) {
    // Outside URLs use quotedText's default form, which the header says is cut short. The
    // program's own URLs pass npos to keep the whole text.
    return source == NSWorkspace::LinkSource::outside ? Foundation::quotedText(url) : Foundation::quotedText(url, std::string_view::npos);
}

bool launchBrowser(const std::string& url, NSWorkspace::LinkSource source) {
    const std::string tool = findXdgOpen();
    if (!tool.empty() && spawn({tool, url})) return true;
    report("cannot open " + quoted(url, source) + ": no browser could be started (" +
           (tool.empty() ? "xdg-open is not installed" : tool + " could not be run") + ")");
    return false;
}

// The application of another process that handles the URL's scheme: its running instance, or
// the application started with the URL.
bool openInApplication(const std::string& scheme, const Foundation::URL& url, NSWorkspace::LinkSource source) {
    auto entry = DesktopEntry::handlerForScheme(scheme);
    // When no desktop entry claims the scheme, open returns false and nothing is reported.
    if (!entry) return false;
    std::string error;
    switch (ApplicationInstance::handOff(entry->applicationIdentifier(), {url.absoluteString()}, &error)) {
    case ApplicationInstance::HandOff::delivered: return true;
    case ApplicationInstance::HandOff::noInstance: return spawn(entry->commandLine(url.absoluteString()));
    case ApplicationInstance::HandOff::failed:
        report("cannot open " + quoted(url.absoluteString(), source) + " in " + entry->name + ": " + error);
        return false;
    }
    return false;
}
}  // namespace

// A function-local static is built once on first use, and C++ makes that initialisation
// thread-safe.
NSWorkspace& NSWorkspace::shared() {
    static NSWorkspace workspace;
    return workspace;
}

bool NSWorkspace::open(const Foundation::URL& url, LinkSource source) {
    URLHandler handler;
    bool external = false;
    // A URL without a scheme gives "", which matches no usual handler and is refused further down.
    std::string scheme = lower(url.scheme().value_or(""));
    {
        // Recording happens before any decision, so refused URLs are listed in openedURLs too. The
        // handler is copied out so that it runs without the lock held.
        std::lock_guard lock(mutex_);
        opened_.push_back(url);
        if (auto it = handlers_.find(scheme); it != handlers_.end()) handler = it->second;
        external = external_;
    }
    if (handler) {
        // The handler and the URL are captured by value. open returns true before the handler has
        // run.
        Dispatch::DispatchQueue::main().async([handler, url] { handler(url); });
        return true;
    }
    // With external opening off, http and https still count as opened, because they are only
    // recorded.
    if (scheme == "http" || scheme == "https") return external ? launchBrowser(url.absoluteString(), source) : true;
    if (!external || scheme.empty() || scheme == "file") return false;
    return openInApplication(scheme, url, source);
}

std::vector<Foundation::URL> NSWorkspace::openedURLs() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

void NSWorkspace::clearOpenedURLs() {
    std::lock_guard lock(mutex_);
    opened_.clear();
}

void NSWorkspace::setURLHandler(const std::string& scheme, URLHandler handler) {
    std::lock_guard lock(mutex_);
    handlers_[lower(scheme)] = std::move(handler);
}

void NSWorkspace::removeURLHandler(const std::string& scheme) {
    std::lock_guard lock(mutex_);
    handlers_.erase(lower(scheme));
}

bool NSWorkspace::hasURLHandler(const std::string& scheme) const {
    std::lock_guard lock(mutex_);
    return handlers_.count(lower(scheme)) != 0;
}

}  // namespace AppKit
