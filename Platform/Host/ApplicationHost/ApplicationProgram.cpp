/*
 * Runs an application bundle's program in two calls made in order: prepare reads the command line
 * and either ends the program with a status or gets it ready, and only when it returns no status
 * does run follow. prepare may hand the URLs to an already running instance and end there;
 * otherwise it keeps that instance in instance_, installs the window back end and registers the
 * desktop entry. run launches the App, sizes its first window before it shows, runs the main loop,
 * writes the snapshot if one was asked for, then tears the application down. options_, urls_ and
 * instance_ carry what prepare learned into run.
 */
#include "Host/ApplicationHost/ApplicationProgram.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "AppKit/DesktopEntry.hpp"
#include "AppKit/NSApplication.hpp"
#include "AppKit/NSWindow.hpp"
#include "AppKit/NSWorkspace.hpp"
#include "Dispatch/RunLoop.hpp"
#include "Foundation/Bundle.hpp"
#include "Foundation/QuotedText.hpp"
#include "Host/WindowBackends/BackendSelection.hpp"
#include "Host/WindowBackends/HeadlessBackend.hpp"
#include "Runtime/HoldStandardDescriptors.hpp"

namespace ApplicationHost {

namespace {

// The exit statuses the usage text promises: 0 done or handed over, 1 the hand-over or back end
// failed, 2 bad input.
constexpr int success = 0, failure = 1, badInput = 2;

// Empty when the link cannot be read, since the error code is set instead of throwing; the
// constructor then names the program "application".
std::string executablePath() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}


// What a later start hands over: its URLs, or none. Either way the application comes to the
// front, what Hide hid back, with its key window (else its frontmost) in front with the focus,
// as a second launch of a running application does; then it opens the URLs.
void receiveHandOff(const std::vector<std::string>& texts) {
    // Texts that do not parse as URLs are dropped without a word, so a hand-over of only bad texts
    // just brings the application to the front.
    auto& app = AppKit::NSApplication::shared();
    std::vector<Foundation::URL> urls;
    for (auto& t : texts)
        if (auto url = Foundation::URL::fromString(t)) urls.push_back(*url);
    auto windows = app.windows();
    // Only an application that is already active, has windows and has no key window gets its first
    // window made key here, before activate.
    if (app.isActive() && !app.keyWindow() && !windows.empty()) windows.front()->makeKeyAndOrderFront();
    app.activate();
    app.open(urls);
}

}  // namespace

ApplicationProgram::ApplicationProgram(std::vector<std::string> arguments, std::ostream& out, std::ostream& err)
    : arguments_(std::move(arguments)), out_(out), err_(err) {
    auto bundle = Foundation::Bundle::main();
    // No main bundle or no identifier leaves identifier_ empty, and prepare then never contacts
    // another instance nor registers an entry.
    identifier_ = bundle ? bundle->bundleIdentifier().value_or("") : "";
    name_ = std::filesystem::path(executablePath()).filename().string();
    if (name_.empty()) name_ = "application";
}

ApplicationProgram::~ApplicationProgram() = default;

// Prefixes the message with the program's name, so that callers can write return fail(...).
int ApplicationProgram::fail(int status, const std::string& message) {
    err_ << name_ << ": " << message << "\n";
    return status;
}

std::string ApplicationProgram::usage() const {
    return "usage: " + name_ + " [--snapshot FILE.png] [--size WxH] [--seconds S] [URL...]\n"
           "  --snapshot FILE.png  write the window's picture when the run ends (after its first\n"
           "                       frames, or --seconds) and quit\n"
           "  --size WxH           the window's size in points, 1...8192 each (a window of fixed\n"
           "                       size shows its content scaled into it)\n"
           "  --seconds S          end the run after S seconds, 0...1000000\n"
           "  URL...               URLs for the application to open\n"
           "Started while it runs, it hands its URLs to the running application (with none, brings\n"
           "that to the front) and ends. --help or -h prints this text.\n"
           "Exit status: 0 done, or handed over; 1 the running application did not take the\n"
           "hand-over, or the display was lost; 2 bad options, a picture that could not be written,\n"
           "or a window with no display to be shown on.\n";
}

