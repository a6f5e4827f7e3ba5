/*
 * Checks that entry points of the settings views, the sheet window, the recent documents menu
 * delegate and focusControl stop off the main thread before changing anything. Each test builds
 * its objects on the main thread, then hands expectEachRowMeetsItsOwnCheck rows keyed by source
 * file and entry-point name, each a closure that calls one entry; the helper is expected to see
 * that named check stop the call. Afterwards each test reads the state back to show the off-thread
 * calls changed nothing. The first test then repeats two calls on the main thread to show that
 * there they take effect.
 */
#include <gtest/gtest.h>

#include "CoreGraphics/ImageAsset.hpp"
#include "AppKit/NSTextField.hpp"
#include "MainThreadTestSupport.hpp"
#include "Orrindle/Menus/RecentDocumentsMenuDelegate.hpp"
#include "Orrindle/Publishers/ControlPublishers.hpp"
#include "Orrindle/Settings/PobbleSegmentedControl.hpp"
#include "Orrindle/Settings/PobbleSettings.hpp"
#include "Orrindle/Settings/PobbleSettingsDivider.hpp"
#include "Orrindle/Settings/PobbleSettingsSection.hpp"
#include "Orrindle/Settings/PobbleSlider.hpp"
#include "Orrindle/Settings/SheetWindow.hpp"
#include "SwiftUI/ViewGraph.hpp"
#include "TestSupport/ButtonActions.hpp"

