#include <gtest/gtest.h>

#include <SDL.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "AppKit/DesktopEntry.hpp"
#include "AppKit/MenuPresentation.hpp"
#include "AppKit/NSApplication.hpp"
#include "AppKit/NSColor.hpp"
#include "AppKit/NSGraphicsContext.hpp"
#include "AppKit/NSMenu.hpp"
#include "AppKit/NSPasteboard.hpp"
#include "AppKit/NSTextField.hpp"
#include "CoreGraphics/TextLayout.hpp"
#include "DemoWindow.hpp"
#include "Host/WindowBackends/BackendSelection.hpp"
#include "Host/WindowBackends/DisplayErrors.hpp"
#include "Host/WindowBackends/DisplayProbe.hpp"
#include "Host/WindowBackends/HeadlessBackend.hpp"
#include "Host/WindowBackends/SDLBackend.hpp"
#include "Host/WindowBackends/X11ClipboardText.hpp"
#include "Host/WindowBackends/X11Window.hpp"
#include "Dispatch/Clock.hpp"
#include "TestSupport/IntrudingXClient.hpp"
#include "TestSupport/MainLoop.hpp"
#include "TestSupport/MenuScript.hpp"
#include "TestSupport/OtherXClient.hpp"
#include "TestSupport/RealWindow.hpp"
#include "TestSupport/SpawnProcess.hpp"
#include "TestSupport/WindowManager.hpp"
#include "TestSupport/XClipboardPeer.hpp"

// Last: Xlib's macros (None, Bool, ...) would clash with names in the headers above.
#include <SDL_syswm.h>

using namespace AppKit;

namespace {

// Sets environment variables for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class BackendTest : public TestSupport::VirtualTimeTest {
protected:
    void TearDown() override {
        NSApplication::shared().resetForTesting();
        NSApplication::shared().setWindowBackend(nullptr);
        TestSupport::VirtualTimeTest::TearDown();
    }
    // The centre of a view of the window, in window coordinates.
    static CGPoint centreOf(const NSWindow& w, const std::string& id) {
        auto v = w.contentView()->viewWithIdentifier(id);
        EXPECT_TRUE(v) << id;
        return v->convertTo(CGPoint{v->bounds().midX(), v->bounds().midY()}, nullptr);
    }
    static bool drew(const NSWindow& w, const std::string& text) {
        for (auto& t : w.displayList().texts())
            if (t == text) return true;
        return false;
    }
};

TEST_F(BackendTest, TheEnvironmentChoosesTheBackEnd) {
    {
        ScopedEnv forced("VZ_WINDOW_BACKEND", "headless");
        auto& b = WindowBackends::installWindowBackend();
        EXPECT_NE(dynamic_cast<WindowBackends::HeadlessBackend*>(&b), nullptr);
        EXPECT_EQ(NSApplication::shared().windowBackend(), &b);
    }
    {
        ScopedEnv forced("VZ_WINDOW_BACKEND", "sdl"), display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
        try {
            WindowBackends::installWindowBackend();
            FAIL() << "sdl without a display was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("needs a display"), std::string::npos) << e.what();
        }
    }
    {
        ScopedEnv forced("VZ_WINDOW_BACKEND", "metal");
        EXPECT_THROW(WindowBackends::installWindowBackend(), std::runtime_error);
    }
    ScopedEnv unset("VZ_WINDOW_BACKEND", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    {
        ScopedEnv display("DISPLAY", nullptr);
        WindowBackends::installWindowBackend();
        EXPECT_EQ(WindowBackends::installedKind(), WindowBackends::Kind::headless);
    }
    {
        // A display that cannot be reached: drawn offscreen, not in an invisible SDL window.
        ScopedEnv display("DISPLAY", ":7347");
        WindowBackends::installWindowBackend();
        EXPECT_EQ(WindowBackends::installedKind(), WindowBackends::Kind::headless);
    }
}

// An X server on TCP that takes connections: silent, or sending one byte to each.
class FakeDisplay {
public:
    explicit FakeDisplay(bool answers) : answers_(answers) {
        for (number_ = 60; number_ < 100; ++number_) {
            fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(std::uint16_t(6000 + number_));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 4) == 0) break;
            ::close(fd_);
            fd_ = -1;
        }
        if (answers_ && fd_ >= 0)
            server_ = std::thread([this] {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0) return;
                char request[12];
                if (::recv(c, request, sizeof request, MSG_WAITALL) == 12 && ::send(c, "\0", 1, MSG_NOSIGNAL) == 1) {}
                ::close(c);
            });
    }
    ~FakeDisplay() {
        if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
        if (server_.joinable()) server_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    bool listening() const { return fd_ >= 0; }
    std::string name() const { return "127.0.0.1:" + std::to_string(number_); }

private:
    bool answers_;
    int number_ = 0, fd_ = -1;
    std::thread server_;
};

// A display that takes the connection and never answers is given up on after the time set,
// instead of hanging; one that answers, or cannot be reached at all, is left to the window system.
TEST_F(BackendTest, ADisplayThatNeverAnswersIsGivenUp) {
    {
        FakeDisplay silent(false);
        ASSERT_TRUE(silent.listening());
        const auto problem = WindowBackends::unansweredDisplay(silent.name(), 0.2);
        ASSERT_TRUE(problem);
        EXPECT_EQ(*problem, "the display " + silent.name() + " took the connection but did not answer within 0 s");
        // Chosen automatically: drawn offscreen, and the reason kept.
        ScopedEnv unset("VZ_WINDOW_BACKEND", nullptr), wayland("WAYLAND_DISPLAY", nullptr), display("DISPLAY", silent.name().c_str());
        WindowBackends::installWindowBackend();
        EXPECT_EQ(WindowBackends::installedKind(), WindowBackends::Kind::headless);
        EXPECT_NE(WindowBackends::fallbackReason().find("did not answer"), std::string::npos) << WindowBackends::fallbackReason();
    }
    {
        FakeDisplay answering(true);
        ASSERT_TRUE(answering.listening());
        EXPECT_EQ(WindowBackends::unansweredDisplay(answering.name(), 5), std::nullopt);
    }
    EXPECT_EQ(WindowBackends::unansweredDisplay("127.0.0.1:59", 0.2), std::nullopt) << "nothing listens there";
    for (const char* odd : {"", "nonsense", ":", ":x", "host:99999999"}) EXPECT_EQ(WindowBackends::unansweredDisplay(odd, 0.2), std::nullopt) << odd;
}

