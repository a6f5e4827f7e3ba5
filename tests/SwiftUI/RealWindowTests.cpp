/*
 * Shows the SwiftUI gallery in a window on the SDL backend and checks that the window shows what
 * it draws. It drains the virtual-time loop and pumps the backend first. Teardown empties the
 * gallery, resets the shared application and detaches its window backend.
 */
#include <gtest/gtest.h>

#include "TestSupport/RealWindow.hpp"

#include <cstdlib>

#include "AppKit/NSApplication.hpp"
#include "AppKit/NSWindow.hpp"
#include "GalleryView.hpp"
#include "Host/WindowBackends/BackendSelection.hpp"
#include "Host/WindowBackends/SDLBackend.hpp"
#include "SwiftUI/NSHostingView.hpp"
#include "TestSupport/MainLoop.hpp"

namespace {

class GalleryWindow : public TestSupport::VirtualTimeTest {
protected:
    void TearDown() override {
        GalleryView::clear();
        AppKit::NSApplication::shared().resetForTesting();
        // The backend is detached after the reset, so the next test starts with no window backend.
        AppKit::NSApplication::shared().setWindowBackend(nullptr);
        TestSupport::VirtualTimeTest::TearDown();
    }
};

TEST_F(GalleryWindow, ShowsInARealWindow) {
    VZ_REAL_WINDOW_BACKEND(sdl);
    GalleryView::installPictures();
    auto window = AppKit::NSWindow::make({0, 0, GalleryView::size.width, GalleryView::size.height});
    window->setTitle("SwiftUI gallery");
    window->setContentViewController(SwiftUI::NSHostingController::make(GalleryView::make()));
    window->makeKeyAndOrderFront();
    drain();
    sdl->pump();
    TestSupport::expectShowsWhatItDraws(*sdl, *window, {{3, 3}});
    window->close();
}

}  // namespace