namespace {

using namespace Orrindle;
using namespace OrrindleTest;

// Each entry point of the SwiftUI settings views and the sheet window, called from another
// thread (a button's action, a gesture) stops at its own check before it changes anything.
TEST_F(KitOffTheMainThread, Settings) {
    // Two items with ids 1 and 2; no item is selected yet, which the later check of selectedItem
    // relies on.
    auto segmentModel = PobbleSegmentedControlModel::make({PobbleSegmentItem::make(1, "One"), PobbleSegmentItem::make(2, "Two")});
    const PobbleSegmentedControl segments(segmentModel);
    SwiftUI::ViewGraph segmentsGraph(SwiftUI::AnyView(segments), {200, 30});
    // Updating the graph builds the segment buttons so buttonActions can collect one action per
    // segment.
    segmentsGraph.update();
    const auto segmentActions = TestSupport::buttonActions(*segmentsGraph.root());
    // The value starts at 0.5; the main-thread option-click later in the test is expected to move
    // it to 0.25.
    auto sliderModel = PobbleSliderModel::make({0.5}, 0.25, 0, 1, 0.1, SliderIconClickBehaviour::increment);
    const SwiftUI::Image icon(std::make_shared<CoreGraphics::ImageAsset>("icon", CoreGraphics::CGSize{10, 10}));
    const PobbleSlider slider(sliderModel, icon, icon);
    SwiftUI::ViewGraph sliderGraph(SwiftUI::AnyView(slider), {200, 24});
    sliderGraph.update();
    const auto sliderActions = TestSupport::buttonActions(*sliderGraph.root());
    // One action per segment and two on the slider; index 1 of the slider's is used as an icon's
    // button.
    ASSERT_EQ(segmentActions.size(), 2u);
    ASSERT_EQ(sliderActions.size(), 2u);
    // A drag whose points all sit at x 150, y 12, handed straight to the slider's drag handlers.
    const SwiftUI::DragGesture::Value drag{{150, 12}, {150, 12}, {}, {150, 12}};
    const PobbleSettings settings(120, 300, [] { return SwiftUI::AnyView(PobbleSettingsDivider()); });
    const PobbleSettingsSection section("Label", [] { return SwiftUI::AnyView(PobbleSettingsDivider()); });
    // The sheet is attached first so an off-thread cancelOperation would have a sheet to end;
    // sheetParent is checked afterwards.
    auto sheet = AppKit::NSWindow::make(CGRect{0, 0, 300, 200});
    auto sheetWindow = SheetWindow::make({200, 100});
    sheet->beginSheet(sheetWindow);

    // Each name pairs a file with the function whose check is expected to fire for that row's
    // closure.
    expectEachRowMeetsItsOwnCheck({
        {"PobbleSegmentedControl.cpp",
         {
             {"body", [&] { (void)segments.body(); }},
             {"operator() of a segment's button", [&] { segmentActions[0](); }},
         }},
        {"PobbleSettings.cpp", {{"body", [&] { (void)settings.body(); }}}},
        {"PobbleSettingsDivider.cpp", {{"body", [] { (void)PobbleSettingsDivider().body(); }}}},
        {"PobbleSettingsSection.cpp", {{"body", [&] { (void)section.body(); }}}},
        {"PobbleSlider.cpp",
         {
             {"handleDragChanged", [&] { slider.handleDragChanged(drag); }},
             {"handleDragEnded", [&] { slider.handleDragEnded(drag); }},
             {"body", [&] { (void)slider.body(); }},
             {"operator() of an icon's button", [&] { sliderActions[1](); }},
             {"operator() of the track's option-click",
              [&] { sliderGraph.click({100, 12}, SwiftUI::EventModifiers::option()); }},
         }},
        {"SheetWindow.cpp",
         {
             {"SheetWindow", [] {
                  (void)Runtime::make<SheetWindow>(CGRect{0, 0, 200, 100}, SheetWindow::sheetStyle(), AppKit::BackingStoreType::buffered, true);
              }},
             {"make", [] { (void)SheetWindow::make({200, 100}); }},
             {"canBecomeKeyWindow", [&] { (void)sheetWindow->canBecomeKeyWindow(); }},
             {"cancelOperation", [&] { (void)sheetWindow->perform("cancelOperation:"); }},
         }},
    });

    // Nothing was changed on the way.
    EXPECT_EQ(segmentModel->selectedItem(), nullptr);
    EXPECT_EQ(sliderModel->value(), 0.5);
    EXPECT_EQ(sheetWindow->sheetParent(), sheet);

    // On the main thread the same calls report nothing and take effect.
    {
        TestSupport::CaptureFatalErrors capture;
        // On the main thread the first segment's action selects item 1, and the option-click at x
        // 100 sets the value to 0.25.
        segmentActions[0]();
        ASSERT_NE(segmentModel->selectedItem(), nullptr);
        EXPECT_EQ(segmentModel->selectedItem()->id(), 1);
        sliderGraph.click({100, 12}, SwiftUI::EventModifiers::option());
        EXPECT_EQ(sliderModel->value(), 0.25);
    }
    // Ends the sheet begun above, so the parent window is left with no attached sheet.
    sheet->endSheet(sheetWindow);
}

// The recent documents menu's delegate, called from another thread, stops at its own check.
TEST_F(KitOffTheMainThread, Menus) {
    // The menu starts empty; an off-thread menuNeedsUpdate must not fill it, as the final check
    // shows.
    auto delegate = Runtime::make<RecentDocumentsMenuDelegate>();
    auto menu = AppKit::NSMenu::make("Open Recent");
    // The item passed as sender to both perform calls; its action is openRecentDocument:.
    auto item = AppKit::NSMenuItem::make("a.txt", "openRecentDocument:", "");

    expectEachRowMeetsItsOwnCheck({
        {"RecentDocumentsMenuDelegate.cpp",
         {
             {"menuNeedsUpdate", [&] { delegate->menuNeedsUpdate(*menu); }},
             {"openRecentDocument", [&] { (void)delegate->perform("openRecentDocument:", item.get()); }},
             {"clearRecentDocuments", [&] { (void)delegate->perform("clearRecentDocuments:", item.get()); }},
         }},
    });

    // Nothing was changed on the way.
    EXPECT_TRUE(menu->items().empty());
}

// Focusing a control from another thread stops at its own check before the focus moves.
TEST_F(KitOffTheMainThread, Publishers) {
    // place puts the field in the fixture's window, so a focus change would show up as a new first
    // responder.
    auto field = place(Runtime::make<AppKit::NSTextField>(frame));
    // Recorded before the off-thread call so the responder can be compared afterwards.
    const auto responderBefore = window->firstResponder();

    expectEachRowMeetsItsOwnCheck({
        {"ControlPublishers.cpp", {{"focusControl", [&] { focusControl(field); }}}},
    });

    // Nothing was changed on the way.
    EXPECT_EQ(window->firstResponder(), responderBefore);
}

}  // namespace