// The other X client of the real-window tests waits for a display that comes up only after its
// first try, as one that a loaded machine keeps busy answers only later.
TEST_F(BackendTest, AnotherXClientWaitsForADisplayThatComesUpLate) {
    if (!TestSupport::WindowManager::run({"sh", "-c", "command -v Xvfb"})) GTEST_SKIP() << "Xvfb is not installed";
    int number = 600;
    auto taken = [](int n) {
        return std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) || std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock");
    };
    while (number < 700 && taken(number)) ++number;
    ASSERT_LT(number, 700) << "no free display number";
    const std::string name = ":" + std::to_string(number);
    const pid_t server = TestSupport::spawnProcess({"sh", "-c", "sleep 1 && exec Xvfb " + name + " -nolisten tcp"});
    ASSERT_GT(server, 0);
    {
        ScopedEnv display("DISPLAY", name.c_str());
        TestSupport::OtherXClient other;
        EXPECT_TRUE(other.connected());
    }
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
}

TEST_F(BackendTest, HeadlessWindowsTakeClicksAndWriteTheirPicture) {
    WindowBackends::installWindowBackend(WindowBackends::Kind::headless);
    auto w = WindowDemo::makeDemoWindow();
    w->makeKeyAndOrderFront();
    drain();
    EXPECT_TRUE(drew(*w, "Clicks: 0"));

    auto& app = NSApplication::shared();
    CGPoint p = centreOf(*w, "Count");
    app.postEvent(NSEvent::mouseEvent(EventType::leftMouseDown, p, {}, 0, w));
    app.postEvent(NSEvent::mouseEvent(EventType::leftMouseDragged, {p.x + 500, p.y}, {}, 0, w));  // leaves: no click
    app.postEvent(NSEvent::mouseEvent(EventType::leftMouseUp, {p.x + 500, p.y}, {}, 0, w));
    app.postEvent(NSEvent::mouseEvent(EventType::leftMouseDown, p, {}, 0, w));
    app.postEvent(NSEvent::mouseEvent(EventType::leftMouseUp, p, {}, 0, w));
    app.processQueuedEvents();
    EXPECT_TRUE(drew(*w, "Clicks: 1"));

    auto path = std::filesystem::path(VZ_BINARY_DIR) / "test-output" / "headless-demo.png";
    std::filesystem::create_directories(path.parent_path());
    std::string error;
    ASSERT_TRUE(WindowBackends::writeSnapshot(*w, path.string(), &error)) << error;
    auto back = CoreGraphics::CGImage::readPNG(path.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *w->snapshot());
}

// An error saying a resource is not there, about a window the program had, is what X gives when
// another program destroys a window, or takes it off the screen, between two of the program's
// requests about it: passed over. Once such a window is gone, so is any error of those kinds (what
// SDL asks of the window gone, and of what it made for it, fails too). Any other error is said.
// Of the windows had, the last 256 are kept.
TEST_F(BackendTest, OnlyErrorsOfAWindowTheProgramHadArePassedOver) {
    // X's codes.
    constexpr int badValue = 2, badWindow = 3, badPixmap = 4, badAtom = 5, badMatch = 8, badDrawable = 9, badAccess = 10, badAlloc = 11,
                  badGC = 13;
    constexpr unsigned long had = 0x7a00001, never = 0x7a00002;
    WindowBackends::DisplayErrors verdicts;
    verdicts.remember(had);
    const struct {
        int code;
        unsigned long resource;
        bool beforeAWindowWent, after;
    } cases[] = {
        {badWindow, had, true, true},       {badDrawable, had, true, true},   {badMatch, had, true, true},
        {badGC, had, true, true},           {badPixmap, had, true, true},     {badWindow, never, false, true},
        {badDrawable, never, false, true},  {badGC, never, false, true},      {badWindow, 0, false, true},
        {badAccess, had, false, false},     {badValue, had, false, false},    {badAlloc, had, false, false},
        {badAtom, never, false, false},     {badValue, never, false, false},
    };
    for (const bool went : {false, true}) {
        if (went) verdicts.windowGone();
        for (const auto& c : cases)
            EXPECT_EQ(verdicts.isExpected(c.code, c.resource), went ? c.after : c.beforeAWindowWent)
                << "error " << c.code << " about " << std::hex << c.resource << (went ? ", a window gone" : "");
    }
    for (unsigned long later = 1; later <= 256; ++later) verdicts.remember(0x7b00000 + later);
    EXPECT_FALSE(verdicts.remembers(had)) << "256 windows later";
    EXPECT_TRUE(verdicts.remembers(0x7b00001));
}

// Pixels that differ by more than a little (anti-aliased edges may), in parts per million.
long differingPixels(const CoreGraphics::CGImage& a, const CoreGraphics::CGImage& b, int tolerance) {
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            std::uint32_t p = a.argb(x, y), q = b.argb(x, y);
            for (int shift : {0, 8, 16})
                if (std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)) > tolerance) {
                    ++differing;
                    break;
                }
        }
    return differing;
}

class SDLBackendTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        VZ_NEEDS_DISPLAY();
        try {
            WindowBackends::installWindowBackend(WindowBackends::Kind::sdl);
        } catch (const std::runtime_error& e) {
            if (std::getenv("VZ_REQUIRE_DISPLAY")) FAIL() << e.what();
            GTEST_SKIP() << e.what();
        }
        sdl = dynamic_cast<WindowBackends::SDLBackend*>(NSApplication::shared().windowBackend());
        ASSERT_TRUE(sdl);
    }
    // What SDL reports of a window, as if the desktop had done it, taken in.
    void windowEvent(const NSWindow& w, Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = sdl->sdlWindowID(w);
        SDL_PushEvent(&e);
        sdl->pump();
    }
    // The demo window, shown with the focus, and another program on the display (`other`), to
    // which the window is `own`; a failure when either is missing.
    std::shared_ptr<NSWindow> showDemoWindow() {
        other.emplace();
        EXPECT_TRUE(other->connected());
        auto w = WindowDemo::makeDemoWindow();
        w->makeKeyAndOrderFront();
        drain();
        own = other->connected() ? other->windowOf(::getpid()) : 0;
        EXPECT_NE(own, 0u);
        return w;
    }
    // Whether the desktop shows some of it.
    static bool shown(const NSWindow& w) { return w.occlusionState().contains(OcclusionState::visible()); }
    WindowBackends::SDLBackend* sdl = nullptr;
    std::optional<TestSupport::OtherXClient> other;
    TestSupport::OtherXClient::Window own = 0;
};

