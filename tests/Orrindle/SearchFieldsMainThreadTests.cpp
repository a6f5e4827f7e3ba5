/*
 * Runs the same main-thread table check for the search field, its cell, its SwiftUI wrapper and
 * the SwiftUI text field's coordinator. Each binding reads and writes a local string by reference,
 * so any row that gets past its check and writes through a binding shows up as a change in that
 * string.
 */
#include <gtest/gtest.h>

#include "AppKit/NSText.hpp"
#include "Foundation/Notification.hpp"
#include "MainThreadTestSupport.hpp"
#include "Orrindle/SearchFields/StyledSearchFieldWrapper.hpp"
#include "Orrindle/TextFields/TessikStyledTextField.hpp"

namespace {

using namespace Orrindle;
using namespace OrrindleTest;

// Each entry point of the search field, its cell and its SwiftUI wrapper, called from another
// thread, stops at its own check before it changes anything.
TEST_F(KitOffTheMainThread, SearchFields) {
    auto search = place(Runtime::make<StyledSearchField>(frame));
    auto cell = search->styledCell();
    ASSERT_TRUE(cell);
    // The select and edit rows dereference this field editor, so the test stops if the window
    // gives none.
    auto editor = window->fieldEditor(true, search.get());
    ASSERT_TRUE(editor);
    auto down = event(AppKit::EventType::leftMouseDown, *search, {5, 5});
    std::string searchText = "kept";
    // The binding reads and writes searchText by reference. On the main thread filterContents
    // copies the field's text into it, so the "kept" and "typed" expectations detect whether it
    // ran.
    const StyledSearchFieldWrapper wrapper(SwiftUI::Binding<std::string>([&] { return searchText; }, [&](std::string t) { searchText = t; }),
                                           "Search");
    // The coordinator and context are built once, here on the test's thread, so the
    // filterContents, makeNSView and updateNSView rows only meet their own checks.
    auto coordinator = wrapper.makeCoordinator();
    const SwiftUI::EnvironmentValues environment;
    StyledSearchFieldWrapper::Context context{coordinator, environment};
    // The field's text differs from searchText, so a filterContents call that got through would be
    // visible.
    search->setStringValue("typed");
    // The style is recorded so the expectation below can show the row setting emphasized was
    // stopped.
    const auto backgroundBefore = cell->backgroundStyle();

    expectEachRowMeetsItsOwnCheck({
        {"StyledSearchField.hpp",
         {
             {"focusRingMaskBounds", [&] { (void)search->focusRingMaskBounds(); }},
             {"drawFocusRingMask", [&] { search->drawFocusRingMask(); }},
         }},
        {"StyledSearchField.cpp",
         {
             {"didInit", [] { (void)Runtime::make<StyledSearchField>(frame); }},
             {"setVerticallyCenter", [&] { search->setVerticallyCenter(false); }},
             {"alignmentRectInsets", [&] { (void)search->alignmentRectInsets(); }},
             {"intrinsicContentSize", [&] { (void)search->intrinsicContentSize(); }},
             {"draw", [&] { search->draw(frame); }},
         }},
        {"StyledSearchFieldCell.hpp",
         {
             {"setShowsSearchIcon", [&] { cell->setShowsSearchIcon(false); }},
             {"setVerticallyCenter", [&] { cell->setVerticallyCenter(false); }},
         }},
        {"StyledSearchFieldCell.cpp",
         {
             {"didInit", [] { (void)Runtime::make<StyledSearchFieldCell>(); }},
             {"setBackgroundStyle", [&] { cell->setBackgroundStyle(AppKit::NSBackgroundStyle::emphasized); }},
             {"styleBezelImage", [&] { (void)cell->styleBezelImage(); }},
             {"setPlaceholderString", [&] { cell->setPlaceholderString("Find"); }},
             {"drawingRect", [&] { (void)cell->drawingRect(frame); }},
             {"searchTextRect", [&] { (void)cell->searchTextRect(frame); }},
             {"draw", [&] { cell->draw(frame, *search); }},
             {"drawInterior", [&] { cell->drawInterior(frame, *search); }},
             {"select", [&] { cell->select(frame, *search, *editor, nullptr, 0, 5); }},
             {"edit", [&] { cell->edit(frame, *search, *editor, nullptr, down.get()); }},
             {"setUpFieldEditorAttributes", [&] { (void)cell->setUpFieldEditorAttributes(*editor); }},
         }},
        {"StyledSearchFieldWrapper.cpp",
         {
             {"filterContents", [&] { coordinator->filterContents(search.get()); }},
             {"makeCoordinator", [&] { (void)wrapper.makeCoordinator(); }},
             {"makeNSView", [&] { (void)wrapper.makeNSView(context); }},
             {"updateNSView", [&] { wrapper.updateNSView(*search, context); }},
         }},
    });

    // Nothing was changed on the way.
    EXPECT_TRUE(search->verticallyCenter());
    // These read the cell's defaults: vertically centered, search icon shown, no placeholder. So
    // setVerticallyCenter(false), setShowsSearchIcon(false) and setPlaceholderString("Find") all
    // stopped.
    EXPECT_TRUE(cell->verticallyCenter());
    EXPECT_TRUE(cell->showsSearchIcon());
    EXPECT_EQ(cell->placeholderString(), std::nullopt);
    EXPECT_EQ(cell->backgroundStyle(), backgroundBefore);
    EXPECT_EQ(search->stringValue(), "typed");
    EXPECT_EQ(searchText, "kept");

    // On the main thread the same calls report nothing and take effect.
    TestSupport::CaptureFatalErrors capture;
    coordinator->filterContents(search.get());
    // With the check satisfied, filterContents copies "typed" from the field through the binding.
    EXPECT_EQ(searchText, "typed");
}

// The SwiftUI text field's coordinator, called from another thread, stops at its own check
// before it changes anything.
TEST_F(KitOffTheMainThread, TextFields) {
    // typed starts as "kept" while the field holds "typed", and editingChanges counts calls of the
    // editing callback. A coordinator call that got through would change one of the two.
    std::string typed = "kept";
    int editingChanges = 0;
    const TessikStyledTextField wrapper(std::nullopt, SwiftUI::Binding<std::string>([&] { return typed; }, [&](std::string t) { typed = t; }),
                                        [&](bool) { ++editingChanges; });
    auto coordinator = wrapper.makeCoordinator();
    // A plain NSTextField serves only as the object of the posted notifications.
    auto field = place(Runtime::make<AppKit::NSTextField>(frame));
    field->setStringValue("typed");

    expectEachRowMeetsItsOwnCheck({
        {"TessikStyledTextField.cpp",
         {
             {"controlTextDidChange", [&] { coordinator->controlTextDidChange(Foundation::Notification("changed", field.get())); }},
             {"controlTextDidEndEditing", [&] { coordinator->controlTextDidEndEditing(Foundation::Notification("ended", field.get())); }},
         }},
    });

    // Nothing was changed on the way.
    EXPECT_EQ(typed, "kept");
    // Zero means neither notification handler reached the editing callback.
    EXPECT_EQ(editingChanges, 0);
}

}  // namespace
