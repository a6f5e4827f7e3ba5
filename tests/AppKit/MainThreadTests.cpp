#include <gtest/gtest.h>

#include "AppKit/NSAlert.hpp"
#include "AppKit/NSAnimationContext.hpp"
#include "AppKit/NSMenu.hpp"
#include "AppKitTestSupport.hpp"
#include "TestSupport/MainThreadTable.hpp"

namespace {

using AppKitTest::AppKitTest;

// The platform's own main-thread entry points, called from another thread, stop at their own
// check before they change anything, even where they would do nothing; every check of the
// module has its row.
TEST_F(AppKitTest, EntryPointsOffTheMainThreadStopAtTheirOwnCheck) {
    auto& app = AppKit::NSApplication::shared();
    auto window = AppKit::NSWindow::make({0, 0, 200, 100});
    auto menu = AppKit::NSMenu::make("Menu");
    menu->addItem(AppKit::NSMenuItem::make("One"));
    auto alert = AppKit::NSAlert::make();
    AppKit::NSAlert::resetShownAlerts();

    TestSupport::expectEachRowMeetsItsOwnCheck(
        "AppKit", {
                      {"NSAlert.cpp", {{"respond through runModal", [&] { (void)alert->runModal(); }}}},
                      {"NSAnimationContext.cpp",
                       {
                           {"beginGrouping", [] { AppKit::NSAnimationContext::beginGrouping(); }},
                           {"endGrouping", [] { AppKit::NSAnimationContext::endGrouping(); }},
                       }},
                      {"NSApplication.cpp",
                       {
                           {"sendEvent of no event", [&] { app.sendEvent(nullptr); }},
                           {"finishLaunching", [&] { app.finishLaunching(); }},
                       }},
                      {"NSMenu.cpp", {{"popUpChoosing", [&] { (void)menu->popUpChoosing(nullptr, {0, 0}, nullptr); }}}},
                      {"NSWindow.cpp", {{"sendEvent of no event", [&] { window->sendEvent(nullptr); }}}},
                  });

    // Nothing was changed on the way.
    EXPECT_TRUE(AppKit::NSAlert::shownAlerts().empty());
    EXPECT_EQ(app.currentEvent(), nullptr);
}

}  // namespace