TEST_F(SDLBackendTest, TheWindowShowsWhatHeadlessDrawingShows) {
    for (double scale : {1.0, 2.0}) {
        auto w = WindowDemo::makeDemoWindow();
        w->setBackingScaleFactor(scale);
        w->makeKeyAndOrderFront();
        drain();
        sdl->pump();
        auto shown = TestSupport::shownOnDisplay(*sdl, *w);
        ASSERT_TRUE(shown);
        auto drawn = w->snapshot();
        ASSERT_EQ(shown->width(), drawn->width()) << scale;
        ASSERT_EQ(shown->height(), drawn->height());
        EXPECT_LE(differingPixels(*shown, *drawn, 2), long(drawn->width()) * drawn->height() / 200) << scale;
        w->close();
    }
}

// A colour over its whole bounds.
class Patch : public NSView {
    VZ_OBJECT(Patch, NSView)
public:
    std::shared_ptr<NSColor> color = NSColor::sRGB(0.2, 0.4, 0.8);
    void draw(CGRect) override {
        color->setFill();
        NSGraphicsContext::current()->cgContext().fill(bounds());
    }

protected:
    using NSView::NSView;
};

// A window whose pictures change a little at a time is sent to the display only where they
// changed; what the display shows is every picture whole: where a change reaches the window's
// bottom and right edges, and after a picture that was drawn but never sent (drawn while the back
// end heard nothing of it, as when a present finds no surface to draw to). The patches sit at
// different heights, so that a place counted from the other edge shows.
TEST_F(SDLBackendTest, AWindowChangingPieceByPieceShowsEachPictureWhole) {
    auto w = NSWindow::make({0, 0, 300, 160});
    std::vector<std::shared_ptr<Patch>> patches;
    for (int i = 0; i < 3; ++i) {
        patches.push_back(Runtime::make<Patch>(CGRect{10.0 + 95 * i, 10.0 + 30 * i, 90, 50}));
        w->contentView()->addSubview(patches.back());
    }
    // Over the bottom right corner.
    patches.push_back(Runtime::make<Patch>(CGRect{240, -10, 70, 40}));
    w->contentView()->addSubview(patches.back());
    w->makeKeyAndOrderFront();
    drain();
    sdl->pump();
    ASSERT_TRUE(TestSupport::showsWhatItDraws(*sdl, *w));
    auto recolour = [&](std::size_t patch, double shade) {
        patches[patch]->color = NSColor::sRGB(0.9, shade, 0.1);
        patches[patch]->setNeedsDisplay(true);
    };
    const struct {
        const char* what;
        std::vector<std::size_t> patches;
        bool drawnUnsent;  // the first patch's change drawn in a picture the display is not sent
    } rounds[] = {
        {"two patches", {0, 1}, false},
        {"a patch at the window's edges", {3}, false},
        {"after a picture never sent", {1, 2}, true},
        {"at the edges after a picture never sent", {3, 0}, true},
    };
    double shade = 0;
    for (const auto& round : rounds) {
        for (std::size_t patch : round.patches) {
            recolour(patch, shade += 0.15);
            if (patch == round.patches.front() && round.drawnUnsent) {
                auto& app = NSApplication::shared();
                app.setWindowBackend(nullptr);
                w->snapshot();
                app.setWindowBackend(sdl);
            }
        }
        drain();
        sdl->pump();
        EXPECT_TRUE(TestSupport::showsWhatItDraws(*sdl, *w)) << round.what;
    }
    w->close();
}

TEST_F(SDLBackendTest, SDLMouseInputBecomesTheSameEvents) {
    auto w = WindowDemo::makeDemoWindow();
    w->makeKeyAndOrderFront();
    drain();
    sdl->pump();
    CGPoint p = centreOf(*w, "Count");
    unsigned id = sdl->sdlWindowID(*w);
    ASSERT_NE(id, 0u);
    auto push = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
        e.button.x = int(p.x);
        e.button.y = int(w->contentSize().height - p.y);
        SDL_PushEvent(&e);
    };
    push(SDL_MOUSEBUTTONDOWN);
    push(SDL_MOUSEBUTTONUP);
    sdl->pump();
    drain();
    EXPECT_TRUE(drew(*w, "Clicks: 1"));
    w->close();
}

// Another program taking the desktop's focus resigns the application and its key window; the
// focus given back makes the window key again. A window taken off the screen is not shown on the
// desktop until it is back.
TEST_F(SDLBackendTest, TheDesktopsFocusAndWhatItShowsReachTheApplication) {
    auto& app = NSApplication::shared();
    auto w = showDemoWindow();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return other->focus() == own; })) << "a shown window takes the focus";

    other->takeFocus();
    EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return !app.isActive(); }));
    EXPECT_FALSE(w->isKeyWindow());
    other->giveFocusTo(own);
    EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return app.isActive() && w->isKeyWindow(); }));

    other->unmap(own);
    EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return !shown(*w); }));
    other->map(own);
    EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return shown(*w); }));
    w->close();
}

// Writes down the keys pressed in it.
class KeyRecorder : public NSView {
    VZ_OBJECT(KeyRecorder, NSView)
public:
    std::string pressed;
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(const NSEvent& e) override { pressed += e.charactersIgnoringModifiers(); }

protected:
    using NSView::NSView;
};

