// The real-window tests' own checks, checked: what they read is what reached the display, and a
// window that shows nothing of what it draws never passes for one that does.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "AppKit/NSColor.hpp"
#include "AppKit/NSGraphicsContext.hpp"
#include "AppKit/NSView.hpp"
#include "AppKit/NSWindow.hpp"
#include "TestSupport/OtherXClient.hpp"
#include "TestSupport/RealWindow.hpp"

using namespace AppKit;

namespace {

// One colour over its bounds.
class Swatch : public NSView {
    VZ_OBJECT(Swatch, NSView)
public:
    std::shared_ptr<NSColor> color;
    void draw(CGRect) override {
        color->setFill();
        NSGraphicsContext::current()->cgContext().fill(bounds());
    }

protected:
    using NSView::NSView;
};

class RealWindowSupportTest : public TestSupport::RealWindowTest {
protected:
    // A window of four colours, none of them black, shown.
    std::shared_ptr<NSWindow> showSwatches() {
        auto w = NSWindow::make({0, 0, 240, 160});
        const double shades[][3] = {{0.9, 0.3, 0.1}, {0.2, 0.7, 0.3}, {0.2, 0.3, 0.9}, {0.8, 0.8, 0.2}};
        for (int i = 0; i < 4; ++i) {
            auto swatch = Runtime::make<Swatch>(CGRect{120.0 * (i % 2), 80.0 * (i / 2), 120, 80});
            swatch->color = NSColor::sRGB(shades[i][0], shades[i][1], shades[i][2]);
            w->contentView()->addSubview(swatch);
        }
        w->makeKeyAndOrderFront();
        drain();
        return w;
    }
};

// A window that shows nothing of what it draws, or only some of it, fails the check: off the
// screen whole or all but a strip of it, taken off the screen, or covered where it lies by
// what another program drew there. Placed whole on the screen, it passes.
TEST_F(RealWindowSupportTest, AWindowShowsWhatItDrawsOnlyWhereAllOfItShowsIt) {
    VZ_REAL_WINDOW_BACKEND(sdl);
    TestSupport::OtherXClient other;
    ASSERT_TRUE(other.connected());
    const auto [screenWidth, screenHeight] = other.screenSize();
    using Change = std::function<void(TestSupport::OtherXClient::Window)>;
    const struct {
        const char* what;
        Change change;
        bool shows;
    } cases[] = {
        {"whole on the screen", [&](auto x) { other.move(x, 40, 30); }, true},
        {"wholly off the screen", [&](auto x) { other.move(x, screenWidth + 50, 30); }, false},
        {"beyond the top left corner", [&](auto x) { other.move(x, -1000, -1000); }, false},
        {"all but a strip of it off the screen", [&](auto x) { other.move(x, screenWidth - 12, screenHeight - 20); }, false},
        {"taken off the screen", [&](auto x) { other.unmap(x); }, false},
        {"showing what another program drew", [&](auto x) { other.fill(x, 0, 0, 240, 160, 0x000000); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = showSwatches();
        const auto x = sdl->xWindowID(*w);
        ASSERT_NE(x, 0u);
        ASSERT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return TestSupport::showsWhatItDraws(*sdl, *w); }));
        c.change(x);
        sdl->pump();
        drain();
        if (c.shows) EXPECT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return TestSupport::showsWhatItDraws(*sdl, *w); }));
        else EXPECT_FALSE(TestSupport::showsWhatItDraws(*sdl, *w));
        w->close();
        drain();
    }
}

// The checks read what reached the display: what another program drew into the window shows,
// and what was drawn into SDL's own copy of it but never sent does not.
TEST_F(RealWindowSupportTest, TheChecksReadTheDisplayNotSDLsCopy) {
    VZ_REAL_WINDOW_BACKEND(sdl);
    TestSupport::OtherXClient other;
    ASSERT_TRUE(other.connected());
    auto w = showSwatches();
    ASSERT_TRUE(TestSupport::pumpUntil(*sdl, [&] { return TestSupport::showsWhatItDraws(*sdl, *w); }));
    const auto drawn = w->snapshot();
    const std::uint32_t magenta = 0xffff00ffu, cyan = 0xff00ffffu;
    ASSERT_NE(drawn->argb(30, 30), magenta);
    ASSERT_NE(drawn->argb(150, 110), cyan);

    // Another program's drawing, at 20,20 to 50,50.
    other.fill(sdl->xWindowID(*w), 20, 20, 30, 30, 0xff00ff);
    auto shown = TestSupport::shownOnDisplay(*sdl, *w);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->argb(30, 30), magenta) << "what another program drew is on the display";
    EXPECT_EQ(shown->argb(60, 60), drawn->argb(60, 60) | 0xff000000u) << "around it, the window's own picture";
    EXPECT_FALSE(TestSupport::showsWhatItDraws(*sdl, *w));

    // Into SDL's surface only, at 140,100 to 170,130: SDL holds it, the display does not.
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(sdl->sdlWindowID(*w)));
    ASSERT_TRUE(surface);
    SDL_Rect patch{140, 100, 30, 30};
    SDL_FillRect(surface, &patch, SDL_MapRGB(surface->format, 0, 255, 255));
    const auto sdlCopy = sdl->readBack(*w);
    ASSERT_TRUE(sdlCopy);
    ASSERT_EQ(sdlCopy->argb(150, 110), cyan) << "SDL's copy holds what was drawn into it";
    shown = TestSupport::shownOnDisplay(*sdl, *w);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->argb(150, 110), drawn->argb(150, 110) | 0xff000000u) << "what SDL never sent is not on the display";
    EXPECT_EQ(shown->argb(30, 30), magenta);
    w->close();
}

}  // namespace
