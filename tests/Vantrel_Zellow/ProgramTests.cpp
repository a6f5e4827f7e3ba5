#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "AppKit/ApplicationInstance.hpp"
#include "AppKit/DesktopEntry.hpp"
#include "AppKit/NSApplication.hpp"
#include "Dispatch/DispatchQueue.hpp"
#include "AppKit/NSEvent.hpp"
#include "AppKit/NSViewController.hpp"
#include "AppKit/NSWorkspace.hpp"
#include "AppProgram.hpp"
#include "AppTestSupport.hpp"
#include "CoreGraphics/CGImage.hpp"
#include "Foundation/Strings.hpp"
#include "Host/ApplicationHost/ApplicationProgram.hpp"
#include "Host/AudioHost/Editor/EditCommand.hpp"
#include "Host/WindowBackends/BackendSelection.hpp"
#include "SwiftUI/NSHostingView.hpp"
#include "TestSupport/Display.hpp"
#include "TestSupport/IntrudingXClient.hpp"
#include "TestSupport/OtherXClient.hpp"
#include "TestSupport/ScratchDirectory.hpp"
#include "TestSupport/SpawnProcess.hpp"
#include "TestSupport/WindowManager.hpp"
#include "TestSupport/XErrorsIgnored.hpp"
#include "Vantrel_Zellow_Extension/Engine/Settings.hpp"

namespace {

namespace fs = std::filesystem;
using AppTest::AppProgram;
using AppTest::appExecutable;
using AppTest::eventually;

constexpr const char* identifier = "org.vantrel.zellow";
constexpr const char* appFeedPath = "/vantrel_zellow/vantrelzellow.xml";
const std::string appex = AppTest::appBundle + "/Contents/PlugIns/Vantrel_Zellow_Extension.appex";

// The application's program in processes of its own, with XDG folders of the test's (so the
// user's desktop is never touched) and the update feed from the test's loopback server: the
// application's path lists the running version, the editor's a newer one.
class ProgramTest : public TestSupport::ScratchDirectoryTest {
protected:
    void SetUp() override {
        TestSupport::ScratchDirectoryTest::SetUp();
        for (const char* d : {"data", "config", "runtime", "output"}) fs::create_directories(path(d));
        ::chmod(path("runtime").c_str(), 0700);
        server = std::make_unique<LoopbackServer>(
            [this](const std::string& request) {
                if (request.rfind(std::string("GET ") + appFeedPath, 0) == 0) ++appChecks;
                return LoopbackServer::response(200, AppTest::feed(request.rfind("GET /editor.xml", 0) == 0 ? "9.9" : "1.0.0"));
            },
            "", std::chrono::seconds(300));
        environment = {{"XDG_DATA_HOME", path("data")},
                       {"XDG_DATA_DIRS", path("none")},
                       {"XDG_CONFIG_HOME", path("config")},
                       {"XDG_CONFIG_DIRS", path("none")},
                       {"XDG_RUNTIME_DIR", path("runtime")},
                       {"VZ_UPDATE_FEED_REDIRECT", server->url(appFeedPath)}};
        for (auto& e : AppTest::sanitizerEnvironment()) environment.push_back(e);
        // This process reaches the application as the editor's host does, through these too;
        // what it starts inherits them.
        for (auto& [name, value] : environment) {
            if (const char* v = std::getenv(name.c_str())) saved.emplace_back(name, v);
            else saved.emplace_back(name, std::nullopt);
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    void TearDown() override {
        if (const pid_t running = AppKit::ApplicationInstance::runningProcess(identifier)) {
            ::kill(running, SIGTERM);
            eventually([] { return AppKit::ApplicationInstance::runningProcess(identifier) == 0; }, 30);
        }
        for (auto& [name, value] : saved)
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        ::unsetenv("VZ_WINDOW_BACKEND");
        AppKit::NSWorkspace::shared().setOpensLinksExternally(false);
        AppKit::NSApplication::shared().resetForTesting();
        AppKit::NSApplication::shared().setWindowBackend(nullptr);
        Vantrel_Zellow_Extension::Settings::setDefaultUpdateFeedURL(std::nullopt);
        Foundation::Bundle::setMain(nullptr);
        Dispatch::DispatchQueue::waitForGlobalQueues();
        server.reset();
        TestSupport::ScratchDirectoryTest::TearDown();
    }

    std::unique_ptr<AppProgram> start(const std::vector<std::string>& arguments, const std::string& backend = "headless",
                                      std::vector<std::pair<std::string, std::string>> more = {}) {
        more.emplace_back("VZ_WINDOW_BACKEND", backend);
        return std::make_unique<AppProgram>(appExecutable, arguments, path("output"), more);
    }
    // Starts the application in a real window and waits until it is the running instance and
    // its main window shows with the focus, as `desktop` sees it (its X id in `main`).
    std::unique_ptr<AppProgram> startShown(const TestSupport::OtherXClient& desktop, TestSupport::OtherXClient::Window& main) {
        if (!desktop.connected()) {
            ADD_FAILURE() << "the display cannot be reached";
            return nullptr;
        }
        auto app = start({"--seconds", "120"}, "sdl");
        EXPECT_TRUE(eventually([&] { return AppKit::ApplicationInstance::runningProcess(identifier) == app->pid(); }, 60)) << app->err();
        EXPECT_TRUE(eventually([&] { return (main = desktop.windowOf(app->pid(), "Vantrel Zellow")) != 0 && desktop.focus() == main; }, 60))
            << "its window shows with the focus: " << app->err();
        return app;
    }
    // About opened from the shown application's menu with the display's keyboard: its X id once
    // it shows with the focus, else 0.
    static TestSupport::OtherXClient::Window openAbout(const TestSupport::OtherXClient& desktop, pid_t pid) {
        if (!TestSupport::WindowManager::run({"xdotool", "key", "F10", "Down", "Return"})) return 0;
        TestSupport::OtherXClient::Window about = 0;
        const bool opened = eventually([&] { return (about = desktop.windowOf(pid, "About Vantrel Zellow")) != 0 && desktop.focus() == about; }, 30);
        return opened ? about : 0;
    }
    // Starts the application and waits until it is the running instance and listens: a test
    // that stops it meanwhile would find an instance still starting up.
    std::unique_ptr<AppProgram> startRunning() {
        auto app = start({"--seconds", "120"});
        EXPECT_TRUE(eventually([&] { return AppKit::ApplicationInstance::runningProcess(identifier) == app->pid(); }, 60))
            << app->err();
        EXPECT_TRUE(eventually([] { return listensOn(AppKit::ApplicationInstance::socketPath(identifier)); }, 60)) << app->err();
        return app;
    }
    // Whether a socket of this name listens, as the kernel lists it: looking connects nothing.
    static bool listensOn(const std::string& path) {
        std::ifstream sockets("/proc/net/unix");
        std::string line;
        std::getline(sockets, line);  // the heading
        while (std::getline(sockets, line)) {
            std::istringstream fields(line);
            std::string slot, references, protocol, flags, type, state, inode, name;
            constexpr const char* accepting = "00010000";
            if (fields >> slot >> references >> protocol >> flags >> type >> state >> inode >> name && name == path && flags == accepting)
                return true;
        }
        return false;
    }

    // The effect's editor as `auhost edit` shows it (offscreen), its header announcing the
    // newer version the editor's feed lists; then its update link clicked as a person would.
    void clickTheEditorsUpdateLink() {
        Vantrel_Zellow_Extension::Settings::setDefaultUpdateFeedURL(*Foundation::URL::fromString(server->url("/editor.xml")));
        ::setenv("VZ_WINDOW_BACKEND", "headless", 1);
        source = std::make_unique<AudioHost::ExtensionUnitSource>(appex);
        session = std::make_unique<AudioHost::EditSession>(*source, AudioHost::EditOptions::parse({"--seconds", "0"}));
        // What the link starts runs as the desktop starts it.
        ::unsetenv("VZ_WINDOW_BACKEND");
        AppKit::NSWorkspace::shared().setOpensLinksExternally(true);
        auto& window = session->window();
        auto hosting = std::dynamic_pointer_cast<SwiftUI::NSHostingView>(window.contentViewController()->children()[0]->view());
        ASSERT_TRUE(hosting);
        ASSERT_TRUE(Dispatch::RunLoop::main().runUntil([&] { return hosting->graph().renderTree().findText("9.9 AVAILABLE") != nullptr; }, 30))
            << "the editor shows no update notice";
        const auto* link = hosting->graph().renderTree().findText("9.9 AVAILABLE");
        const CoreGraphics::CGPoint at = hosting->convertTo(CoreGraphics::CGPoint{link->frame.midX(), link->frame.midY()}, nullptr);
        auto w = window.sharedAs<AppKit::NSWindow>();
        for (auto type : {AppKit::EventType::leftMouseDown, AppKit::EventType::leftMouseUp}) {
            AppKit::NSApplication::shared().sendEvent(AppKit::NSEvent::mouseEvent(type, at, {}, 0, w, 1));
            Dispatch::RunLoop::main().runUntilIdle();
        }
        const auto opened = AppKit::NSWorkspace::shared().openedURLs();
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back().absoluteString(), "vantrelzellow://openAndUpdate");
    }

    // The programs' windows come and go while the test looks at them (a window listed may be gone
    // when it is asked about).
    TestSupport::XErrorsIgnored racing;
    std::unique_ptr<LoopbackServer> server;
    std::atomic<int> appChecks{0};
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    std::unique_ptr<AudioHost::ExtensionUnitSource> source;
    std::unique_ptr<AudioHost::EditSession> session;
};

// The program takes the options of `auhost edit`; a picture run writes the welcome window and
// nothing else: it registers nothing and leaves the running instance alone.
TEST_F(ProgramTest, RunsWithTheWindowOptionsAndRefusesWhatItCannotUse) {
    const std::string picture = path("output/app.png");
    auto run = start({"--snapshot", picture, "--seconds", "0.2"});
    ASSERT_EQ(run->wait(120), 0) << run->err();
    EXPECT_EQ(run->out(), "wrote " + picture + " (400x572)\n");
    EXPECT_TRUE(fs::exists(picture));
    EXPECT_FALSE(fs::exists(path("data/applications"))) << "a picture run registers nothing";
    auto larger = start({"--snapshot", picture, "--size", "500x700"});
    ASSERT_EQ(larger->wait(120), 0) << larger->err();
    EXPECT_EQ(larger->out(), "wrote " + picture + " (500x700)\n");

    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--bogus"},
         "Vantrel_Zellow: unknown option \"--bogus\"; use [--snapshot FILE.png] [--size WxH] [--seconds S] [URL...] (see --help)\n"},
        {{"--size", "0x10"}, "Vantrel_Zellow: --size takes WIDTHxHEIGHT in points, each 1...8192, not \"0x10\"\n"},
        {{"--seconds"}, "Vantrel_Zellow: --seconds needs a value\n"},
        // An option is never taken for the value of the one before it.
        {{"--snapshot", "--seconds", "0.1"}, "Vantrel_Zellow: --snapshot needs a value, not the option \"--seconds\"\n"},
        {{"--size", "--snapshot", picture}, "Vantrel_Zellow: --size needs a value, not the option \"--snapshot\"\n"},
        {{"--seconds", "--size", "10x10"}, "Vantrel_Zellow: --seconds needs a value, not the option \"--size\"\n"},
        {{"no url"}, "Vantrel_Zellow: \"no url\" is not a URL\n"},
        {{}, "Vantrel_Zellow: the window cannot be shown: there is no display to show it on; use --snapshot FILE.png or "
             "--seconds S to run it offscreen\n"},
    };
    for (const auto& c : cases) {
        auto bad = start(c.arguments);
        EXPECT_EQ(bad->wait(120), 2) << c.error;
        EXPECT_EQ(bad->err(), c.error);
    }
    EXPECT_EQ(appChecks, 0);
}