// A key held down while another program had the focus is not pressed in the window the focus
// then comes to: what it repeats there is no key press, until it is released; a key typed
// meanwhile, and the same key pressed again once released, are.
TEST_F(SDLBackendTest, AKeyHeldDownBeforeTheFocusCameIsNotPressedInTheWindow) {
    TestSupport::OtherXClient other;
    ASSERT_TRUE(other.connected());
    auto& app = NSApplication::shared();
    auto w = NSWindow::make({0, 0, 200, 100});
    auto recorder = Runtime::make<KeyRecorder>(CGRect{0, 0, 200, 100});
    w->contentView()->addSubview(recorder);
    w->makeKeyAndOrderFront();
    w->makeFirstResponder(recorder);
    drain();
    const auto own = other.windowOf(::getpid());
    ASSERT_NE(own, 0u);
    ASSERT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return other.focus() == own && app.isActive(); }));

    other.takeFocus();
    ASSERT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return !app.isActive(); }));
    TestSupport::HeldKeys held("h");
    ASSERT_TRUE(held.pressed());
    other.giveFocusTo(own);
    ASSERT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return app.isActive() && w->isKeyWindow(); }));
    // The display repeats the held key (after its repeat delay) to the window with the focus.
    ASSERT_TRUE(TestSupport::pumpUntil(*sdl, [] { return SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_H] != 0; }))
        << "the display's repeats of the held key reach the window";
    EXPECT_EQ(recorder->pressed, "") << "the held key is no key press here";
    ASSERT_TRUE(TestSupport::WindowManager::run({"xdotool", "key", "x"}));
    EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return !recorder->pressed.empty(); }));
    EXPECT_EQ(recorder->pressed, "x") << "a key typed meanwhile is";
    // Another program's press of the held key (sent, as macro tools send keys) is its own: it
    // is pressed in the window.
    other.sendKeys(own, "h", TestSupport::OtherXClient::Keys::press);
    EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return recorder->pressed.size() >= 2; }));
    EXPECT_EQ(recorder->pressed, "xh") << "a press of the held key another program sends is";

    held.release();
    ASSERT_TRUE(TestSupport::WindowManager::run({"xdotool", "key", "h"}));
    EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return recorder->pressed.size() >= 3; }));
    EXPECT_EQ(recorder->pressed, "xhh") << "pressed again once released, it is";
    w->close();
}

// A report that the desktop brought a window back, read when a later minimise has overtaken it
// (SDL says the window is minimised by then), brings nothing back, so a Hide holds; the window
// the desktop really brings back is shown, no longer miniaturised.
TEST_F(SDLBackendTest, ARestoreALaterMinimiseOvertookBringsNothingBack) {
    auto w = showDemoWindow();
    ASSERT_FALSE(HasFailure());
    SDL_Window* sdlWindow = SDL_GetWindowFromID(sdl->sdlWindowID(*w));
    ASSERT_TRUE(sdlWindow);

    NSApplication::shared().hide();
    ASSERT_TRUE(w->isMiniaturized());
    // Taken off the screen from outside, as a window manager minimises a window.
    other->unmap(own);
    ASSERT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_MINIMIZED) != 0; }));
    windowEvent(*w, SDL_WINDOWEVENT_RESTORED);
    drain();
    EXPECT_TRUE(w->isMiniaturized()) << "the Hide holds";
    EXPECT_FALSE(shown(*w));

    other->map(own);
    EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return shown(*w) && !w->isMiniaturized(); }));
    w->close();
}

// With no window manager to map it back, a window taken off the screen (as a window manager
// minimises one), after Hide or alone, is mapped again when the application comes to the front,
// as a later start brings it: raised alone, it would stay off the screen.
TEST_F(SDLBackendTest, WithNoWindowManagerALaterStartMapsAWindowTakenOffTheScreen) {
    auto& app = NSApplication::shared();
    auto w = showDemoWindow();
    ASSERT_FALSE(HasFailure());
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "after Hide" : "alone");
        if (hidden) app.hide();
        other->unmap(own);
        ASSERT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return !shown(*w); }));
        // What a later start does.
        app.activate();
        EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return other->isShown(own) && shown(*w); }));
        EXPECT_FALSE(w->isMiniaturized());
        auto onDisplay = TestSupport::shownOnDisplay(*sdl, *w);
        ASSERT_TRUE(onDisplay);
        EXPECT_EQ(differingPixels(*onDisplay, *w->snapshot(), 0), 0) << "it shows its picture";
    }
    w->close();
}

