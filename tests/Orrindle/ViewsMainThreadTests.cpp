/*
 * Checks that the kit's views, slider, segmented control and text popover refuse calls made from
 * another thread. Each test makes its objects on the main thread, records the state the calls
 * could change, and hands expectEachRowMeetsItsOwnCheck a table of named lambdas grouped by the
 * source file that holds each entry point. Afterwards it checks that the recorded state is
 * unchanged. The slider and segmented-control tests then repeat one call on the main thread, so
 * the unchanged state cannot come from a call that does nothing anyway.
 */
#include <gtest/gtest.h>

#include "MainThreadTestSupport.hpp"
#include "Orrindle/Popovers/SimpleTextViewPopover.hpp"
#include "Orrindle/SegmentedControls/StyledSegmentedControl.hpp"
#include "Orrindle/Sliders/TrackingSlider.hpp"
#include "Orrindle/Views/FlippedView.hpp"
#include "Orrindle/Views/NoDividerSplitView.hpp"
#include "Orrindle/Views/StyledFlippedView.hpp"

namespace {

using namespace Orrindle;
using namespace OrrindleTest;

// Each entry point of the kit's views, called from another thread, stops at its own check
// before it changes anything.
TEST_F(KitOffTheMainThread, Views) {
    // Objects are made up front, on the main thread, and the rows reuse them; only the didInit
    // rows make a fresh object inside their lambda, because making one is itself the entry point
    // under check.
    auto image = place(Runtime::make<ClickableImageView>(frame));
    int clicks = 0;
    // clicks counts every value sent on clicked(); the sink's result stays in a named variable for
    // the whole test, and the count must still be zero after the rows ran mouseDown, mouseUp and
    // handleClickGesture.
    auto clickCount = image->clicked()->sink([&](std::monostate) { ++clicks; });
    // Both events are at (5, 5) of the image and are made before the table, so the mouse rows and
    // acceptsFirstMouse get real events.
    auto down = event(AppKit::EventType::leftMouseDown, *image, {5, 5});
    auto up = event(AppKit::EventType::leftMouseUp, *image, {5, 5});
    auto flipped = place(Runtime::make<FlippedView>(frame));
    auto split = place(Runtime::make<NoDividerSplitView>(frame));
    auto styledFlipped = place(Runtime::make<StyledFlippedView>(frame));
    // Snapshots taken before the rows: the shared style, the clicked publisher and the recognizer
    // handed to handleClickGesture.
    const auto styleBefore = StyledFlippedView::sharedStyle();
    const auto clickedBefore = image->clicked();
    const auto clickRecognizer = image->clickGestureRecognizer();

    // The outer key names the file and each inner pair names one entry point in it.
    expectEachRowMeetsItsOwnCheck({
        {"ClickableImageView.hpp", {{"setClicked", [&] { image->setClicked(ClickableImageView::Clicked::make()); }}}},
        {"ClickableImageView.cpp",
         {
             {"didInit", [] { (void)Runtime::make<ClickableImageView>(frame); }},
             {"clickGestureRecognizer", [&] { (void)image->clickGestureRecognizer(); }},
             {"handleClickGesture", [&] { image->handleClickGesture(clickRecognizer.get()); }},
             {"acceptsFirstMouse", [&] { (void)image->acceptsFirstMouse(down.get()); }},
             {"intrinsicContentSize", [&] { (void)image->intrinsicContentSize(); }},
             {"mouseDown", [&] { image->mouseDown(*down); }},
             {"mouseUp", [&] { image->mouseUp(*up); }},
         }},
        {"FlippedView.hpp",
         {
             {"isFlipped", [&] { (void)flipped->isFlipped(); }},
             {"didInit", [] { (void)Runtime::make<FlippedView>(frame); }},
         }},
        {"NoDividerSplitView.hpp",
         {
             {"dividerColor", [&] { (void)split->dividerColor(); }},
             {"dividerThickness", [&] { (void)split->dividerThickness(); }},
             {"drawDivider", [&] { split->drawDivider(frame); }},
             {"isOpaque", [&] { (void)split->isOpaque(); }},
             {"allowsVibrancy", [&] { (void)split->allowsVibrancy(); }},
             {"didInit", [] { (void)Runtime::make<NoDividerSplitView>(frame); }},
         }},
        {"StyledFlippedView.cpp",
         {
             {"setSharedStyle", [] { StyledFlippedView::setSharedStyle(nullptr); }},
             {"isFlipped", [&] { (void)styledFlipped->isFlipped(); }},
             {"didInit", [] { (void)Runtime::make<StyledFlippedView>(frame); }},
         }},
    });

    // Nothing was changed on the way.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image->alphaValue(), 1);
    // Compared by identity with the handle read before, so the setClicked row, which passes a
    // newly made Clicked, did not put it in place.
    EXPECT_EQ(image->clicked(), clickedBefore);
    // The setSharedStyle row passes nullptr, so an equal style shows that the call was stopped.
    EXPECT_EQ(StyledFlippedView::sharedStyle(), styleBefore);
}

// Each entry point of the tracking slider, called from another thread, stops at its own check
// before it changes anything.
TEST_F(KitOffTheMainThread, Sliders) {
    auto tracking = place(Runtime::make<TrackingSlider>(frame));
    // A known value of 0.5, so the setDoubleValue(1), step and scroll rows would each show as a
    // change.
    tracking->setDoubleValue(0.5);
    auto entered = event(AppKit::EventType::mouseEntered, *tracking, {5, 5});
    auto exited = event(AppKit::EventType::mouseExited, *tracking, {5, 5});
    // Made once and used twice: in the scrollWheel row, and again on the main thread at the end,
    // where the same event must move the value.
    auto scroll = AppKit::NSEvent::scrollWheelEvent(tracking->convertTo({5, 5}, nullptr), 0, 3, {}, 0, window);
    // The updateTrackingAreas and viewWillMoveToWindow rows could replace the tracking area; it is
    // compared with this one at the end.
    const auto trackingAreaBefore = tracking->trackingArea();
    const auto panRecognizer = tracking->panGestureRecognizer();

    // Each setter passes a value unlike the slider's current one, for example 0.75 as the minimum
    // against 0 and 0.25 as the maximum against 1, so a call that went through would be caught
    // below.
    expectEachRowMeetsItsOwnCheck({
        {"TrackingSlider.hpp",
         {
             {"setMovementDirection", [&] { tracking->setMovementDirection(TrackingSlider::MovementDirection::horizontal); }},
             {"setHorizontalDirection", [&] { tracking->setHorizontalDirection(true); }},
             {"setIncrementBy", [&] { tracking->setIncrementBy(0.5); }},
             {"setMinimumValue", [&] { tracking->setMinimumValue(0.75); }},
             {"setMaximumValue", [&] { tracking->setMaximumValue(0.25); }},
             {"setValueWasEdited", [&] { tracking->setValueWasEdited(true); }},
             {"doubleValue", [&] { (void)tracking->doubleValue(); }},
             {"floatValue", [&] { (void)tracking->floatValue(); }},
             {"mouseDownCanMoveWindow", [&] { (void)tracking->mouseDownCanMoveWindow(); }},
             {"acceptsFirstResponder", [&] { (void)tracking->acceptsFirstResponder(); }},
         }},
        {"TrackingSlider.cpp",
         {
             {"didInit", [] { (void)Runtime::make<TrackingSlider>(frame); }},
             {"panGestureRecognizer", [&] { (void)tracking->panGestureRecognizer(); }},
             {"setDoubleValue", [&] { tracking->setDoubleValue(1); }},
             {"intValue", [&] { (void)tracking->intValue(); }},
             {"integerValue", [&] { (void)tracking->integerValue(); }},
             {"handlePanGesture", [&] { tracking->handlePanGesture(panRecognizer.get()); }},
             {"step", [&] { tracking->step(true, 1); }},
             {"scrollWheel", [&] { tracking->scrollWheel(*scroll); }},
             {"updateTrackingAreas", [&] { tracking->updateTrackingAreas(); }},
             {"mouseEntered", [&] { tracking->mouseEntered(*entered); }},
             {"mouseExited", [&] { tracking->mouseExited(*exited); }},
             {"viewWillMoveToWindow", [&] { tracking->viewWillMoveToWindow(nullptr); }},
             {"setHidden", [&] { tracking->setHidden(true); }},
         }},
    });

    // Nothing was changed on the way.
    EXPECT_EQ(tracking->doubleValue(), 0.5);
    EXPECT_FALSE(tracking->valueWasEdited());
    // 0.01, 0, 1 and vertical are the values the slider has before the rows, while the rows pass
    // 0.5, 0.75, 0.25 and horizontal.
    EXPECT_EQ(tracking->incrementBy(), 0.01);
    EXPECT_EQ(tracking->minimumValue(), 0);
    EXPECT_EQ(tracking->maximumValue(), 1);
    EXPECT_EQ(tracking->movementDirection(), TrackingSlider::MovementDirection::vertical);
    EXPECT_EQ(tracking->trackingArea(), trackingAreaBefore);
    EXPECT_FALSE(tracking->isHidden());

    // On the main thread the same calls report nothing and take effect.
    TestSupport::CaptureFatalErrors capture;
    // The same scroll event on the main thread must mark the value as edited and move it off 0.5.
    tracking->scrollWheel(*scroll);
    EXPECT_TRUE(tracking->valueWasEdited());
    EXPECT_NE(tracking->doubleValue(), 0.5);
}

// Each entry point of the segmented control and its cell, called from another thread, stops at
// its own check before it changes anything.
TEST_F(KitOffTheMainThread, SegmentedControls) {
    auto segmented = place(Runtime::make<StyledSegmentedControl>(frame));
    // Two segments and a label on the first give the width, bezel and drawing rows a real segment
    // 0 to act on.
    segmented->setSegmentCount(2);
    segmented->setLabel("Notes", 0);
    auto cell = segmented->styledCell();
    ASSERT_TRUE(cell);
    // Held for the setWidth(5, 0) row, which must leave segment 0's width as it was.
    const AppKit::CGFloat widthBefore = cell->width(0);

    expectEachRowMeetsItsOwnCheck({
        {"StyledSegmentedControl.cpp",
         {
             {"hideSelection", [&] { (void)segmented->hideSelection(); }},
             {"setHideSelection", [&] { segmented->setHideSelection(false); }},
             {"intrinsicContentSize", [&] { (void)segmented->intrinsicContentSize(); }},
         }},
        {"StyledSegmentedCell.cpp",
         {
             {"didInit", [] { (void)Runtime::make<StyledSegmentedCell>(); }},
             {"setHideSelection", [&] { cell->setHideSelection(false); }},
             {"segmentState", [&] { (void)cell->segmentState(0); }},
             {"bezelFrame", [&] { (void)cell->bezelFrame(0, frame); }},
             {"setWidth", [&] { cell->setWidth(5, 0); }},
             {"draw", [&] { cell->draw(frame, *segmented); }},
             {"drawSegment", [&] { cell->drawSegment(0, frame, *segmented); }},
             {"drawFocusRingMask", [&] { cell->drawFocusRingMask(frame, *segmented); }},
             {"focusRingMaskBounds", [&] { (void)cell->focusRingMaskBounds(frame, *segmented); }},
             {"interiorBackgroundStyle", [&] { (void)cell->interiorBackgroundStyle(); }},
         }},
    });

    // Nothing was changed on the way.
    EXPECT_TRUE(segmented->hideSelection());
    // Both the control and its cell still hide the selection, though each has a
    // setHideSelection(false) row.
    EXPECT_TRUE(cell->hideSelection());
    EXPECT_EQ(cell->width(0), widthBefore);

    // On the main thread the same calls report nothing and take effect.
    TestSupport::CaptureFatalErrors capture;
    // The call the table made off the main thread, now on it, where it must change the value.
    segmented->setHideSelection(false);
    EXPECT_FALSE(segmented->hideSelection());
}

// Each entry point of the text popover and its controller, called from another thread, stops at
// its own check before it changes anything.
TEST_F(KitOffTheMainThread, Popovers) {
    auto anchor = place(Runtime::make<AppKit::NSView>(frame));
    // The controller is made on the main thread and its popover read once, so the didInit row can
    // be checked for making a new one.
    auto controller = Runtime::make<SimpleTextViewPopoverController>();
    auto popover = controller->popover();

    expectEachRowMeetsItsOwnCheck({
        {"SimpleTextViewPopover.cpp",
         {
             {"didInit of the popover", [] { (void)Runtime::make<SimpleTextViewPopover>(); }},
             {"show of the popover", [&] { popover->show(frame, anchor, AppKit::NSRectEdge::maxX); }},
             {"close of the popover", [&] { popover->close(); }},
             // Making a controller makes its popover first.
             {"didInit of the controller", [&] { controller->didInit(); }},
             {"show of the controller", [&] { controller->show("Too high", anchor, AppKit::NSRectEdge::maxX); }},
             {"close of the controller", [&] { controller->close(); }},
         }},
    });

    // Nothing was changed on the way.
    EXPECT_EQ(controller->popover(), popover);
    // Neither show row opened the popover or put "Too high" in its text field.
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ(popover->contentTextField()->stringValue(), "");
}

}  // namespace