std::optional<int> ApplicationProgram::prepare() {
    // Help is looked for before anything is parsed, so --help wins even next to a bad option.
    for (const auto& arg : arguments_)
        if (arg == "--help" || arg == "-h") {
            out_ << usage();
            return success;
        }
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        const std::string& arg = arguments_[i];
        try {
            // take consumes a known option, and may move i past its value; a bad value throws
            // OptionError, which becomes status 2.
            if (options_.take(arguments_, i)) continue;
        } catch (const WindowBackends::OptionError& e) {
            return fail(badInput, e.what());
        }
        // Anything left that starts with "-" is an unknown option, so a lone "-" is refused here
        // rather than read as a URL.
        if (arg.rfind("-", 0) == 0)
            return fail(badInput, "unknown option " + Foundation::quotedText(arg) +
                                      "; use [--snapshot FILE.png] [--size WxH] [--seconds S] [URL...] (see --help)");
        auto url = Foundation::URL::fromString(arg);
        // A text with no scheme, such as "example.org", is refused as well.
        if (!url || !url->scheme()) return fail(badInput, Foundation::quotedText(arg) + " is not a URL");
        urls_.push_back(*url);
    }

    const bool ownRun = !options_.snapshot && !identifier_.empty();
    if (ownRun) {
        std::vector<std::string> texts;
        for (auto& u : urls_) texts.push_back(u.absoluteString());
        // receiveHandOff is what this instance runs when a later start hands its URLs over.
        auto start = AppKit::ApplicationInstance::start(identifier_, texts, receiveHandOff);
        switch (start.outcome) {
        case AppKit::ApplicationInstance::Start::Outcome::handedOver: return success;
        case AppKit::ApplicationInstance::Start::Outcome::failed: return fail(failure, start.error);
        // Another start could not find this one, so the run goes on with no instance kept, after a
        // warning.
        case AppKit::ApplicationInstance::Start::Outcome::alone:
            err_ << name_ << ": runs alone, other starts cannot reach it: " << start.error << "\n";
            break;
        // Held until the end of run, where it is released last.
        case AppKit::ApplicationInstance::Start::Outcome::running: instance_ = std::move(start.instance); break;
        }
    }

    try {
        WindowBackends::installWindowBackend();
    } catch (const std::runtime_error& e) {
        return fail(failure, e.what());
    }
    // A non-empty problem ends the program with status 2; the header's rule is that offscreen
    // needs --snapshot or --seconds.
    if (auto problem = options_.offscreenProblem("the window")) return fail(badInput, *problem);
    if (ownRun) registerDesktopEntry();
    return std::nullopt;
}

void ApplicationProgram::registerDesktopEntry() {
    auto bundle = Foundation::Bundle::main();
    if (!bundle) return;
    auto entry = AppKit::DesktopEntry::forBundle(*bundle, executablePath());
    if (!entry || entry->mimeTypes.empty()) return;
    std::string error;
    // The schemes are registered only when the entry was installed; either failure is only a
    // warning.
    if (!entry->install(&error) || !entry->registerSchemes(&error))
        err_ << name_ << ": its links cannot reach it from other programs: " << error << "\n";
}

int ApplicationProgram::run(const Launch& launch) {
    auto& app = AppKit::NSApplication::shared();
    auto& loop = Dispatch::RunLoop::main();
    // The URLs it was started with wait for launching to finish.
    app.open(urls_);
    AppKit::NSWorkspace::shared().setOpensLinksExternally(true);
    std::shared_ptr<AppKit::NSWindow> window;
    // Only the first window opened is captured and sized; later windows are left as they open.
    auto runtime = launch([&](AppKit::NSWindow& opened) {
        if (window) return;
        window = opened.sharedAs<AppKit::NSWindow>();
        // Before it shows: the window manager places a window by the size it first shows at.
        const CoreGraphics::CGSize asked = options_.size.value_or(opened.contentSize()), size = sizeOnScreen(opened, asked);
        // The window is resized only when --size was given or the screen made it smaller.
        if (options_.size || size != asked) sizeWindow(opened, size);
    });
    app.activate();
    // Until Quit or the window closes (both stop the loop), or the time asked is up; a picture
    // alone waits for the first frames of what animates.
    constexpr double firstFrames = 0.05;
    // With no --seconds the wait is 0.05 seconds for a picture and 1e9 seconds otherwise, which in
    // practice lasts until Quit or a closed window stops the loop.
    if (!app.isTerminated()) loop.runFor(options_.seconds.value_or(options_.snapshot ? firstFrames : 1e9));

    int status = success;
    if (options_.snapshot) {
        std::string error;
        // No window gives status 1, while a picture that cannot be written gives status 2.
        if (!window) {
            status = fail(failure, "cannot write " + *options_.snapshot + ": the application has no window");
        } else if (!WindowBackends::writeSnapshot(*window, *options_.snapshot, &error)) {
            status = fail(badInput, error);
        } else {
            const CoreGraphics::CGFloat s = window->backingScaleFactor();
            // Pixels are points times the backing scale, rounded to nearest: 400 points at scale 2
            // prints 800.
            out_ << "wrote " << *options_.snapshot << " (" << int(window->contentSize().width * s + 0.5) << "x"
                 << int(window->contentSize().height * s + 0.5) << ")\n";
        }
    }
    if (!app.isTerminated()) app.terminate();
    // Teardown order: the app terminates, windows close, the loop drains what closing queued, then
    // the App runtime goes, and the instance is released last.
    for (auto& w : app.windows()) w->close();
    loop.runUntilIdle();
    runtime.reset();
    instance_.reset();
    return status;
}