// The restore check reads SDL's hidden flag and its minimised flag. However the window manager
// or a task bar takes the window off the screen, or another program marks it hidden
// (_NET_WM_STATE_HIDDEN), SDL's X11 driver flags it hidden as well as minimised, so here the
// hidden flag alone holds a stale restore back (taken off without a window manager: above); the
// minimised flag serves the SDL builds that report a minimise alone, as SDL 3's X11 driver does.
// Should this SDL ever report one without the other, this test says so.
TEST_F(SDLBackendTest, EveryWayTheDesktopMinimisesAWindowSDLFlagsItHiddenToo) {
    VZ_WINDOW_MANAGER(manager);
    TestSupport::OtherXClient other;
    ASSERT_TRUE(other.connected());
    auto w = WindowDemo::makeDemoWindow();
    w->makeKeyAndOrderFront();
    drain();
    SDL_Window* sdlWindow = SDL_GetWindowFromID(sdl->sdlWindowID(*w));
    ASSERT_TRUE(sdlWindow);
    TestSupport::OtherXClient::Window own = 0;
    ASSERT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return (own = other.windowOf(::getpid())) != 0; }));
    const std::string xid = std::to_string(own);
    auto shownNow = [&] { return shown(*w); };
    auto flagged = [&](Uint32 flag) { return (SDL_GetWindowFlags(sdlWindow) & flag) != 0; };
    // What SDL says of the window, looked at on every pump while the desktop changes it.
    std::vector<std::string> minimisedNotHidden;
    auto watch = [&](const char* name, const std::function<bool()>& until) {
        return TestSupport::pumpUntil(*sdl, [&] {
            if (flagged(SDL_WINDOW_MINIMIZED) && !flagged(SDL_WINDOW_HIDDEN)) minimisedNotHidden.push_back(name);
            return until();
        });
    };
    auto tool = [](std::vector<std::string> command) { return [command] { ASSERT_TRUE(TestSupport::WindowManager::run(command)); }; };

    const struct {
        const char* name;
        std::function<void()> minimise, restore;
    } cases[] = {
        {"xdotool windowminimize", tool({"xdotool", "windowminimize", xid}), tool({"xdotool", "windowactivate", xid})},
        {"wmctrl -b add,hidden", tool({"wmctrl", "-i", "-r", xid, "-b", "add,hidden"}),
         tool({"wmctrl", "-i", "-r", xid, "-b", "remove,hidden"})},
        {"another workspace", tool({"wmctrl", "-i", "-r", xid, "-t", "1"}), tool({"wmctrl", "-i", "-r", xid, "-t", "0"})},
        {"_NET_WM_STATE_HIDDEN set on the shown window",
         tool({"xprop", "-id", xid, "-f", "_NET_WM_STATE", "32a", "-set", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"}),
         tool({"xprop", "-id", xid, "-remove", "_NET_WM_STATE"})},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(watch(c.name, shownNow)) << c.name;
        c.minimise();
        ASSERT_TRUE(watch(c.name, [&] { return flagged(SDL_WINDOW_MINIMIZED); })) << c.name << ": SDL takes the minimise in";
        EXPECT_TRUE(flagged(SDL_WINDOW_HIDDEN)) << c.name;
        c.restore();
        EXPECT_TRUE(watch(c.name, [&] { return !flagged(SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN) && shownNow(); }))
            << c.name << ": brought back, it is shown";
    }
    EXPECT_TRUE(minimisedNotHidden.empty()) << "SDL flagged the window minimised but not hidden (" << minimisedNotHidden.front()
                                            << "): the restore check's minimised flag decides there, so test that state with it";
    w->close();
}

// The desktop groups a program's windows by their class, which its desktop entry names (the
// program's file name): that is the class of its windows whatever the environment tells SDL to
// name them (SDL_VIDEO_X11_WMCLASS, which a launcher may set for another program).
TEST_F(SDLBackendTest, AWindowsClassIsTheProgramsWhateverTheEnvironmentTellsSDL) {
    TestSupport::OtherXClient other;
    ASSERT_TRUE(other.connected());
    for (const char* told : {"AnotherProgram", ""}) {
        SCOPED_TRACE(std::string("told \"") + told + "\"");
        // SDL reads the environment as its video starts.
        WindowBackends::installWindowBackend(WindowBackends::Kind::headless);
        {
            ScopedEnv wmClass("SDL_VIDEO_X11_WMCLASS", told);
            sdl = dynamic_cast<WindowBackends::SDLBackend*>(&WindowBackends::installWindowBackend(WindowBackends::Kind::sdl));
        }
        ASSERT_TRUE(sdl);
        auto w = NSWindow::make({0, 0, 120, 80});
        w->makeKeyAndOrderFront();
        drain();
        ASSERT_NE(sdl->xWindowID(*w), 0u);
        EXPECT_EQ(other.classOf(sdl->xWindowID(*w)), AppKit::DesktopEntry::windowClass());
        w->close();
    }
    // The next test's SDL starts from the environment as it is.
    WindowBackends::installWindowBackend(WindowBackends::Kind::headless);
}

// While it shows a window the main run loop sleeps in SDL's wait for input, without a timer of
// its own polling for it, and work queued on another thread wakes it.
TEST_F(SDLBackendTest, TheRunLoopSleepsInSDLsWaitAndWorkFromAnotherThreadWakesIt) {
    Dispatch::Clock::shared().useRealTime();
    auto& loop = Dispatch::RunLoop::main();
    EXPECT_EQ(loop.timerCount(), 0u) << "nothing polls";
    auto w = WindowDemo::makeDemoWindow();
    w->makeKeyAndOrderFront();
    drain();
    EXPECT_TRUE(loop.inputSource());
    EXPECT_EQ(loop.timerCount(), 0u);

    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        loop.perform([&] { loop.stop(); });
    });
    const auto start = std::chrono::steady_clock::now();
    loop.runFor(30);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the work woke the loop";
    other.join();
    w->close();
    EXPECT_FALSE(loop.inputSource()) << "no window, nothing to wait on";
}

// The desktop's clipboard read as a paste reads it: the process's own copy (its SDL window
// answers while the read waits), no more than the bytes asked for of the megabytes another
// program offers, cut at a character's start, and nothing where nobody owns the clipboard or
// its owner never answers.
TEST_F(SDLBackendTest, TheClipboardIsReadNoFurtherThanAsked) {
    const auto pump = [] { SDL_PumpEvents(); };
    AppKit::NSPasteboard::general().setString("ours \xC3\xA9");
    EXPECT_EQ(WindowBackends::x11ClipboardText(64, pump), "ours \xC3\xA9");
    std::string offered;
    while (offered.size() < (4u << 20)) offered += "\xC3\xA9";
    {
        TestSupport::XClipboardPeer other;
        ASSERT_TRUE(other.offer(offered));
        const auto text = WindowBackends::x11ClipboardText(1001, pump);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->size(), 1000u);
        EXPECT_TRUE(offered.compare(0, text->size(), *text) == 0);
    }
    EXPECT_EQ(WindowBackends::x11ClipboardText(64, pump), std::nullopt) << "its owner gone, nobody owns it";
    Display* silent = XOpenDisplay(nullptr);
    ASSERT_TRUE(silent);
    const Window owner = XCreateSimpleWindow(silent, DefaultRootWindow(silent), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(silent, XInternAtom(silent, "CLIPBOARD", False), owner, CurrentTime);
    XSync(silent, False);
    EXPECT_EQ(WindowBackends::x11ClipboardText(64, pump, 0.2), std::nullopt) << "an owner that never answers";
    XCloseDisplay(silent);
}