// --help and -h print the usage and end, whatever else is given and whether or not the
// application runs: nothing is handed over or shown.
TEST_F(ProgramTest, PrintsItsUsageForHelp) {
    auto running = startRunning();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--snapshot", "x.png", "--help"}, {"vantrelzellow://openAndUpdate", "-h"}}) {
        auto help = start(arguments);
        ASSERT_EQ(help->wait(60), 0) << help->err();
        EXPECT_EQ(help->out().rfind("usage: Vantrel_Zellow [--snapshot FILE.png] [--size WxH] [--seconds S] [URL...]\n", 0), 0u)
            << help->out();
        EXPECT_NE(help->out().find("--size WxH"), std::string::npos);
        EXPECT_EQ(help->err(), "");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(appChecks, 0) << "the URL given with --help went nowhere";
    EXPECT_FALSE(fs::exists(path("output/x.png")));
}

// A display named but not there is named in the one line that says why the window cannot be
// shown, by both programs, with the status their help gives for it.
TEST_F(ProgramTest, ADisplayThatIsNotThereIsNamed) {
    int number = 4000 + int(::getpid() % 20000);
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
    const std::string display = ":" + std::to_string(number);
    const std::string auhost = std::string(VZ_BINARY_DIR) + "/bin/auhost";
    // SDL's own reason follows the display's name.
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        std::string backend;
        int status;
        std::string error, endsWith;
    } cases[] = {
        {appExecutable, {}, "", 2, "Vantrel_Zellow: the window cannot be shown: SDL could not open the display " + display + " (DISPLAY): ",
         "; use --snapshot FILE.png or --seconds S to run it offscreen\n"},
        {appExecutable, {}, "sdl", 1, "Vantrel_Zellow: SDL could not open the display " + display + " (DISPLAY): ", "\n"},
        {auhost, {"--extension", appex, "edit"}, "", 2, "auhost: the editor cannot be shown: SDL could not open the display " + display + " (DISPLAY): ",
         "; use --snapshot FILE.png or --seconds S to run it offscreen\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program + " " + (c.backend.empty() ? "(its own choice)" : c.backend));
        // Without a runtime folder a Wayland library would add a line of its own.
        AppProgram run(c.program, c.arguments, path("output"),
                       {{"DISPLAY", display}, {"WAYLAND_DISPLAY", ""}, {"XDG_RUNTIME_DIR", c.program == auhost ? "" : path("runtime")},
                        {"VZ_WINDOW_BACKEND", c.backend}});
        EXPECT_EQ(run.wait(120), c.status);
        const std::string err = run.err();
        EXPECT_EQ(err.rfind(c.error, 0), 0u) << err;
        EXPECT_TRUE(err.size() >= c.endsWith.size() && err.compare(err.size() - c.endsWith.size(), c.endsWith.size(), c.endsWith) == 0) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    }
}

