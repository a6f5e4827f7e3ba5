/*
 * Builds one of each button control and cell on the test thread. It then hands
 * expectEachRowMeetsItsOwnCheck a table whose rows pair a source file name with named calls into
 * that file's entry points. Events, an image, a title, a target and a tracking area are prepared
 * first, so every call has its arguments ready. Values the calls could change are snapshotted, and
 * after the table runs each control and cell is compared with its snapshot or its expected
 * default.
 */
#include <gtest/gtest.h>

#include "MainThreadTestSupport.hpp"
#include "Orrindle/Buttons/BackButton.hpp"
#include "Orrindle/Buttons/CornerButton.hpp"
#include "Orrindle/Buttons/CursorButton.hpp"
#include "Orrindle/Buttons/DarkHighlightButton.hpp"
#include "Orrindle/Buttons/DarkHighlightButtonCell.hpp"
#include "Orrindle/Buttons/FavouriteCheckBox.hpp"
#include "Orrindle/Buttons/FavouriteCheckBoxCell.hpp"
#include "Orrindle/Buttons/PopUpCyclingButton.hpp"
#include "Orrindle/Buttons/PopUpCyclingButtonCell.hpp"
#include "Orrindle/Buttons/StyledCheckBox.hpp"
#include "Orrindle/Buttons/TessikPushButton.hpp"
#include "Orrindle/Buttons/ToolButton.hpp"
#include "Orrindle/Buttons/ToolButtonCell.hpp"