// A kit text field in a real window, driven through SDL as a person drives it: a long value
// stays inside the field, the mouse places the caret and selects, and copy and paste go
// through the X display's clipboard, to and from another program on it.
TEST_F(SDLBackendTest, AKitFieldKeepsItsLineAndCopiesAndPastesThroughTheDesktopsClipboard) {
    auto w = NSWindow::make({0, 0, 240, 80});
    auto field = Runtime::make<NSTextField>(CGRect{20, 30, 80, 22});
    field->setEditable(true);
    field->setBezeled(true);
    w->contentView()->addSubview(field);
    w->makeKeyAndOrderFront();
    const unsigned id = sdl->sdlWindowID(*w);
    ASSERT_NE(id, 0u);
    const double height = w->contentSize().height;
    auto deliver = [&] {
        sdl->pump();
        drain();
        w->displayIfNeeded();
        sdl->pump();
    };
    deliver();
    const CGRect box = field->convertTo(field->bounds(), nullptr);
    // The window as it shows, the field's own pixels cleared.
    auto around = [&] {
        auto shown = TestSupport::shownOnDisplay(*sdl, *w);
        std::vector<std::uint32_t> out;
        for (int y = 0; y < shown->height(); ++y)
            for (int x = 0; x < shown->width(); ++x)
                out.push_back(box.contains({x + 0.5, height - y - 0.5}) ? 0 : shown->argb(x, y));
        return out;
    };
    auto click = [&](CGPoint p, std::optional<CGPoint> dragTo = std::nullopt) {
        const CGPoint end = dragTo.value_or(p);
        TestSupport::pressAndRelease(id, int(std::lround(p.x)), int(std::lround(height - p.y)), int(std::lround(end.x)),
                                     int(std::lround(height - end.y)), deliver);
    };
    click({box.midX(), box.midY()});
    auto editor = field->currentEditor();
    ASSERT_TRUE(editor);
    const auto before = around();
    const std::string typed = "3141592653589793";
    for (char c : typed) TestSupport::pushKeys(id, {SDL_Keycode(c)});
    deliver();
    EXPECT_EQ(field->stringValue(), typed);
    EXPECT_GT(editor->scrollOffset(), 0);
    EXPECT_TRUE(around() == before) << "the line and its caret stay inside the field";
    TestSupport::pushKeys(id, {SDLK_HOME});
    deliver();
    EXPECT_EQ(editor->scrollOffset(), 0);

    // Where the boundary after `bytes` bytes falls, the line unscrolled.
    auto at = [&](std::size_t bytes) {
        const CGRect line = editor->convertTo(editor->bounds(), nullptr);
        const auto prefix = CoreGraphics::AttributedText(typed.substr(0, bytes), editor->font()->font(), CoreGraphics::CGColor::black());
        return CGPoint{line.minX() + CoreGraphics::TextLayout::size(prefix).width, line.midY()};
    };
    click(at(3));
    EXPECT_EQ(editor->selectedRange(), (NSRange{3, 0}));
    click(at(1), at(4));
    EXPECT_EQ(editor->selectedRange(), (NSRange{1, 3}));

    TestSupport::pushKeys(id, {SDLK_c}, KMOD_CTRL);
    deliver();
    EXPECT_EQ(TestSupport::XClipboardPeer::read(deliver), "141");
    TestSupport::XClipboardPeer other;
    ASSERT_TRUE(other.offer("27"));
    TestSupport::pushKeys(id, {SDLK_v}, KMOD_CTRL);
    deliver();
    EXPECT_EQ(field->stringValue(), "327592653589793");
    TestSupport::pushKeys(id, {SDLK_z}, KMOD_CTRL);
    deliver();
    EXPECT_EQ(field->stringValue(), typed);
    EXPECT_EQ(editor->selectedRange(), (NSRange{1, 3}));
    TestSupport::pushKeys(id, {SDLK_x}, KMOD_CTRL);
    deliver();
    EXPECT_EQ(field->stringValue(), "3592653589793");
    EXPECT_EQ(TestSupport::XClipboardPeer::read(deliver), "141") << "cut takes the place of the other program's copy";
    w->close();
}

std::vector<std::string>* picked = nullptr;

// Opens its menu where it is clicked; the menu's items write down their titles.
class MenuOpener : public NSView {
public:
    static std::vector<std::pair<Runtime::Selector, Runtime::ClassInfo::Action>> classActions() {
        return {Runtime::action("pick:", &MenuOpener::pick)};
    }

private:
    VZ_OBJECT(MenuOpener, NSView)
public:
    NSMenu::Ptr menu;
    void mouseDown(const NSEvent& e) override { menu->popUp(nullptr, convert(e.locationInWindow(), nullptr), this); }
    void pick(Runtime::NSObject* sender) { picked->push_back(static_cast<NSMenuItem*>(sender)->title()); }

protected:
    using NSView::NSView;
};

// In a real window, at 1x and 2x, a submenu opens beside its item and takes its items with the
// mouse and with the arrows; the window shows what the menus draw, at its own scale.
TEST_F(SDLBackendTest, SubmenusOpenInTheWindowWithTheMouseAndTheArrows) {
    std::vector<std::string> titles;
    picked = &titles;
    for (const double scale : {1.0, 2.0}) {
        titles.clear();
        auto w = NSWindow::make({0, 0, 320, 240});
        w->setBackingScaleFactor(scale);
        auto opener = Runtime::make<MenuOpener>(CGRect{0, 0, 320, 240});
        w->contentView()->addSubview(opener);
        auto bars = NSMenu::make("Bars");
        for (const char* title : {"2 Bars", "4 Bars"}) bars->addItem(title, Runtime::Selector("pick:"), "")->setTarget(opener);
        opener->menu = NSMenu::make();
        opener->menu->addItem("Reset", Runtime::Selector("pick:"), "")->setTarget(opener);
        opener->menu->addItem(NSMenuItem::make("Length"));
        opener->menu->itemWithTitle("Length")->setSubmenu(bars);
        opener->menu->addItem("Quit", Runtime::Selector("pick:"), "q")->setTarget(opener);
        w->makeKeyAndOrderFront();
        drain();
        sdl->pump();
        const unsigned id = sdl->sdlWindowID(*w);
        ASSERT_NE(id, 0u);
        auto at = [&](CGPoint p) { return std::pair{int(p.x * scale), int((240 - p.y) * scale)}; };
        auto openMenu = [&] {
            auto [x, y] = at({20, 200});
            TestSupport::pushMouse(SDL_MOUSEBUTTONDOWN, id, x, y);
            TestSupport::pushMouse(SDL_MOUSEBUTTONUP, id, x, y);
            sdl->pump();
            drain();
        };

        std::shared_ptr<CoreGraphics::CGImage> shown, drawn;
        bool showsShortcut = false;
        TestSupport::MenuScript mouse({[&](const MenuPresentation& m) {
                                           auto [x, y] = at(m.locationOfItem("Length"));
                                           TestSupport::pushMouse(SDL_MOUSEMOTION, id, x, y);
                                       },
                                       [&](const MenuPresentation& sub) {
                                           shown = TestSupport::shownOnDisplay(*sdl, *w);
                                           drawn = w->snapshot();
                                           showsShortcut = drew(*w, "Ctrl+Q");
                                           auto [x, y] = at(sub.locationOfItem("4 Bars"));
                                           TestSupport::pushMouse(SDL_MOUSEMOTION, id, x, y);
                                           TestSupport::pushMouse(SDL_MOUSEBUTTONDOWN, id, x, y);
                                           TestSupport::pushMouse(SDL_MOUSEBUTTONUP, id, x, y);
                                       }});
        openMenu();
        EXPECT_EQ(mouse.opened(), 2) << scale;
        EXPECT_EQ(titles, std::vector<std::string>{"4 Bars"}) << scale;
        ASSERT_TRUE(shown && drawn);
        EXPECT_EQ(shown->width(), int(320 * scale));
        EXPECT_EQ(differingPixels(*shown, *drawn, 2), 0) << "the window shows both menus as drawn, at " << scale;
        EXPECT_TRUE(showsShortcut);

        TestSupport::MenuScript keys({[&](const MenuPresentation&) {
            TestSupport::pushKeys(id, {SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_RETURN});
        }});
        openMenu();
        EXPECT_EQ(keys.opened(), 3) << "Right, Left and Right again";
        EXPECT_EQ(titles, (std::vector<std::string>{"4 Bars", "2 Bars"})) << scale;
        w->close();
    }
    picked = nullptr;
}