// Each program's help gives the reasons for each status it ends with: a lost display ends both
// with 1, which is not only the effect failing.
TEST_F(ProgramTest, EachProgramsHelpGivesEveryReasonForItsStatuses) {
    const std::string auhost = std::string(VZ_BINARY_DIR) + "/bin/auhost";
    auto statusesIn = [](const std::string& usage) {
        std::map<int, std::string> reasons;
        const auto at = usage.find("Exit status: ");
        if (at == std::string::npos) return reasons;
        std::string text = usage.substr(at + 13);
        for (auto& c : text)
            if (c == '\n') c = ' ';
        for (std::size_t start = 0; start < text.size();) {
            const auto end = std::min(text.find("; ", start), text.size());
            const std::string part = text.substr(start, end - start);
            if (!part.empty() && std::isdigit(static_cast<unsigned char>(part[0]))) reasons[part[0] - '0'] = part.substr(2);
            start = end + 2;
        }
        return reasons;
    };
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        std::map<int, std::vector<std::string>> reasons;
    } cases[] = {
        {auhost, {"--help"}, {{0, {"done"}}, {1, {"effect failed", "display was lost"}}, {2, {"bad input", "could not be written", "no display"}}}},
        {appExecutable, {"--help"},
         {{0, {"done", "handed over"}}, {1, {"did not take the hand-over", "display was lost"}}, {2, {"bad options", "could not be written", "no display"}}}},
    };
    for (const auto& c : cases) {
        AppProgram help(c.program, c.arguments, path("output"), {{"VZ_WINDOW_BACKEND", "headless"}});
        ASSERT_EQ(help.wait(60), 0) << help.err();
        const auto reasons = statusesIn(help.out());
        ASSERT_EQ(reasons.size(), c.reasons.size()) << help.out();
        for (const auto& [status, words] : c.reasons)
            for (const auto& word : words)
                EXPECT_NE(reasons.at(status).find(word), std::string::npos) << c.program << " status " << status << ": " << reasons.at(status);
    }
}

// A fixed window shows its content whole at any size asked: scaled into it, on the
// application's own background where the proportions differ.
TEST_F(ProgramTest, TheSizeAskedScalesTheWindowsContent) {
    const std::string own = path("output/own.png"), twice = path("output/twice.png"), small = path("output/small.png");
    for (auto [file, size] : {std::pair{own, std::string()}, std::pair{twice, std::string("800x1144")}, std::pair{small, std::string("300x200")}}) {
        std::vector<std::string> arguments{"--snapshot", file};
        if (!size.empty()) arguments.insert(arguments.end(), {"--size", size});
        auto run = start(arguments);
        ASSERT_EQ(run->wait(120), 0) << run->err();
    }
    auto one = CoreGraphics::CGImage::readPNG(own), two = CoreGraphics::CGImage::readPNG(twice),
         three = CoreGraphics::CGImage::readPNG(small);
    ASSERT_TRUE(one && two && three);
    ASSERT_EQ(two->width(), 800);
    ASSERT_EQ(two->height(), 1144);
    ASSERT_EQ(three->width(), 300);
    ASSERT_EQ(three->height(), 200);
    auto sum = [](const CoreGraphics::DisplayColor& c) { return c.r + c.g + c.b; };
    // Below the animated header, each pixel of the window's own size is four at twice the size.
    double difference = 0;
    int samples = 0;
    for (int y = 300; y < 572; y += 3)
        for (int x = 0; x < 400; x += 3) {
            const double big = (sum(two->pixel(2 * x, 2 * y)) + sum(two->pixel(2 * x + 1, 2 * y)) + sum(two->pixel(2 * x, 2 * y + 1)) +
                                sum(two->pixel(2 * x + 1, 2 * y + 1))) / 4;
            difference += std::abs(big - sum(one->pixel(x, y)));
            ++samples;
        }
    EXPECT_LT(difference / samples, 0.05);
    // At 300 x 200 the whole content is 140 x 200 in the middle, the buttons at its foot; the
    // sides are the content's own background.
    const auto background = one->pixel(4, 560);
    for (auto [x, y] : {std::pair{2, 2}, std::pair{60, 100}, std::pair{297, 197}, std::pair{235, 10}})
        EXPECT_EQ(three->pixel(x, y), background) << x << "," << y;
    // Each pixel there is the average of the content's pixels it covers.
    const double scale = 200.0 / 572;
    difference = 0;
    samples = 0;
    for (int y = 110; y < 199; ++y)
        for (int x = 81; x < 219; ++x) {
            double covered = 0;
            int n = 0;
            for (int sy = int(std::ceil(y / scale)); sy < (y + 1) / scale && sy < 572; ++sy)
                for (int sx = int(std::ceil((x - 80) / scale)); sx < (x - 79) / scale && sx < 400; ++sx, ++n) covered += sum(one->pixel(sx, sy));
            if (n == 0) continue;
            difference += std::abs(covered / n - sum(three->pixel(x, y)));
            ++samples;
        }
    EXPECT_LT(difference / samples, 0.1) << "the lower part, buttons and all, is the content's, made smaller";
}