CoreGraphics::CGSize ApplicationProgram::sizeOnScreen(const AppKit::NSWindow& window, CoreGraphics::CGSize asked) {
    // A resizable window the window manager fits; a picture is of the size asked.
    if (window.isResizable() || options_.snapshot) return asked;
    const auto room = WindowBackends::roomForAWindow();
    // An unknown room, or one with a side of zero or less, leaves the asked size as it is.
    if (!room || room->first <= 0 || room->second <= 0) return asked;
    const CoreGraphics::CGFloat s = window.backingScaleFactor();
    // The room comes in pixels and is turned into points: 1920x1080 at scale 2 gives 960x540.
    const CoreGraphics::CGSize points{room->first / s, room->second / s}, size = fitted(asked, points);
    if (size != asked)
        err_ << name_ << ": a window of " << asked.width << "x" << asked.height << " does not fit on the screen (room for " << points.width
             << "x" << points.height << " inside its frame): shown at " << size.width << "x" << size.height << ", its proportions kept\n";
    return size;
}

CoreGraphics::CGSize ApplicationProgram::fitted(CoreGraphics::CGSize size, CoreGraphics::CGSize room) {
    if (size.width <= room.width && size.height <= room.height) return size;
    // The side that limits it takes the room's whole length.
    auto whole = [](CoreGraphics::CGFloat length) { return std::max<CoreGraphics::CGFloat>(1, std::floor(length)); };
    // Cross-multiplying compares the proportions without dividing. For 2000x1000 in 800x600,
    // 800*1000 <= 600*2000, so the width limits and the result is 800x400; whole floors each side
    // and keeps it at least 1.
    if (room.width * size.height <= room.height * size.width) return {whole(room.width), whole(size.height * room.width / size.width)};
    return {whole(size.width * room.height / size.height), whole(room.height)};
}

void ApplicationProgram::sizeWindow(AppKit::NSWindow& window, CoreGraphics::CGSize size) {
    // Read before setContentSize, since the scale is worked out from the size the content was laid
    // out at.
    const CoreGraphics::CGSize own = window.contentSize();
    if (!window.isResizable()) {
        // Equal minimum and maximum keep a window of fixed size at exactly the size asked.
        window.setContentMinSize(size);
        window.setContentMaxSize(size);
    }
    window.setContentSize(size);
    // Content of a fixed size is shown whole, scaled into the size asked, on the window's
    // background where the proportions differ; a resizable window lays its content out anew.
    auto view = window.contentView();
    // Also stops when the content size is zero, which would otherwise be divided by below.
    if (!view || window.isResizable() || own.width <= 0 || own.height <= 0) return;
    const CoreGraphics::CGFloat scale = std::min(size.width / own.width, size.height / own.height);
    // For content of 400x300 put into 800x400, the scale is min(2, 1.33) = 1.33 and the bounds
    // become 600x300, so all 300 points of height fit and the width has room to spare.
    view->setBoundsSize({size.width / scale, size.height / scale});
}

int runApplication(int argc, char** argv, const ApplicationProgram::Launch& launch) {
    Runtime::holdStandardDescriptors();
    // argv[0] is left out; the program's name comes from /proc/self/exe instead.
    ApplicationProgram program(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (auto status = program.prepare()) return *status;
    return program.run(launch);
}

}  // namespace ApplicationHost