// The display connection SDL shows a window on.
Display* displayOf(const NSWindow& w, const WindowBackends::SDLBackend& sdl) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* shown = SDL_GetWindowFromID(sdl.sdlWindowID(w));
    return shown && SDL_GetWindowWMInfo(shown, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.display : nullptr;
}

// Another program destroys a window: the program's next request about it fails with an error
// that is passed over (Xlib's own handler would end the program), the window is closed as from
// its title bar and forgotten, and showing it again shows a new one. A menu open in it closes
// with nothing chosen.
TEST_F(SDLBackendTest, AWindowAnotherProgramDestroysIsClosedAndShowsAnewWhenAskedAgain) {
    TestSupport::IntrudingXClient intruder;
    ASSERT_TRUE(intruder.connected());
    std::vector<std::string> titles;
    picked = &titles;
    for (const bool menuOpen : {false, true}) {
        SCOPED_TRACE(menuOpen ? "its menu open" : "alone");
        auto w = NSWindow::make({0, 0, 320, 240});
        auto opener = Runtime::make<MenuOpener>(CGRect{0, 0, 320, 240});
        w->contentView()->addSubview(opener);
        opener->menu = NSMenu::make();
        opener->menu->addItem("Reset", Runtime::Selector("pick:"), "")->setTarget(opener);
        w->makeKeyAndOrderFront();
        drain();
        sdl->pump();
        const auto first = sdl->xWindowID(*w);
        ASSERT_NE(first, 0u);
        const auto before = WindowBackends::DisplayErrors::shared().counts();
        if (menuOpen) {
            TestSupport::MenuScript script({[&](const MenuPresentation&) { intruder.destroy(first); }});
            TestSupport::pushMouse(SDL_MOUSEBUTTONDOWN, sdl->sdlWindowID(*w), 20, 40);
            TestSupport::pushMouse(SDL_MOUSEBUTTONUP, sdl->sdlWindowID(*w), 20, 40);
            sdl->pump();
            drain();
            EXPECT_EQ(script.opened(), 1);
            EXPECT_EQ(MenuPresentation::current(), nullptr);
            EXPECT_TRUE(titles.empty()) << "nothing chosen";
        } else {
            intruder.destroy(first);
            // SDL asks for the window's name and size to change, about a window that is no more.
            w->setTitle("Gone");
        }
        ASSERT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return !w->isVisible(); })) << "closed";
        EXPECT_EQ(sdl->sdlWindowID(*w), 0u) << "forgotten";
        const auto after = WindowBackends::DisplayErrors::shared().counts();
        if (!menuOpen) {
            EXPECT_GT(after.passedOver, before.passedOver);
        }
        EXPECT_EQ(after.said, before.said);

        w->makeKeyAndOrderFront();
        drain();
        const auto second = sdl->xWindowID(*w);
        EXPECT_NE(second, 0u);
        EXPECT_NE(second, first);
        EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return TestSupport::showsWhatItDraws(*sdl, *w); })) << "shown anew";
        w->close();
    }
    picked = nullptr;
}

// Any other error the display reports is said in one line, up to a number of them, and the program
// goes on.
TEST_F(SDLBackendTest, AnyOtherErrorIsSaidInOneLineAndTheProgramGoesOn) {
    auto w = NSWindow::make({0, 0, 120, 80});
    w->makeKeyAndOrderFront();
    drain();
    Display* display = displayOf(*w, *sdl);
    ASSERT_TRUE(display);
    const std::string file = std::string(VZ_BINARY_DIR) + "/test-output/display-errors-" + std::to_string(::getpid()) + ".txt";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    const int kept = ::dup(STDERR_FILENO), into = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(kept, 0);
    ASSERT_GE(into, 0);
    std::fflush(stderr);
    ::dup2(into, STDERR_FILENO);
    const auto before = WindowBackends::DisplayErrors::shared().counts();
    // No atom has this number: the display refuses to name it. Of a run's errors, the first
    // twenty are said, the last of them saying so.
    ASSERT_LT(before.said, WindowBackends::DisplayErrors::linesAtMost);
    const std::size_t more = WindowBackends::DisplayErrors::linesAtMost - before.said + 2;
    for (std::size_t i = 0; i < more; ++i) EXPECT_EQ(XGetAtomName(display, 0x7ffffff), nullptr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    ::close(into);
    EXPECT_EQ(WindowBackends::DisplayErrors::shared().counts().said, before.said + more);
    std::ifstream written(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(written, line);) lines.push_back(line);
    const std::string refused = std::string(program_invocation_short_name) + ": the display refused request 17.0: BadAtom, about 0x7ffffff; going on";
    ASSERT_EQ(lines.size(), more - 2);
    EXPECT_EQ(lines.front(), refused);
    EXPECT_EQ(lines.back(), refused + " (later such errors are not said)");
    std::filesystem::remove(file);
    // Still there, and drawing.
    EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return TestSupport::showsWhatItDraws(*sdl, *w); }));
    w->close();
}

// The server's time, asked through a window another program has just destroyed, is given up at
// once (CurrentTime) rather than waited for: the property change it waits for never comes (the
// server's news that the window's properties went with it is no such change).
TEST_F(SDLBackendTest, TheServersTimeThroughAWindowThatIsGoneIsGivenUpAtOnce) {
    TestSupport::IntrudingXClient intruder;
    ASSERT_TRUE(intruder.connected());
    auto w = NSWindow::make({0, 0, 120, 80});
    w->makeKeyAndOrderFront();
    drain();
    auto x = WindowBackends::X11Window::of(SDL_GetWindowFromID(sdl->sdlWindowID(*w)));
    ASSERT_TRUE(x);
    EXPECT_NE(x->serverTime(), 0u) << "through a window that is there";
    intruder.destroy(x->id());
    // A wait with no end would hang the test: the alarm ends the process instead.
    ::alarm(30);
    EXPECT_EQ(x->serverTime(), 0u);
    ::alarm(0);
    TestSupport::pumpUntil(*sdl, [&] { return !w->isVisible(); });
}