// The first start becomes the running instance and registers its desktop entry; a later start
// with a URL hands it over and ends, and the running one checks for updates once.
TEST_F(ProgramTest, ALaterStartHandsItsURLToTheRunningApplication) {
    auto first = startRunning();
    const std::string desktop = path("data/applications/org.vantrel.zellow.desktop");
    ASSERT_TRUE(eventually([&] { return fs::exists(desktop); }, 30));
    auto entry = AppKit::DesktopEntry::read(desktop);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Vantrel Zellow");
    EXPECT_EQ(entry->mimeTypes, std::vector<std::string>{"x-scheme-handler/vantrelzellow"});
    EXPECT_EQ(entry->commandLine("vantrelzellow://openAndUpdate"),
              (std::vector<std::string>{fs::canonical(appExecutable).string(), "vantrelzellow://openAndUpdate"}));

    auto second = start({"vantrelzellow://openAndUpdate"});
    EXPECT_EQ(second->wait(60), 0) << second->err();
    EXPECT_EQ(second->err(), "");
    EXPECT_TRUE(eventually([&] { return appChecks == 1; }, 60));
    auto third = start({});
    EXPECT_EQ(third->wait(60), 0) << "with no URL it brings the running one to the front: " << third->err();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(appChecks, 1);
    EXPECT_EQ(AppKit::ApplicationInstance::runningProcess(identifier), first->pid());
    EXPECT_EQ(first->terminate(), -1);
}

// A link opened by another program through the desktop's launcher (`gio open`, as a browser
// hands a link of a scheme it does not know to the desktop) reaches the running application,
// with nothing set up but what its first start wrote.
TEST_F(ProgramTest, ALinkOpenedByTheDesktopsLauncherReachesTheRunningApplication) {
    const char* path = std::getenv("PATH");
    std::string gio;
    for (const auto& dir : Foundation::split(path ? path : "/usr/bin:/bin", ':'))
        if (!dir.empty() && ::access((dir + "/gio").c_str(), X_OK) == 0 && gio.empty()) gio = dir + "/gio";
    if (gio.empty()) GTEST_SKIP() << "the desktop's launcher (gio, of libglib2.0-bin) is not installed";
    auto first = startRunning();
    // Registered once its entry and the desktop's cache of handlers are written.
    ASSERT_TRUE(eventually([&] { return fs::exists(this->path("data/applications/mimeinfo.cache")); }, 30)) << first->err();
    AppProgram link(gio, {"open", "vantrelzellow://openAndUpdate"}, this->path("output"));
    EXPECT_EQ(link.wait(60), 0) << link.err();
    EXPECT_TRUE(eventually([&] { return appChecks == 1; }, 60)) << first->err();
    EXPECT_EQ(first->err(), "") << "the first start registered its links";
    EXPECT_EQ(AppKit::ApplicationInstance::runningProcess(identifier), first->pid());
}

// A start that gave up on a stopped instance reports it, and the instance, running again,
// never opens that start's URL; later starts reach it.
TEST_F(ProgramTest, AStartThatGaveUpIsNeverActedOnLater) {
    auto first = startRunning();
    ASSERT_EQ(::kill(first->pid(), SIGSTOP), 0);
    auto second = start({"vantrelzellow://openAndUpdate"});
    EXPECT_EQ(second->wait(60), 1);
    EXPECT_EQ(second->err(), "Vantrel_Zellow: the running instance did not answer in time\n");
    ASSERT_EQ(::kill(first->pid(), SIGCONT), 0);
    auto third = start({});
    EXPECT_EQ(third->wait(60), 0) << third->err();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(appChecks, 0) << "the URL of the start that failed was opened after all";
    EXPECT_EQ(AppKit::ApplicationInstance::runningProcess(identifier), first->pid());
}

// Quitting with an update check in flight ends the program at once: the load is given up, not
// waited for until its server lets go or its thirty seconds run out.
TEST_F(ProgramTest, QuittingGivesUpAPendingUpdateCheck) {
    LoopbackServer silent([](const std::string&) { return std::string(); }, "", std::chrono::seconds(300));
    auto app = start({"--seconds", "2", "vantrelzellow://openAndUpdate"}, "headless",
                     {{"VZ_UPDATE_FEED_REDIRECT", silent.url(appFeedPath)}});
    ASSERT_TRUE(eventually([&] { return silent.requests().size() == 1; }, 60)) << app->err();
    EXPECT_EQ(app->wait(20), 0) << "still running: " << app->err();
    EXPECT_EQ(app->err().find("update check failed"), std::string::npos) << app->err();
}

// The editor's update link, clicked in `auhost edit`, reaches the running application, which
// checks for updates once.
TEST_F(ProgramTest, TheEditorsUpdateLinkReachesTheRunningApplication) {
    auto app = startRunning();
    ASSERT_TRUE(eventually([&] { return fs::exists(path("data/applications/org.vantrel.zellow.desktop")); }, 30));
    clickTheEditorsUpdateLink();
    EXPECT_TRUE(eventually([&] { return appChecks == 1; }, 60)) << app->err();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(appChecks, 1);
    EXPECT_EQ(AppKit::ApplicationInstance::runningProcess(identifier), app->pid()) << "no second instance";
}

// With no application running, the link starts it (as the desktop entry says) with the URL,
// and the new application checks for updates once. Needs a display, as the started application
// shows its window.
class AppStartedByTheEditor : public ProgramTest {};

TEST_F(AppStartedByTheEditor, TheUpdateLinkStartsTheApplication) {
    VZ_NEEDS_DISPLAY();
    // A first run registers the application with the desktop, as installing it does.
    auto install = start({"--seconds", "0"});
    ASSERT_EQ(install->wait(120), 0) << install->err();
    ASSERT_TRUE(fs::exists(path("data/applications/org.vantrel.zellow.desktop")));
    ASSERT_EQ(AppKit::ApplicationInstance::runningProcess(identifier), 0);

    clickTheEditorsUpdateLink();
    EXPECT_TRUE(eventually([] { return AppKit::ApplicationInstance::runningProcess(identifier) != 0; }, 60)) << "it was started";
    EXPECT_TRUE(eventually([&] { return appChecks == 1; }, 60));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(appChecks, 1);
}

// Started again while it runs, the program ends and the running application's window comes in
// front of the other program's window with the focus, as a second launch of a running
// application does; with a URL it also opens the URL. Needs a display.
class SecondStart : public ProgramTest {};