namespace {

using namespace Orrindle;
using namespace OrrindleTest;

template <class Cell>
std::shared_ptr<Cell> cellOf(const AppKit::NSControl& control) {
    return std::dynamic_pointer_cast<Cell>(control.cell());
}

// Each entry point of the kit's buttons and their cells, called from another thread, stops at
// its own check before it changes anything.
TEST_F(KitOffTheMainThread, Buttons) {
    // frame has static storage, because the capture-less lambdas in the table use it without
    // capturing.
    auto styled = place(Runtime::make<StyledButton>(frame));
    auto push = place(Runtime::make<TessikPushButton>(frame));
    auto check = place(Runtime::make<StyledCheckBox>(frame));
    auto star = place(Runtime::make<FavouriteCheckBox>(frame));
    auto back = place(Runtime::make<BackButton>(frame));
    auto corner = place(Runtime::make<CornerButton>(frame));
    auto tool = place(Runtime::make<ToolButton>(frame));
    auto cursor = place(Runtime::make<CursorButton>(frame));
    auto cycling = place(Runtime::make<PopUpCyclingButton>(frame));
    auto dark = place(Runtime::make<DarkHighlightButton>(frame));
    // styledCell and pushCell come from typed accessors; the other placed cells are found by cast.
    auto styledCell = styled->styledCell();
    auto pushCell = push->pushCell();
    auto checkCell = cellOf<StyledCheckBoxCell>(*check);
    auto starCell = cellOf<FavouriteCheckBoxCell>(*star);
    auto toolCell = cellOf<ToolButtonCell>(*tool);
    auto darkCell = cellOf<DarkHighlightButtonCell>(*dark);
    // This cell is made on its own rather than taken from the cycling button, and it is the one
    // drawImage is called on.
    auto cyclingCell = Runtime::make<PopUpCyclingButtonCell>();
    // Every cast and accessor must have found a cell; cyclingCell is not part of this check.
    ASSERT_TRUE(styledCell && pushCell && checkCell && starCell && toolCell && darkCell);

    // The mouse-down events are built against the corner button at (5, 5) and reused for the tool
    // and favourite buttons. The entered and exited events belong to the cursor button.
    auto down = event(AppKit::EventType::leftMouseDown, *corner, {5, 5});
    auto rightDown = event(AppKit::EventType::rightMouseDown, *corner, {5, 5});
    auto entered = event(AppKit::EventType::mouseEntered, *cursor, {5, 5});
    auto exited = event(AppKit::EventType::mouseExited, *cursor, {5, 5});
    const auto image = AppKit::NSImage::withSize({10, 10});
    const CoreGraphics::AttributedText title;
    auto target = Runtime::make<Runtime::NSObject>();
    auto area = AppKit::NSTrackingArea::make(frame, AppKit::NSTrackingArea::Options::mouseEnteredAndExited(), nullptr);
    // Snapshots of values that have no fixed expected default; the checks after the table compare
    // against them.
    const auto cursorBefore = cursor->cursor();
    const auto trackingAreaBefore = cursor->trackingArea();
    const auto insetsBefore = push->pushCell()->titleEdgeInsets();

    // Each key names a source file, and each entry pairs an entry point's name with a call that
    // reaches it. Results are cast to void because only the call matters. Rows with an empty
    // capture list make new objects through Runtime::make instead of touching the placed ones.
    expectEachRowMeetsItsOwnCheck({
        {"BackButton.cpp", {{"setAlphaValue", [&] { back->setAlphaValue(0); }}}},
        {"BackButtonCell.cpp", {{"didInit", [] { (void)Runtime::make<BackButtonCell>(); }}}},
        {"CornerButton.hpp", {{"setAlternateMenu", [&] { corner->setAlternateMenu(AppKit::NSMenu::make("Menu")); }}}},
        {"CornerButton.cpp",
         {
             {"handleAlternateClick", [&] { (void)corner->handleAlternateClick(*rightDown); }},
             {"mouseDown", [&] { corner->mouseDown(*down); }},
             {"rightMouseDown", [&] { corner->rightMouseDown(*rightDown); }},
         }},
        {"CornerButtonCell.cpp", {{"didInit", [] { (void)Runtime::make<CornerButtonCell>(); }}}},
        {"CursorButton.hpp",
         {
             {"setCursorHotSpot", [&] { cursor->setCursorHotSpot({0, 0}); }},
             {"setCursor", [&] { cursor->setCursor(AppKit::NSCursor::crosshair()); }},
             {"setTrackingArea", [&] { cursor->setTrackingArea(area); }},
         }},
        {"CursorButton.cpp",
         {
             {"didInit", [] { (void)Runtime::make<CursorButton>(frame); }},
             {"setCursorImage", [&] { cursor->setCursorImage(image); }},
             {"cursor", [&] { (void)cursor->cursor(); }},
             {"updateTrackingAreas", [&] { cursor->updateTrackingAreas(); }},
             {"mouseEntered", [&] { cursor->mouseEntered(*entered); }},
             {"mouseExited", [&] { cursor->mouseExited(*exited); }},
             {"viewWillMoveToWindow", [&] { cursor->viewWillMoveToWindow(nullptr); }},
             {"setHidden", [&] { cursor->setHidden(true); }},
         }},
        {"CursorButtonCell.cpp", {{"highlight", [&] { cursor->cell()->highlight(true, frame, *cursor); }}}},
        {"DarkHighlightButton.hpp", {{"setCustomCursor", [&] { dark->setCustomCursor(nullptr); }}}},
        {"DarkHighlightButton.cpp", {{"resetCursorRects", [&] { dark->resetCursorRects(); }}}},
        {"DarkHighlightButtonCell.cpp", {{"drawImage", [&] { darkCell->drawImage(image, frame, *dark); }}}},
        {"FavouriteCheckBox.cpp", {{"mouseDown", [&] { star->mouseDown(*down); }}}},
        {"FavouriteCheckBoxCell.cpp",
         {
             {"image", [&] { (void)starCell->image(); }},
             {"alternateImage", [&] { (void)starCell->alternateImage(); }},
             {"imageSize", [&] { (void)starCell->imageSize(); }},
         }},
        {"PopUpCyclingButton.cpp",
         {
             {"didInit", [] { (void)Runtime::make<PopUpCyclingButton>(frame); }},
             {"sendAction", [&] { (void)cycling->sendAction("primary:", nullptr); }},
         }},
        {"PopUpCyclingButtonCell.cpp", {{"drawImage", [&] { cyclingCell->drawImage(image, frame, *cycling); }}}},
        {"StyledButton.hpp", {{"setFixedWidth", [&] { styled->setFixedWidth(120.0); }}}},
        {"StyledButton.cpp",
         {
             {"didInit", [] { (void)Runtime::make<StyledButton>(frame); }},
             {"setup", [&] { styled->setup(); }},
             {"isSelected", [&] { (void)styled->isSelected(); }},
             {"setSelected", [&] { styled->setSelected(true); }},
             {"alignmentRectInsets", [&] { (void)styled->alignmentRectInsets(); }},
             {"intrinsicContentSize", [&] { (void)styled->intrinsicContentSize(); }},
             {"draw", [&] { styled->draw(frame); }},
         }},
        {"StyledButtonCell.hpp",
         {
             {"setSelected", [&] { styledCell->setSelected(true); }},
             {"setVerticallyCenterTitle", [&] { styledCell->setVerticallyCenterTitle(false); }},
         }},
        {"StyledButtonCell.cpp",
         {
             {"didInit", [] { (void)Runtime::make<StyledButtonCell>(); }},
             {"controlState", [&] { (void)styledCell->controlState(); }},
             {"attributedTitleString", [&] { (void)styledCell->attributedTitleString("OK", AppKit::NSControlSize::regular, nullptr); }},
             {"drawingRect", [&] { (void)styledCell->drawingRect(frame); }},
             {"imageRect", [&] { (void)styledCell->imageRect(frame); }},
             {"titleRect", [&] { (void)styledCell->titleRect(frame); }},
             {"focusRingMaskBounds", [&] { (void)styledCell->focusRingMaskBounds(frame, *styled); }},
             {"drawFocusRingMask", [&] { styledCell->drawFocusRingMask(frame, *styled); }},
             {"drawBezel", [&] { styledCell->drawBezel(frame, *styled); }},
             {"drawTitle", [&] { (void)styledCell->drawTitle(title, frame, *styled); }},
             {"drawImage", [&] { styledCell->drawImage(image, frame, *styled); }},
         }},
        {"StyledCheckBox.cpp", {{"focusRingMaskBounds", [&] { (void)check->focusRingMaskBounds(); }}}},
        {"StyledCheckBoxCell.hpp", {{"setXOffset", [&] { checkCell->setXOffset(5); }}}},
        {"StyledCheckBoxCell.cpp",
         {
             {"didInit", [] { (void)Runtime::make<StyledCheckBoxCell>(); }},
             {"imageRect", [&] { (void)checkCell->imageRect(frame); }},
             {"titleRect", [&] { (void)checkCell->titleRect(frame); }},
             {"focusRingMaskBounds", [&] { (void)checkCell->focusRingMaskBounds(frame, *check); }},
             {"drawImage", [&] { checkCell->drawImage(image, frame, *check); }},
             {"nextState", [&] { (void)checkCell->nextState(); }},
         }},
        {"TessikPushButton.cpp",
         {
             {"didInit", [] { (void)Runtime::make<TessikPushButton>(frame); }},
             {"isSelected", [&] { (void)push->isSelected(); }},
             {"setSelected", [&] { push->setSelected(true); }},
             {"intrinsicContentSize", [&] { (void)push->intrinsicContentSize(); }},
             {"draw", [&] { push->draw(frame); }},
         }},
        {"TessikPushButtonCell.hpp",
         {
             {"setTitleEdgeInsets", [&] { pushCell->setTitleEdgeInsets({}); }},
             {"setEdgeInsets", [&] { pushCell->setEdgeInsets({}); }},
             {"setSelected", [&] { pushCell->setSelected(true); }},
         }},
        {"TessikPushButtonCell.cpp",
         {
             {"didInit", [] { (void)Runtime::make<TessikPushButtonCell>(); }},
             {"controlState", [&] { (void)pushCell->controlState(); }},
             {"imageRect", [&] { (void)pushCell->imageRect(frame); }},
             {"titleRect", [&] { (void)pushCell->titleRect(frame); }},
             {"drawFocusRingMask", [&] { pushCell->drawFocusRingMask(frame, *push); }},
             {"drawBezel", [&] { pushCell->drawBezel(frame, *push); }},
             {"drawTitle", [&] { (void)pushCell->drawTitle(title, frame, *push); }},
             {"drawImage", [&] { pushCell->drawImage(image, frame, *push); }},
         }},
        {"ToolButton.hpp",
         {
             {"setSecondaryTarget", [&] { tool->setSecondaryTarget(target); }},
             {"setSecondaryAction", [&] { tool->setSecondaryAction("more:"); }},
         }},
        {"ToolButton.cpp",
         {
             {"setup", [&] { tool->setup(); }},
             {"setShowMoreIcon", [&] { tool->setShowMoreIcon(true); }},
             {"intrinsicContentSize", [&] { (void)tool->intrinsicContentSize(); }},
             {"handleSecondaryClick", [&] { (void)tool->handleSecondaryClick(*rightDown); }},
             {"mouseDown", [&] { tool->mouseDown(*down); }},
             {"rightMouseDown", [&] { tool->rightMouseDown(*rightDown); }},
         }},
        {"ToolButtonCell.hpp", {{"setShowMoreIcon", [&] { toolCell->setShowMoreIcon(true); }}}},
        {"ToolButtonCell.cpp", {{"drawBezel", [&] { toolCell->drawBezel(frame, *tool); }}}},
    });

    // Nothing was changed on the way.
    EXPECT_FALSE(styled->isSelected());
    // Each setter in the table was given a value different from these, so a match shows the call
    // did not take effect.
    EXPECT_TRUE(styledCell->verticallyCenterTitle());
    EXPECT_EQ(styled->fixedWidth(), std::nullopt);
    EXPECT_FALSE(push->isSelected());
    // The table's setters passed empty insets, an x offset of 5 and a zero hot spot. These
    // constants are the values held before any call.
    EXPECT_EQ(pushCell->edgeInsets(), (AppKit::NSEdgeInsets{3, 4, 5, 4}));
    EXPECT_EQ(pushCell->titleEdgeInsets(), insetsBefore);
    EXPECT_EQ(checkCell->xOffset(), -2);
    // setAlphaValue(0) was called on the back button.
    EXPECT_EQ(back->alphaValue(), 1);
    EXPECT_FALSE(back->isHidden());
    EXPECT_EQ(star->alphaValue(), 1);
    // setAlternateMenu and setSecondaryTarget were both given objects, so null here shows nothing
    // was stored.
    EXPECT_EQ(corner->alternateMenu(), nullptr);
    EXPECT_FALSE(tool->showMoreIcon());
    // setShowMoreIcon(true) was called on both the button and its cell.
    EXPECT_FALSE(toolCell->showMoreIcon());
    EXPECT_EQ(tool->secondaryTarget(), nullptr);
    EXPECT_EQ(cursor->cursorHotSpot(), (CGPoint{3, 4}));
    // cursor() was itself one of the calls, so it is compared with the value taken before the
    // table ran.
    EXPECT_EQ(cursor->cursor(), cursorBefore);
    EXPECT_EQ(cursor->trackingArea(), trackingAreaBefore);
    EXPECT_FALSE(cursor->isHidden());
    // setCustomCursor(nullptr) was called, so a cursor still being present shows that call stopped
    // before changing anything.
    EXPECT_NE(dark->customCursor(), nullptr);
}

}  // namespace
