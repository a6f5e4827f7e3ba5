/*
 * Checks that each entry point of the kit's pop-up, pull-down, tool pop-up and combo box code
 * stops at its own main-thread check. Each test builds its controls first, then hands
 * expectEachRowMeetsItsOwnCheck a table. The table is keyed by kit source file, and each row names
 * a check and holds a lambda that calls one entry point. Afterwards the test reads the controls
 * back to show no row changed anything. Under CaptureFatalErrors it then repeats a call on the
 * main thread to show the same path takes effect there.
 */
#include <gtest/gtest.h>

#include "Foundation/NotificationCenter.hpp"
#include "MainThreadTestSupport.hpp"
#include "Orrindle/ComboBoxes/StyledComboBox.hpp"
#include "Orrindle/PopUps/StyledPopDownButton.hpp"
#include "Orrindle/PopUps/StyledPopUpButton.hpp"
#include "Orrindle/PopUps/ToolPopUpButton.hpp"

namespace {

using namespace Orrindle;
using namespace OrrindleTest;

// Each entry point of the kit's pop-up and pull-down buttons and their cells, called from
// another thread, stops at its own check before it changes anything.
TEST_F(KitOffTheMainThread, PopUps) {
    // The controls, cells, title and events are set up here, before the table runs, so each row
    // reaches only its one entry point. The didInit rows instead build a fresh control inside the
    // lambda, so the constructor's own check is the one met.
    auto popUp = place(Runtime::make<StyledPopUpButton>(frame, false, std::nullopt));
    auto popDown = place(Runtime::make<StyledPopDownButton>(frame));
    auto toolPopUp = place(Runtime::make<ToolPopUpButton>(frame, false, std::nullopt));
    auto popUpCell = popUp->styledCell();
    auto popDownCell = popDown->styledCell();
    // Most rows dereference the two cells, so the test stops here if either styledCell() comes
    // back null.
    ASSERT_TRUE(popUpCell && popDownCell);
    // The title is set on the main thread first, so the later expectation that it is still
    // "Actions" proves the row calling setTitle("Other") was stopped.
    popDown->setTitle("Actions");
    // Both events are built up front at point {5, 5} in the pull-down, so the mouseDown and
    // mouseUp rows need no setup of their own.
    auto down = event(AppKit::EventType::leftMouseDown, *popDown, {5, 5});
    auto up = event(AppKit::EventType::leftMouseUp, *popDown, {5, 5});
    // An empty attributed text is enough for the drawTitle rows, which only need to reach the
    // call.
    const CoreGraphics::AttributedText title;

    // setLabel appears under both a button file and a cell file because each file holds its own
    // check. The ".hpp" groups cover checks written in headers, and the ".cpp" groups cover those
    // in sources.
    expectEachRowMeetsItsOwnCheck({
        {"StyledPopDownButton.cpp",
         {
             {"didInit", [] { (void)Runtime::make<StyledPopDownButton>(frame); }},
             {"title", [&] { (void)popDown->title(); }},
             {"setTitle", [&] { popDown->setTitle("Other"); }},
             {"setLabel", [&] { popDown->setLabel("Key"); }},
             {"alignmentRectInsets", [&] { (void)popDown->alignmentRectInsets(); }},
             {"intrinsicContentSize", [&] { (void)popDown->intrinsicContentSize(); }},
             {"draw", [&] { popDown->draw(frame); }},
             {"mouseDown", [&] { popDown->mouseDown(*down); }},
             {"mouseUp", [&] { popDown->mouseUp(*up); }},
         }},
        {"StyledPopDownButtonCell.hpp", {{"setLabel", [&] { popDownCell->setLabel("Key"); }}}},
        {"StyledPopDownButtonCell.cpp",
         {
             {"titleRect", [&] { (void)popDownCell->titleRect(frame); }},
             {"drawBezel", [&] { popDownCell->drawBezel(frame, *popDown); }},
             {"drawTitle", [&] { (void)popDownCell->drawTitle(title, frame, *popDown); }},
             {"attributedTitleString", [&] { (void)popDownCell->attributedTitleString("Actions", nullptr, "Key", nullptr); }},
         }},
        {"StyledPopUpButton.hpp", {{"setFixedWidth", [&] { popUp->setFixedWidth(120.0); }}}},
        {"StyledPopUpButton.cpp",
         {
             {"didInit", [] { (void)Runtime::make<StyledPopUpButton>(frame, false, std::nullopt); }},
             {"setLabel", [&] { popUp->setLabel("Key"); }},
             {"alignmentRectInsets", [&] { (void)popUp->alignmentRectInsets(); }},
             {"intrinsicContentSize", [&] { (void)popUp->intrinsicContentSize(); }},
             {"draw", [&] { popUp->draw(frame); }},
         }},
        {"StyledPopUpButtonCell.hpp", {{"setLabel", [&] { popUpCell->setLabel("Key"); }}}},
        {"StyledPopUpButtonCell.cpp",
         {
             {"didInit", [] { (void)Runtime::make<StyledPopUpButtonCell>(); }},
             {"controlState", [&] { (void)popUpCell->controlState(); }},
             {"titleRect", [&] { (void)popUpCell->titleRect(frame); }},
             {"drawBezel", [&] { popUpCell->drawBezel(frame, *popUp); }},
             {"drawTitle", [&] { (void)popUpCell->drawTitle(title, frame, *popUp); }},
             {"highlight", [&] { popUpCell->highlight(true, frame, *popUp); }},
             {"attributedTitleString", [&] { (void)popUpCell->attributedTitleString("Item", nullptr, "Key", nullptr); }},
         }},
        {"ToolPopUpButton.cpp",
         {
             {"alignmentRectInsets", [&] { (void)toolPopUp->alignmentRectInsets(); }},
             {"intrinsicContentSize", [&] { (void)toolPopUp->intrinsicContentSize(); }},
         }},
    });

    // Nothing was changed on the way.
    EXPECT_EQ(popUp->label(), std::nullopt);
    // If setFixedWidth(120.0) or highlight(true, ...) had run past its check, these would read 120
    // and true.
    EXPECT_EQ(popUp->fixedWidth(), std::nullopt);
    EXPECT_EQ(popUpCell->label(), std::nullopt);
    EXPECT_FALSE(popUpCell->isHighlighted());
    EXPECT_EQ(popDown->label(), std::nullopt);
    // "Other" here would mean the off-thread setTitle row changed the title before its check
    // stopped it.
    EXPECT_EQ(popDown->title(), "Actions");
    EXPECT_EQ(popDownCell->label(), std::nullopt);
    EXPECT_FALSE(popDownCell->isHighlighted());

    // On the main thread the same calls report nothing and take effect.
    TestSupport::CaptureFatalErrors capture;
    // With fatal errors captured, the same setLabel calls that were stopped above now store "Key",
    // so the earlier nullopt came from the checks rather than from a setter that does nothing.
    popUp->setLabel("Key");
    popDown->setLabel("Key");
    EXPECT_EQ(popUp->label(), "Key");
    EXPECT_EQ(popDown->label(), "Key");
}

// Each entry point of the kit's combo box and its cell, called from another thread (a
// notification posted there included), stops at its own check before it changes anything.
TEST_F(KitOffTheMainThread, ComboBoxes) {
    // Two items with index 1 selected give the combo box a non-default value. valueBefore records
    // that value, so an off-thread applySelectedValue that changed it would show below.
    auto combo = place(Runtime::make<StyledComboBox>(frame));
    auto cell = combo->styledCell();
    ASSERT_TRUE(cell);
    combo->addItem(1.0);
    combo->addItem(2.0);
    combo->selectItem(1);
    const double valueBefore = combo->doubleValue();
    // The willPopUp and willDismiss rows reach the combo box through posts to this default center
    // rather than direct calls, so those handlers' checks are met by way of a notification.
    auto& centre = Foundation::NotificationCenter::defaultCenter();

    // The setPopupOpen(true) row is what the isPopupOpen expectation below depends on.
    expectEachRowMeetsItsOwnCheck({
        {"StyledComboBox.cpp",
         {
             {"didInit", [] { (void)Runtime::make<StyledComboBox>(frame); }},
             {"setupNotifications", [&] { combo->setupNotifications(); }},
             {"willPopUp", [&] { centre.post(AppKit::NSComboBox::willPopUpNotification, combo.get()); }},
             {"willDismiss", [&] { centre.post(AppKit::NSComboBox::willDismissNotification, combo.get()); }},
             {"applySelectedValue", [&] { combo->applySelectedValue(); }},
             {"alignmentRectInsets", [&] { (void)combo->alignmentRectInsets(); }},
             {"intrinsicContentSize", [&] { (void)combo->intrinsicContentSize(); }},
             {"focusRingMaskBounds", [&] { (void)combo->focusRingMaskBounds(); }},
             {"draw", [&] { combo->draw(frame); }},
         }},
        {"StyledComboBoxCell.cpp",
         {
             {"setPopupOpen", [&] { cell->setPopupOpen(true); }},
             {"leftImage", [&] { (void)cell->leftImage(); }},
             {"rightImage", [&] { (void)cell->rightImage(); }},
             {"leftFrame", [&] { (void)cell->leftFrame(frame); }},
             {"titleRect", [&] { (void)cell->titleRect(frame); }},
             {"draw", [&] { cell->draw(frame, *combo); }},
             {"drawBezel", [&] { cell->drawBezel(frame, *combo); }},
         }},
    });

    // Nothing was changed on the way.
    EXPECT_FALSE(cell->isPopupOpen());
    // An unchanged value shows applySelectedValue and the notification handlers stopped before
    // touching the selection.
    EXPECT_EQ(combo->doubleValue(), valueBefore);

    // On the main thread a posted notification reaches the combo box.
    TestSupport::CaptureFatalErrors capture;
    // On the main thread, willPopUp sets the cell's open flag and willDismiss clears it. This
    // shows the earlier false was due to the checks and not to notifications that never arrive.
    centre.post(AppKit::NSComboBox::willPopUpNotification, combo.get());
    EXPECT_TRUE(cell->isPopupOpen());
    centre.post(AppKit::NSComboBox::willDismissNotification, combo.get());
    EXPECT_FALSE(cell->isPopupOpen());
}

}  // namespace