TEST_F(SecondStart, BringsTheRunningApplicationsWindowToTheFrontWithTheFocus) {
    VZ_NEEDS_DISPLAY();
    TestSupport::OtherXClient other;
    ASSERT_TRUE(other.connected());
    auto first = start({"--seconds", "120"}, "sdl");
    ASSERT_TRUE(eventually([&] { return AppKit::ApplicationInstance::runningProcess(identifier) == first->pid(); }, 60))
        << first->err();
    TestSupport::OtherXClient::Window window = 0;
    ASSERT_TRUE(eventually([&] { return (window = other.windowOf(first->pid())) != 0; }, 60)) << "its window shows";
    // Its own start gives it the focus first; the other program takes it only after that.
    ASSERT_TRUE(eventually([&] { return other.focus() == window; }, 30)) << "its window took the focus when it started";

    for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"vantrelzellow://openAndUpdate"}}) {
        // Its start raises and focuses its window twice (the display shows it, then it
        // activates): the other program takes the front and the focus for good only after both.
        ASSERT_TRUE(eventually([&] {
            other.takeFocus();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return other.focus() != window && other.isAbove(other.window(), window);
        }, 30)) << "the other program is in front with the focus";
        auto second = start(arguments, "sdl");
        EXPECT_EQ(second->wait(60), 0) << second->err();
        // With the URL, the update window it opens may take the focus from the main window.
        EXPECT_TRUE(eventually([&] { return arguments.empty() ? other.focus() == window : other.processOf(other.focus()) == first->pid(); }, 30))
            << "its window takes the focus (" << (arguments.empty() ? "no URL" : arguments[0]) << ")";
        EXPECT_TRUE(other.isAbove(window, other.window())) << "in front of the other program's window";
    }
    EXPECT_TRUE(eventually([&] { return appChecks == 1; }, 60)) << "the URL was opened";
    EXPECT_EQ(AppKit::ApplicationInstance::runningProcess(identifier), first->pid());
}

// Of starts at the same moment exactly one becomes the running application, and every other
// hands over to it and ends, round after round; the one left takes a later start's URL.
TEST_F(ProgramTest, StartsAtTheSameMomentLeaveOneRunningApplication) {
    constexpr int rounds = 6, starts = 5;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<AppProgram>> all;
        for (int i = 0; i < starts; ++i) all.push_back(start({"--seconds", "60"}));
        auto stillRunning = [&] {
            std::vector<AppProgram*> left;
            for (auto& app : all)
                if (app->wait(0) == -2) left.push_back(app.get());
            return left;
        };
        EXPECT_TRUE(eventually([&] { return stillRunning().size() <= 1; }, 30));
        const auto left = stillRunning();
        ASSERT_EQ(left.size(), 1u) << "copies of the application running at once";
        AppProgram& running = *left.front();
        EXPECT_TRUE(eventually([&] { return AppKit::ApplicationInstance::runningProcess(identifier) == running.pid(); }, 30))
            << running.err();
        for (auto& app : all) {
            if (app.get() == &running) continue;
            EXPECT_EQ(app->wait(0), 0) << app->err();
            EXPECT_EQ(app->err(), "");
        }
        if (round == rounds - 1) {
            auto later = start({"vantrelzellow://openAndUpdate"});
            EXPECT_EQ(later->wait(60), 0) << later->err();
            EXPECT_TRUE(eventually([&] { return appChecks == 1; }, 60)) << running.err();
        }
        EXPECT_EQ(running.terminate(), -1);
    }
}

// URLs of any length reach a first start; only handing them to a running application has a
// limit, and that start says so and ends.
TEST_F(ProgramTest, AFirstStartTakesURLsOfAnyLengthAndOnlyAHandOverIsLimited) {
    const std::string url = "vantrelzellow://openAndUpdate?pad=" + std::string(70 * 1024, 'a');
    auto first = start({"--seconds", "60", url});
    ASSERT_TRUE(eventually(
        [&] { return AppKit::ApplicationInstance::runningProcess(identifier) == first->pid() || first->wait(0) != -2; }, 60));
    ASSERT_EQ(first->wait(0), -2) << first->err();
    EXPECT_TRUE(eventually([&] { return appChecks == 1; }, 60)) << "the long URL was opened: " << first->err();
    auto second = start({url});
    EXPECT_EQ(second->wait(60), 1);
    EXPECT_EQ(second->err(), "Vantrel_Zellow: the URLs are too long to hand over (more than 64 KiB)\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(appChecks, 1);
    EXPECT_EQ(AppKit::ApplicationInstance::runningProcess(identifier), first->pid());
}

// Under a window manager, with About open: a second start after Hide brings back every window
// Hide hid, the main window included, About (the key window) in front with the focus; with
// another program in front, a second start brings both in front of it, About in front.
class SecondStartWithAWindowManager : public ProgramTest {};

TEST_F(SecondStartWithAWindowManager, BringsBackEveryWindowOfTheApplicationTheKeyWindowInFront) {
    VZ_NEEDS_DISPLAY();
    VZ_WINDOW_MANAGER(manager);
    using TestSupport::WindowManager;
    TestSupport::OtherXClient other;
    TestSupport::OtherXClient::Window main = 0, about = 0;
    auto first = startShown(other, main);
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(about = openAbout(other, first->pid()), 0u) << "About opened from the menu";
    auto bothWithAboutInFront = [&] {
        return other.isShown(main) && other.isShown(about) && other.focus() == about && other.isAbove(about, main);
    };

    ASSERT_TRUE(WindowManager::run({"xdotool", "key", "ctrl+h"}));
    ASSERT_TRUE(eventually([&] { return !other.isShown(main) && !other.isShown(about); }, 30)) << "Hide minimised both";
    auto second = start({}, "sdl");
    EXPECT_EQ(second->wait(60), 0) << second->err();
    EXPECT_TRUE(eventually(bothWithAboutInFront, 30)) << "main shown " << other.isShown(main) << ", About shown " << other.isShown(about);

    other.takeFocus();
    ASSERT_TRUE(eventually([&] { return other.isAbove(other.window(), about) && other.focus() != about; }, 30));
    auto third = start({}, "sdl");
    EXPECT_EQ(third->wait(60), 0) << third->err();
    EXPECT_TRUE(eventually([&] { return bothWithAboutInFront() && other.isAbove(main, other.window()); }, 30))
        << "main in front of the other program " << other.isAbove(main, other.window()) << ", About "
        << other.isAbove(about, other.window());
}

}  // namespace