// What another program sends about a window says nothing of it. Its size is the server's: a
// ConfigureNotify another program sends, whose size SDL takes, is put right (neither the window
// nor its picture take that size). It is unseen only when the server says so: neither a
// VisibilityNotify nor an UnmapNotify sent by another program, nor _NET_WM_STATE_HIDDEN written
// on it (which SDL takes for a minimise) make a window the server shows stop drawing. Covered and
// uncovered afterwards, it shows what it draws.
TEST_F(SDLBackendTest, WhatAnotherProgramSendsAboutAWindowSaysNothingOfIt) {
    TestSupport::IntrudingXClient intruder;
    ASSERT_TRUE(intruder.connected());
    TestSupport::OtherXClient desktop;
    ASSERT_TRUE(desktop.connected());
    for (const bool resizable : {false, true}) {
        SCOPED_TRACE(resizable ? "resizable" : "of fixed size");
        auto w = NSWindow::make({0, 0, 240, 160}, resizable ? StyleMask::standard() : StyleMask::titled() | StyleMask::closable());
        auto patch = Runtime::make<Patch>(CGRect{20, 20, 100, 60});
        w->contentView()->addSubview(patch);
        w->makeKeyAndOrderFront();
        drain();
        const auto own = sdl->xWindowID(*w);
        SDL_Window* shownIn = SDL_GetWindowFromID(sdl->sdlWindowID(*w));
        ASSERT_TRUE(own && shownIn);
        ASSERT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return shown(*w) && TestSupport::showsWhatItDraws(*sdl, *w); }));
        const CGSize size = w->contentSize();
        double shade = 0;
        const struct {
            const char* name;
            std::function<void()> send;
        } lies[] = {
            {"a ConfigureNotify of 65535 x 65535", [&] { intruder.sendConfigure(own, 0, 0, 65535, 65535); }},
            {"a ConfigureNotify of 1 x 1", [&] { intruder.sendConfigure(own, 30, 30, 1, 1); }},
            {"a VisibilityNotify: covered whole", [&] { intruder.sendFullyObscured(own); }},
            {"an UnmapNotify", [&] { intruder.sendUnmapped(own); }},
            {"_NET_WM_STATE_HIDDEN", [&] { intruder.markHidden(own); }},
        };
        for (const auto& lie : lies) {
            lie.send();
            // The server has passed it on: SDL reads it as it pumps.
            sdl->pump();
            drain();
            int width = 0, height = 0;
            SDL_GetWindowSize(shownIn, &width, &height);
            EXPECT_EQ(std::pair(width, height), std::pair(240, 160)) << lie.name << ": SDL's size";
            EXPECT_EQ(desktop.sizeOf(own), std::pair(240, 160)) << lie.name << ": the server's";
            EXPECT_EQ(w->contentSize(), size) << lie.name;
            EXPECT_TRUE(shown(*w)) << lie.name;
            patch->color = NSColor::sRGB(0.9, shade += 0.15, 0.1);
            patch->setNeedsDisplay(true);
            drain();
            EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return TestSupport::showsWhatItDraws(*sdl, *w); }, 2)) << lie.name << ": it draws";
        }
        desktop.cover();
        ASSERT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return !shown(*w); })) << "covered whole";
        desktop.unmap(desktop.window());
        ASSERT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return shown(*w); })) << "uncovered";
        EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return TestSupport::showsWhatItDraws(*sdl, *w); })) << "its picture, whole";
        w->close();
    }
}

// Limits of its size that another program writes in a window's place (WM_NORMAL_HINTS) are put
// back, so that a window manager never sizes the window by them.
TEST_F(SDLBackendTest, LimitsOfItsSizeAnotherProgramWritesArePutBack) {
    TestSupport::IntrudingXClient intruder;
    ASSERT_TRUE(intruder.connected());
    auto w = NSWindow::make({0, 0, 240, 160}, StyleMask::titled() | StyleMask::closable());
    w->makeKeyAndOrderFront();
    drain();
    const auto own = sdl->xWindowID(*w);
    ASSERT_NE(own, 0u);
    const auto limits = intruder.sizeLimitsOf(own);
    ASSERT_TRUE(limits);
    EXPECT_EQ(*limits, (TestSupport::IntrudingXClient::SizeLimits{240, 160, 240, 160})) << "a window of fixed size";
    intruder.setSizeLimits(own, {1, 40000, 1, 40000});
    EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return intruder.sizeLimitsOf(own) == limits; }));
    // Its own change of size changes them, and they stay so.
    w->setContentSize({300, 200});
    drain();
    const TestSupport::IntrudingXClient::SizeLimits grown{300, 200, 300, 200};
    EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return intruder.sizeLimitsOf(own) == grown; }));
    intruder.setSizeLimits(own, {0, 0, 1, 1});
    EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return intruder.sizeLimitsOf(own) == grown; }));
    w->close();
}

// The room a new window of fixed size has on the screen is the work area of the desktop shown,
// else the whole screen, less the frame a window manager says it puts around it. Where none runs,
// or one names itself and says it tells the frame but never does, there is no frame: the second is
// given up on after a moment.
TEST_F(SDLBackendTest, TheRoomForAWindowIsTheWorkAreaOfTheDesktopShown) {
    TestSupport::OtherXClient desktop;
    ASSERT_TRUE(desktop.connected());
    const auto [width, height] = desktop.screenSize();
    {
        TestSupport::IntrudingXClient panel;
        ASSERT_TRUE(panel.connected());
        // Whatever a window manager of an earlier test left behind is said again, of the whole screen.
        panel.sayWorkAreas(0, {{0, 0, width, height}});
        EXPECT_EQ(sdl->roomForAWindow(), std::pair(width, height)) << "no window manager";
        panel.sayWorkAreas(1, {{0, 0, width, height}, {10, 40, width - 10, height - 70}});
        EXPECT_EQ(sdl->roomForAWindow(), std::pair(width - 10, height - 70)) << "the second desktop shown, a panel on it";
        panel.actAsASilentWindowManager();
        EXPECT_EQ(sdl->roomForAWindow(), std::pair(width - 10, height - 70)) << "a window manager that never tells the frame";
    }
    EXPECT_EQ(sdl->roomForAWindow(), std::pair(width, height)) << "the display as it was";
}

}  // namespace