namespace {

// Under a window manager, the application's window moved to another workspace while the user
// stays on the first: a later start brings the window to the user with the focus, the desktop
// going to its workspace as a pager goes to a window, and a start with the update URL runs the
// check at once, though the user went nowhere.
class AnotherWorkspaceWithAWindowManager : public ProgramTest {};

TEST_F(AnotherWorkspaceWithAWindowManager, ALaterStartBringsTheWindowToTheUserAndChecksAtOnce) {
    VZ_NEEDS_DISPLAY();
    VZ_WINDOW_MANAGER(manager);
    using TestSupport::WindowManager;
    TestSupport::OtherXClient desktop;
    TestSupport::OtherXClient::Window main = 0;
    auto first = startShown(desktop, main);
    ASSERT_FALSE(HasFailure());
    const std::string xid = std::to_string(main);

    for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"vantrelzellow://openAndUpdate"}}) {
        SCOPED_TRACE(arguments.empty() ? "no URL" : arguments[0]);
        const auto movedAway = [&] { return desktop.workspaceOf(main) == 1 && desktop.currentWorkspace() == 0 && !desktop.isShown(main); };
        // The application's own activation, as it starts or for the start before, may reach the
        // window manager after the test saw its outcome and take the desktop back to the window:
        // the move is made again until it holds.
        bool moved = false;
        for (int attempt = 0; attempt < 5 && !moved; ++attempt) {
            ASSERT_TRUE(WindowManager::run({"wmctrl", "-i", "-r", xid, "-t", "1"}));
            ASSERT_TRUE(WindowManager::run({"wmctrl", "-s", "0"}));
            moved = eventually(movedAway, 30) && !eventually([&] { return !movedAway(); }, 1);
        }
        ASSERT_TRUE(moved) << "moved to the second workspace, the user on the first: the window on workspace " << desktop.workspaceOf(main)
                           << ", the desktop showing " << desktop.currentWorkspace() << ", shown " << desktop.isShown(main);
        auto second = start(arguments, "sdl");
        EXPECT_EQ(second->wait(60), 0) << second->err();
        // With the URL, the update window it opens may take the focus from the main window.
        EXPECT_TRUE(eventually([&] {
            return desktop.isShown(main) && desktop.currentWorkspace() == desktop.workspaceOf(main) &&
                   desktop.processOf(desktop.focus()) == first->pid();
        }, 30)) << "shown " << desktop.isShown(main) << " on workspace " << desktop.workspaceOf(main) << ", the desktop showing "
                << desktop.currentWorkspace();
    }
    EXPECT_TRUE(eventually([&] { return appChecks == 1; }, 60)) << "the URL was opened";
    EXPECT_EQ(AppKit::ApplicationInstance::runningProcess(identifier), first->pid());
}

// `auhost edit` started again and again, as a person opens one editor after another: each new
// window asks for no place of its own, so the window manager places it, and none lies exactly on
// another.
class EditorWindowsWithAWindowManager : public ProgramTest {};

TEST_F(EditorWindowsWithAWindowManager, TheWindowManagerPlacesEachNewOne) {
    VZ_NEEDS_DISPLAY();
    VZ_WINDOW_MANAGER(manager);
    TestSupport::OtherXClient desktop;
    ASSERT_TRUE(desktop.connected());
    const std::string auhost = std::string(VZ_BINARY_DIR) + "/bin/auhost";
    std::vector<std::unique_ptr<AppProgram>> editors;
    std::vector<std::pair<int, int>> places;
    for (int i = 0; i < 3; ++i) {
        editors.push_back(std::make_unique<AppProgram>(auhost, std::vector<std::string>{"--extension", appex, "edit", "--seconds", "120"},
                                                       path("output"), std::vector<std::pair<std::string, std::string>>{{"VZ_WINDOW_BACKEND", "sdl"}}));
        TestSupport::OtherXClient::Window window = 0;
        ASSERT_TRUE(eventually([&] { return (window = desktop.windowOf(editors.back()->pid())) != 0; }, 60)) << editors.back()->err();
        EXPECT_FALSE(desktop.asksForAPosition(window)) << "editor " << i;
        places.push_back(desktop.positionOf(window));
        for (int j = 0; j < i; ++j) EXPECT_NE(places[std::size_t(j)], places.back()) << "editor " << i << " lies on editor " << j;
    }
}

// A window of the size asked is placed by the window manager as a window of that size, whole
// on the screen, not as one of its own smaller size grown afterwards past the screen's edge.
class TheSizeAskedWithAWindowManager : public ProgramTest {};

TEST_F(TheSizeAskedWithAWindowManager, PlacesTheWindowWholeOnTheScreen) {
    VZ_NEEDS_DISPLAY();
    VZ_WINDOW_MANAGER(manager);
    TestSupport::OtherXClient desktop;
    ASSERT_TRUE(desktop.connected());
    const auto [screenWidth, screenHeight] = desktop.screenSize();
    // Shorter than the screen, yet grown from the place of a window of its own size it would
    // pass the screen's foot.
    const int width = 600, height = screenHeight * 84 / 100;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    auto app = start({"--seconds", "120", "--size", size}, "sdl");
    TestSupport::OtherXClient::Window window = 0;
    ASSERT_TRUE(eventually([&] { return (window = desktop.windowOf(app->pid(), "Vantrel Zellow")) != 0; }, 60)) << app->err();
    ASSERT_TRUE(eventually([&] { return desktop.sizeOf(window) == std::pair{width, height}; }, 30))
        << desktop.sizeOf(window).first << "x" << desktop.sizeOf(window).second;
    const auto [x, y] = desktop.positionOf(window);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + width, screenWidth) << "at " << x << "," << y << " on " << screenWidth << "x" << screenHeight;
    EXPECT_LE(y + height, screenHeight) << "at " << x << "," << y << " on " << screenWidth << "x" << screenHeight;
}

// A window of fixed size asked larger than the screen holds whole (the window manager's frame
// too) is shown smaller, its proportions kept, whole on the screen; standard error says so.
TEST_F(TheSizeAskedWithAWindowManager, LargerThanTheScreenItIsMadeSmallerToLieWholeOnIt) {
    VZ_NEEDS_DISPLAY();
    VZ_WINDOW_MANAGER(manager);
    TestSupport::OtherXClient desktop;
    TestSupport::IntrudingXClient frames;
    ASSERT_TRUE(desktop.connected() && frames.connected());
    const auto [screenWidth, screenHeight] = desktop.screenSize();
    for (const auto& [width, height] : {std::pair{screenWidth - 20, screenHeight + 70}, std::pair{4000, 3000}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        auto app = start({"--seconds", "120", "--size", size}, "sdl");
        TestSupport::OtherXClient::Window window = 0;
        ASSERT_TRUE(eventually([&] { return (window = desktop.windowOf(app->pid(), "Vantrel Zellow")) != 0 && frames.frameOf(window); }, 60))
            << app->err();
        const auto [shownWidth, shownHeight] = desktop.sizeOf(window);
        EXPECT_LE(std::abs(double(shownWidth) / shownHeight - double(width) / height), 2.0 / shownHeight) << "its proportions kept";
        const auto [x, y] = desktop.positionOf(window);
        const auto frame = *frames.frameOf(window);
        EXPECT_GE(x - frame.left, 0);
        EXPECT_GE(y - frame.top, 0);
        EXPECT_LE(x + shownWidth + frame.right, screenWidth) << "at " << x << "," << y << ", " << shownWidth << "x" << shownHeight;
        EXPECT_LE(y + shownHeight + frame.bottom, screenHeight) << "at " << x << "," << y << ", " << shownWidth << "x" << shownHeight;
        const std::string said = app->err();
        EXPECT_EQ(said.rfind("Vantrel_Zellow: a window of " + size + " does not fit on the screen (room for ", 0), 0u) << said;
        EXPECT_NE(said.find("): shown at " + std::to_string(shownWidth) + "x" + std::to_string(shownHeight) + ", its proportions kept\n"),
                  std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        app->terminate();
        ASSERT_TRUE(eventually([] { return AppKit::ApplicationInstance::runningProcess(identifier) == 0; }, 30));
    }
}

// The size fitted into the room: the largest of the same proportions that lies within it, in
// whole points; a size that fits is left as it is.
TEST(ApplicationProgramFit, TheLargestSizeOfTheSameProportionsWithinTheRoom) {
    using ApplicationHost::ApplicationProgram;
    const struct {
        CoreGraphics::CGSize size, room, fitted;
    } cases[] = {
        {{1900, 1150}, {1916, 1051}, {1736, 1051}},  // too tall
        {{4000, 3000}, {1916, 1051}, {1401, 1051}},  // too wide and too tall
        {{3000, 500}, {1916, 1051}, {1916, 319}},    // too wide
        {{400, 572}, {1916, 1051}, {400, 572}},      // fits
        {{1916, 1051}, {1916, 1051}, {1916, 1051}},  // exactly
        {{8192, 1}, {800, 600}, {800, 1}},           // never less than a point
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationProgram::fitted(c.size, c.room), c.fitted) << c.size.width << "x" << c.size.height;
}

// As it was found: under a window manager, About opened from the menu and closed with Escape,
// again and again, while later starts hand over to the running application every tenth of a
// second. What the display reports about the About windows gone meanwhile is passed over: the
// application is still running at the end, and has said nothing.
class AboutClosedWhileStartsHandOverWithAWindowManager : public ProgramTest {};

TEST_F(AboutClosedWhileStartsHandOverWithAWindowManager, TheApplicationRunsOn) {
    VZ_NEEDS_DISPLAY();
    VZ_WINDOW_MANAGER(manager);
    TestSupport::OtherXClient desktop;
    TestSupport::OtherXClient::Window main = 0;
    auto first = startShown(desktop, main);
    ASSERT_FALSE(HasFailure());
    std::atomic<bool> done{false};
    std::atomic<int> handedOver{0}, failed{0};
    std::thread laterStarts([&] {
        while (!done) {
            auto later = start({}, "sdl");
            ++(later->wait(60) == 0 ? handedOver : failed);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    constexpr int cycles = 8;
    int cycle = 0;
    for (; cycle < cycles && first->wait(0) == -2; ++cycle) {
        if (!openAbout(desktop, first->pid())) break;
        if (!TestSupport::WindowManager::run({"xdotool", "key", "Escape"})) break;
        // The menu opens in the window with the focus, once it has come back.
        if (!eventually([&] { return desktop.windowOf(first->pid(), "About Vantrel Zellow") == 0 && desktop.focus() == main; }, 30)) break;
    }
    done = true;
    laterStarts.join();
    EXPECT_EQ(cycle, cycles) << "About opened and closed each time: " << first->err();
    EXPECT_GT(handedOver, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(first->wait(0), -2) << "still running: " << first->err();
    EXPECT_EQ(first->err(), "");
}

// Another program destroys the application's window: the application quits as after Ctrl+W of
// it (status 0, nothing said, no longer the running instance), and a later start shows a welcome
// window again. `auhost edit` ends as when its window is closed.
class DestroyedByAnotherProgramWithAWindowManager : public ProgramTest {};

TEST_F(DestroyedByAnotherProgramWithAWindowManager, EachProgramEndsAsWhenItsWindowIsClosed) {
    VZ_NEEDS_DISPLAY();
    VZ_WINDOW_MANAGER(manager);
    TestSupport::OtherXClient desktop;
    TestSupport::IntrudingXClient intruder;
    ASSERT_TRUE(intruder.connected());
    TestSupport::OtherXClient::Window main = 0;
    auto first = startShown(desktop, main);
    ASSERT_FALSE(HasFailure());
    intruder.destroy(main);
    EXPECT_EQ(first->wait(60), 0) << first->err();
    EXPECT_EQ(first->err(), "");
    EXPECT_EQ(AppKit::ApplicationInstance::runningProcess(identifier), 0);
    auto second = startShown(desktop, main);
    EXPECT_NE(main, 0u) << "a welcome window again";

    AppProgram editor(std::string(VZ_BINARY_DIR) + "/bin/auhost", {"--extension", appex, "edit", "--seconds", "120"}, path("output"),
                      {{"VZ_WINDOW_BACKEND", "sdl"}});
    TestSupport::OtherXClient::Window edited = 0;
    ASSERT_TRUE(eventually([&] { return (edited = desktop.windowOf(editor.pid())) != 0; }, 60)) << editor.err();
    intruder.destroy(edited);
    EXPECT_EQ(editor.wait(60), 0) << editor.err();
    EXPECT_EQ(editor.err(), "");
}

// The build's progress as tools/demo.sh shows it while it builds: a line at each twentieth of
// ninja's steps, however many there are, and the compiler's and ninja's own words as they come.
class DemoBuildProgress : public TestSupport::ScratchDirectoryTest {};

TEST_F(DemoBuildProgress, ShowsTheBuildAFewLinesAtATimeWithEverythingElse) {
    const std::string input = path("build.txt"), output = path("shown.txt");
    {
        std::ofstream build(input);
        // The build files checked first, a count of their own.
        build << "[0/2] Re-checking globbed directories...\n[1/2] Re-checking globbed directories...\n";
        for (int step = 1; step <= 2000; ++step) {
            build << "[" << step << "/2000] Building CXX object step" << step << ".cpp.o\n";
            if (step == 700) build << "step700.cpp:1:2: warning: unused variable 'x'\n";
        }
        build << "ninja: build stopped: interrupted by user.\n";
    }
    const int in = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    const pid_t pid = TestSupport::spawnProcess({std::string(VZ_SOURCE_DIR) + "/tools/build-progress.sh"}, {}, output, "/dev/null", in);
    ::close(in);
    ASSERT_GT(pid, 0);
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> lines;
    std::istringstream shown(AppProgram::contents(output));
    for (std::string line; std::getline(shown, line);) lines.push_back(line);
    std::vector<std::string> expected{"  building: step 1 of 2 (50%)"};
    for (int part = 0; part <= 20; ++part) {
        expected.push_back("  building: step " + std::to_string(std::max(1, part * 100)) + " of 2000 (" + std::to_string(part * 5) + "%)");
        if (part == 7) expected.push_back("step700.cpp:1:2: warning: unused variable 'x'");
    }
    expected.push_back("ninja: build stopped: interrupted by user.");
    EXPECT_EQ(lines, expected);
}

// bench/idle_cpu.sh where the other program it measures against shows no window (xlogo not
// installed, or failing): it says so and ends, rather than waiting for that window for ever.
class IdleCpuScript : public ProgramTest {};

TEST_F(IdleCpuScript, EndsWhenTheOtherProgramShowsNoWindow) {
    VZ_NEEDS_DISPLAY();
    fs::create_directories(path("stubs"));
    const std::string xlogo = path("stubs/xlogo");
    std::ofstream(xlogo) << "#!/bin/sh\necho 'xlogo: cannot start' >&2\nexit 1\n";
    ::chmod(xlogo.c_str(), 0755);
    const char* inherited = std::getenv("PATH");
    AppProgram script("bash", {std::string(VZ_SOURCE_DIR) + "/bench/idle_cpu.sh", VZ_BINARY_DIR}, path("output"),
                      {{"IDLE_CPU_DISPLAY", "1"}, {"SPAN", "1"}, {"PATH", path("stubs") + ":" + (inherited ? inherited : "/usr/bin:/bin")}});
    EXPECT_EQ(script.wait(120), 1) << "still waiting: " << script.err();
    EXPECT_NE(script.err().find("xlogo ended before its window showed: xlogo: cannot start\n"), std::string::npos) << script.err();
}

// The desktop entry the first start writes names the class of the application's windows, so that
// a task bar grouping windows by class shows them under the entry's name and icon.
class DesktopEntryWithAWindowManager : public ProgramTest {};

TEST_F(DesktopEntryWithAWindowManager, NamesTheClassOfTheApplicationsWindows) {
    VZ_NEEDS_DISPLAY();
    VZ_WINDOW_MANAGER(manager);
    TestSupport::OtherXClient desktop;
    TestSupport::OtherXClient::Window main = 0, about = 0;
    auto first = startShown(desktop, main);
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(about = openAbout(desktop, first->pid()), 0u) << "About opened from the menu";
    const std::string file = path("data/applications/org.vantrel.zellow.desktop");
    ASSERT_TRUE(eventually([&] { return fs::exists(file); }, 30));

    EXPECT_EQ(desktop.classOf(main), "Vantrel_Zellow") << "the class its windows have always had";
    EXPECT_EQ(desktop.classOf(about), desktop.classOf(main));
    const std::string text = AppProgram::contents(file);
    EXPECT_NE(text.find("\nStartupWMClass=" + desktop.classOf(main) + "\n"), std::string::npos) << text;
    auto entry = AppKit::DesktopEntry::read(file);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->startupWMClass, desktop.classOf(main));
}

// A display that goes away (the X server ends, as at the end of a session) ends the program at
// once, the application and `auhost edit` alike: status 1 and one line of its own that names the
// display. Xlib's own ending gives status 1 too, but with its "XIO" line and through exit(),
// which tears the program's static objects down beneath the frames still in Xlib and beside its
// other threads (SDL's back end among them, asking the dead connection to close its windows and
// waiting for ever). A library loaded into the program tells whether anything was torn down. The
// moment the program finds the display gone varies with what it was doing then, so the test goes
// round several times.
class LostDisplay : public ProgramTest {
protected:
    // A display of its own that the test ends: the server and the display's name, or -1.
    static std::pair<pid_t, std::string> startServer() {
        int ready[2];
        if (::pipe(ready) != 0) return {-1, ""};
        const pid_t server = TestSupport::spawnProcess({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp"});
        ::close(ready[1]);
        std::string number;
        char c;
        while (server > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(ready[0]);
        return {server, ":" + number};
    }
    // Whether the program shows a window on `display`, as another program there sees it.
    static bool showsAWindow(const std::string& display, pid_t pid, const std::string& title) {
        const char* before = std::getenv("DISPLAY");
        const std::string kept = before ? before : "";
        ::setenv("DISPLAY", display.c_str(), 1);
        TestSupport::OtherXClient desktop;
        if (kept.empty()) ::unsetenv("DISPLAY");
        else ::setenv("DISPLAY", kept.c_str(), 1);
        return desktop.connected() && eventually([&] { return desktop.windowOf(pid, title) != 0; }, 60);
    }
    // The program's environment with the library that tells whether it tore anything down.
    std::vector<std::pair<std::string, std::string>> witnessed() const {
        return {{"LD_PRELOAD", VZ_TEARDOWN_WITNESS},
                {"VZ_TEARDOWN_WITNESS", witness()},
                // The library comes before the sanitizer's runtime; it intercepts nothing.
                {"ASAN_OPTIONS", "detect_leaks=1:verify_asan_link_order=0"}};
    }
    std::string witness() const { return path("output/torn-down.txt"); }
};

TEST_F(LostDisplay, EachProgramEndsWithItsDisplayAtOnce) {
    {
        // The library sees a program that ends as programs usually do.
        AppProgram help(appExecutable, {"--help"}, path("output"), witnessed());
        ASSERT_EQ(help.wait(60), 0) << help.err();
        ASSERT_EQ(AppProgram::contents(witness()), "torn down\n");
        fs::remove(witness());
    }
    const std::string auhost = std::string(VZ_BINARY_DIR) + "/bin/auhost";
    for (int round = 0; round < 8; ++round) {
        const bool editor = round % 2 == 1;
        SCOPED_TRACE(std::string(editor ? "auhost edit" : "the application") + ", round " + std::to_string(round));
        const auto [server, display] = startServer();
        if (server < 0) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_NE(display, ":") << "Xvfb started no display";
        auto environment = witnessed();
        environment.emplace_back("DISPLAY", display);
        std::unique_ptr<AppProgram> program;
        if (editor) {
            environment.emplace_back("VZ_WINDOW_BACKEND", "sdl");
            program = std::make_unique<AppProgram>(auhost, std::vector<std::string>{"--extension", appex, "edit", "--seconds", "120"},
                                                   path("output"), environment);
        } else {
            program = start({"--seconds", "120"}, "sdl", environment);
        }
        EXPECT_TRUE(showsAWindow(display, program->pid(), editor ? "" : "Vantrel Zellow")) << program->err();
        ::kill(server, SIGTERM);
        ::waitpid(server, nullptr, 0);
        ASSERT_EQ(program->wait(60), 1) << "it ends with an error, not hanging: " << program->err();
        EXPECT_EQ(program->err(), std::string(editor ? "auhost" : "Vantrel_Zellow") + ": the connection to the display " + display + " is lost\n");
        EXPECT_FALSE(fs::exists(witness())) << "it tore its objects down on its way out";
        fs::remove(witness());
    }
}

}  // namespace
