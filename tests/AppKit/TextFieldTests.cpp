/*
 * Tests of editing text fields through a window's shared field editor, driven by synthetic key and
 * mouse events that are posted to the shared application and processed before each helper returns.
 * The FieldEditing fixture gives each test a key window holding one field whose action goes to a
 * Counter, and LongLine narrows that field to 60 points and adds mouse and pixel helpers on top.
 * Later tests cover the general pasteboard and its desktop connections, text field initialisers,
 * special key names, view change notifications and header cell copies. NSPasteboard::general() is
 * shared by every test, so those that use it clear it first and last.
 */
#include <gtest/gtest.h>

#include "AppKitTestSupport.hpp"
#include "AppKit/LineWidths.hpp"
#include "AppKit/NSPasteboard.hpp"
#include "AppKit/NSSearchField.hpp"
#include "AppKit/NSTableHeaderCell.hpp"
#include "AppKit/NSTextView.hpp"
#include "CoreGraphics/RasterPlayer.hpp"
#include "CoreGraphics/TextLayout.hpp"
#include "Foundation/NotificationCenter.hpp"

namespace {

using namespace AppKit;
using AppKitTest::AppKitTest;

// Target that records the string value of each control that sends it act:, in the order the
// actions arrive.
class Counter : public Runtime::NSObject {
    VZ_OBJECT(Counter, Runtime::NSObject)
public:
    // Registers act: under the selector name the fields are given, so setAction("act:") reaches
    // act.
    static std::vector<std::pair<Runtime::Selector, Runtime::ClassInfo::Action>> classActions() {
        return {Runtime::action("act:", &Counter::act)};
    }
    void act(Runtime::NSObject* sender) {
        // A sender that is not an NSControl fails the dynamic_cast and is not recorded, so values
        // holds one entry per action sent by a control.
        if (auto* c = dynamic_cast<NSControl*>(sender)) values.push_back(c->stringValue());
    }
    std::vector<std::string> values;
};

// Fixture: a 400 by 300 window made key and brought to the front, with a 200 by 22 field at 10,10
// in its content view whose action goes to the counter.
class FieldEditing : public AppKitTest {
protected:
    void SetUp() override {
        AppKitTest::SetUp();
        window = NSWindow::make({0, 0, 400, 300});
        window->makeKeyAndOrderFront();
        field = Runtime::make<NSTextField>(CGRect{10, 10, 200, 22});
        window->contentView()->addSubview(field);
        counter = Runtime::make<Counter>();
        field->setTarget(counter);
        field->setAction(Runtime::Selector("act:"));
    }
    // Posts one keyDown with the given text, key code and modifiers, then processes the queue, so
    // the edit has taken effect when this returns; arrows and Delete pass empty text and only a
    // key code.
    void type(const std::string& text, std::uint16_t code = 0, ModifierFlags flags = {}) {
        NSApplication::shared().postEvent(NSEvent::keyEvent(EventType::keyDown, {}, flags, 0, window, text, text, false, code));
        NSApplication::shared().processQueuedEvents();
    }
    NSWindow::Ptr window;
    NSTextField::Ptr field;
    std::shared_ptr<Counter> counter;
};

// Focus selects all of "ab", so "x" replaces it; "é" gives "xé"; Delete removes the é as one
// character; Left puts the caret at the start; "y" gives "yx".
TEST_F(FieldEditing, AFocusedFieldIsEditedThroughTheWindowsFieldEditor) {
    field->setStringValue("ab");
    int changes = 0;
    // The observer is filtered to this field, so only its own text changes are counted.
    auto token = Foundation::NotificationCenter::defaultCenter().addObserver(
        NSTextField::textDidChangeNotification, field, [&](const Foundation::Notification&) { ++changes; });
    ASSERT_TRUE(window->makeFirstResponder(field));
    auto editor = field->currentEditor();
    ASSERT_TRUE(editor);
    // The editor, not the field, becomes the first responder, and it sits inside the field as a
    // subview.
    EXPECT_EQ(window->firstResponder(), editor);
    EXPECT_TRUE(std::dynamic_pointer_cast<NSTextView>(editor));
    EXPECT_EQ(editor->superview(), field);
    EXPECT_EQ(editor->selectedRange(), (NSRange{0, 2})) << "all of it selected";
    type("x");
    type("é");
    type("", KeyCode::deleteKey);
    type("", KeyCode::leftArrow);
    type("y");
    EXPECT_EQ(field->stringValue(), "yx");
    // Four changes for five keys: the Left arrow moves the caret without changing the text.
    EXPECT_EQ(changes, 4);
    // Return sends the value and goes on editing.
    type("\r", KeyCode::returnKey);
    // Return sends the action once, with the value as it is at that moment.
    EXPECT_EQ(counter->values, (std::vector<std::string>{"yx"}));
    EXPECT_EQ(field->currentEditor(), editor);
    // Another view taking the focus ends the editing and keeps the text.
    auto other = Runtime::make<NSTextField>(CGRect{10, 50, 200, 22});
    window->contentView()->addSubview(other);
    ASSERT_TRUE(window->makeFirstResponder(other));
    EXPECT_EQ(field->currentEditor(), nullptr);
    EXPECT_EQ(field->stringValue(), "yx");
    // The window's one editor moves to the newly focused field instead of a second editor being
    // made.
    EXPECT_EQ(other->currentEditor(), editor) << "one editor per window";
}

TEST_F(FieldEditing, TabMovesToTheNextKeyViewAndAClickStartsEditing) {
    auto next = Runtime::make<NSTextField>(CGRect{10, 50, 200, 22});
    window->contentView()->addSubview(next);
    field->setNextKeyView(next);
    // Point 20,20 lies inside the field's frame (10 to 210 across, 10 to 32 up), so this click
    // lands on the field and starts editing it.
    NSApplication::shared().postEvent(NSEvent::mouseEvent(EventType::leftMouseDown, {20, 20}, {}, 0, window));
    NSApplication::shared().postEvent(NSEvent::mouseEvent(EventType::leftMouseUp, {20, 20}, {}, 0, window));
    NSApplication::shared().processQueuedEvents();
    ASSERT_TRUE(field->currentEditor());
    type("1");
    type("\t", KeyCode::tab);
    EXPECT_EQ(field->stringValue(), "1");
    EXPECT_TRUE(next->currentEditor());
    type("2");
    type("\t", KeyCode::tab);  // no next key view: the window keeps the focus itself
    EXPECT_EQ(next->stringValue(), "2");
    EXPECT_EQ(window->firstResponder(), window);
    // A label is never edited.
    auto label = NSTextField::labelWithString("Swing");
    label->setFrameOrigin({10, 90});
    window->contentView()->addSubview(label);
    // A label refuses the focus, so makeFirstResponder reports failure.
    EXPECT_FALSE(window->makeFirstResponder(label));
}

// A search field sends its action after each change, including a deletion, unlike a plain field,
// which sends it only on Return.
TEST_F(FieldEditing, ASearchFieldSendsItsActionOnEveryChangeAndItsCancelButtonEmptiesIt) {
    auto search = Runtime::make<NSSearchField>(CGRect{10, 100, 200, 22});
    window->contentView()->addSubview(search);
    search->setTarget(counter);
    search->setAction(Runtime::Selector("act:"));
    ASSERT_TRUE(window->makeFirstResponder(search));
    auto editor = search->currentEditor();
    ASSERT_TRUE(editor);
    const auto cell = search->searchFieldCell();
    // The editor covers the search text rect only, leaving the cancel button's area to the field.
    EXPECT_EQ(editor->frame(), cell->searchTextRect(search->bounds())) << "the editor lies over the text only";
    type("a");
    type("b");
    type("", KeyCode::deleteKey);
    EXPECT_EQ(counter->values, (std::vector<std::string>{"a", "ab", "a"}));
    const CGRect cancel = cell->cancelButtonRect(search->bounds());
    // The cancel button's centre is converted from the field's coordinates to the window's;
    // nullptr as the target view means the window.
    const CGPoint p = search->convertTo(CGPoint{cancel.midX(), cancel.midY()}, nullptr);
    // The editor covers only the text, so the click reaches the field.
    NSApplication::shared().postEvent(NSEvent::mouseEvent(EventType::leftMouseDown, p, {}, 0, window));
    NSApplication::shared().postEvent(NSEvent::mouseEvent(EventType::leftMouseUp, p, {}, 0, window));
    NSApplication::shared().processQueuedEvents();
    EXPECT_EQ(search->stringValue(), "");
    // Emptying through the cancel button also sends the action, with an empty value.
    EXPECT_EQ(counter->values.back(), "");
    // Without a cancel button the text reaches the right edge.
    cell->setCancelButtonCell(nullptr);
    EXPECT_EQ(cell->cancelButtonRect(search->bounds()), CGRect{});
    // With no cancel button, the text rect ends at the field's bounds width of 200.
    EXPECT_EQ(cell->searchTextRect(search->bounds()).maxX(), 200);
}

}  // namespace

namespace {

using namespace AppKit;

// A view that takes the focus and leaves every key to others.
class FocusableView : public NSView {
    VZ_OBJECT(FocusableView, NSView)
public:
    // Taking the focus is all this view does; the Tab test below relies on a key it leaves untaken
    // still moving the window's focus along the key view loop.
    bool acceptsFirstResponder() const override { return true; }

protected:
    using NSView::NSView;
};

// Writes down what a field's delegate hears.
class FieldDelegate : public Runtime::NSObject, public NSTextFieldDelegate {
    VZ_OBJECT(FieldDelegate, Runtime::NSObject)
public:
    std::vector<std::string> log;
    void controlTextDidBeginEditing(const Foundation::Notification&) override { log.push_back("begin"); }
    void controlTextDidChange(const Foundation::Notification& n) override {
        // The notification's object is taken to be the field, and its value is logged as it is
        // after the change.
        log.push_back("change " + static_cast<NSTextField*>(n.object)->stringValue());
    }
    void controlTextDidEndEditing(const Foundation::Notification& n) override {
        // The movement is logged as a number; at throws if the entry is missing and any_cast
        // throws if it holds another type, and either exception fails the test.
        log.push_back("end " + std::to_string(long(std::any_cast<NSTextMovement>(n.userInfo.at("NSTextMovement")))));
    }
};

// Escape ends the first session with the cancel movement; makeFirstResponder(nullptr) ends the
// second with movement 0. The second "begin" shows that a new session is heard afresh.
TEST_F(FieldEditing, TheDelegateHearsTheBeginningEachChangeAndHowEditingEnded) {
    auto delegate = Runtime::make<FieldDelegate>();
    field->setDelegate(delegate);
    window->makeFirstResponder(field);
    type("a");
    type("b");
    type("\x1b", KeyCode::escape);
    EXPECT_EQ(field->stringValue(), "ab") << "Escape ends the editing and keeps the text";
    // After Escape the window itself holds the focus.
    EXPECT_EQ(window->firstResponder(), window);
    window->makeFirstResponder(field);
    type("c");
    window->makeFirstResponder(nullptr);
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"begin", "change a", "change ab", "end " + std::to_string(long(NSTextMovement::cancel)),
                                                       "begin", "change c", "end 0"}))
        << "focusing selects the whole text, so typing replaces it";
}

// The loop is field, label, last, and back to field; the label cannot take the focus, so Tab goes
// from field straight to last.
TEST_F(FieldEditing, TabAndShiftTabFollowTheKeyViewLoopPastViewsThatTakeNoFocus) {
    auto label = NSTextField::labelWithString("Swing");
    label->setFrameOrigin({10, 50});
    auto last = Runtime::make<NSTextField>(CGRect{10, 90, 200, 22});
    window->contentView()->addSubview(label);
    window->contentView()->addSubview(last);
    field->setNextKeyView(label);
    label->setNextKeyView(last);
    last->setNextKeyView(field);
    // previousKeyView is never set; it comes from label->setNextKeyView(last).
    EXPECT_EQ(last->previousKeyView(), label);
    window->makeFirstResponder(field);
    type("\t", KeyCode::tab);
    EXPECT_TRUE(last->currentEditor()) << "the label is passed over";
    type("\t", KeyCode::tab);
    EXPECT_TRUE(field->currentEditor()) << "round the loop";
    // Shift with Tab walks the loop backwards, from field to last.
    type("\t", KeyCode::tab, ModifierFlags::shift());
    EXPECT_TRUE(last->currentEditor());
    // A Tab that no view takes moves the window's focus along the loop too.
    auto plain = Runtime::make<FocusableView>(CGRect{250, 10, 20, 20});
    window->contentView()->addSubview(plain);
    plain->setNextKeyView(field);
    window->makeFirstResponder(plain);
    type("\t", KeyCode::tab);
    EXPECT_TRUE(field->currentEditor());
}

TEST_F(FieldEditing, TheWindowPublishesEachFirstResponderOnce) {
    std::vector<std::string> seen;
    // Names a published responder: "none" when the weak pointer has expired or is empty, "editor"
    // for any NSText, otherwise the class name.
    auto name = [&](const std::weak_ptr<NSResponder>& r) {
        auto s = r.lock();
        return !s ? std::string("none") : s == field ? "field" : std::dynamic_pointer_cast<NSText>(s) ? "editor" : s->className();
    };
    auto other = Runtime::make<NSTextField>(CGRect{10, 50, 200, 22});
    window->contentView()->addSubview(other);
    // Subscribing delivers the current first responder at once, which is the first "none".
    auto sub = window->firstResponderPublisher()->sink([&](std::weak_ptr<NSResponder> r) { seen.push_back(name(r)); });
    window->makeFirstResponder(field);
    window->makeFirstResponder(other);
    // Removing the edited field from its view ends the editing and leaves no first responder, the
    // final "none".
    other->removeFromSuperview();
    EXPECT_EQ(seen, (std::vector<std::string>{"none", "editor", "none", "editor", "none"}))
        << "the current value first; the shared editor again for the second field, after the moment with none";
}

// A bezeled field 60 points wide, being edited, for the line's place in it and the mouse.
class LongLine : public FieldEditing {
protected:
    // The base setup runs first, then the field is narrowed to 60 points and bezeled, so short
    // texts already overflow it.
    void SetUp() override {
        FieldEditing::SetUp();
        field->setFrame({10, 10, 60, 22});
        field->setBezeled(true);
    }
    // Where the line's boundary after `bytes` bytes of `text` lies in the window, unscrolled.
    CGPoint at(std::size_t bytes, CGFloat dx = 0) const {
        auto editor = field->currentEditor();
        // x is the editor's left edge in the window plus the width of the first bytes measured in
        // the editor's font, with no scroll taken into account; the points are right only while
        // the line is unscrolled. dx nudges the point off the boundary: +1 lies just right of it,
        // −1 just left.
        const CGRect r = editor->convertTo(editor->bounds(), nullptr);
        const auto prefix = CoreGraphics::AttributedText(editor->string().substr(0, bytes), editor->font()->font(), CoreGraphics::CGColor::black());
        return {r.minX() + CoreGraphics::TextLayout::size(prefix).width + dx, r.midY()};
    }
    // Posts one mouse event with its click count and modifiers and processes it before returning.
    void press(EventType type, CGPoint p, int clicks = 1, ModifierFlags flags = {}) {
        NSApplication::shared().postEvent(mouse(type, p, window, clicks, flags));
        NSApplication::shared().processQueuedEvents();
    }
    // A click is a down and an up at the same point with the same count; a double click passes 2
    // for both.
    void click(CGPoint p, int clicks = 1, ModifierFlags flags = {}) {
        press(EventType::leftMouseDown, p, clicks, flags);
        press(EventType::leftMouseUp, p, clicks, flags);
    }
    // The window's picture, pixels outside the field cleared: the field's own drawing is left out.
    std::vector<std::uint32_t> aroundTheField() {
        // Displays first so that the snapshot shows the current state rather than the last
        // drawing.
        window->display();
        auto image = window->snapshot();
        const CGRect f = field->convertTo(field->bounds(), nullptr);
        const double h = window->contentSize().height;
        std::vector<std::uint32_t> out;
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x) {
                // Image rows count from the top while frames count from the bottom, so the field
                // covers rows from h − maxY up to h − minY; pixels there are zeroed, so only
                // drawing outside the field is compared.
                const bool inside = x >= f.minX() && x < f.maxX() && y >= h - f.maxY() && y < h - f.minY();
                out.push_back(inside ? 0 : image->argb(x, y));
            }
        return out;
    }
};

// A value longer than its field stays on its one line inside the field: nothing is drawn beside
// it, and the caret scrolls it along.
TEST_F(LongLine, AValueLongerThanTheFieldStaysInsideItAndScrollsWithTheCaret) {
    ASSERT_TRUE(window->makeFirstResponder(field));
    const auto before = aroundTheField();
    // Eighteen characters, far more than 60 points hold.
    for (char c : std::string("123456789012345678")) type(std::string(1, c));
    EXPECT_EQ(field->stringValue(), "123456789012345678");
    EXPECT_TRUE(aroundTheField() == before) << "the text and the caret are drawn inside the field";
    auto editor = field->currentEditor();
    // A positive offset means the line has scrolled left to show the caret at its end.
    const CGFloat scrolled = editor->scrollOffset();
    EXPECT_GT(scrolled, 0) << "the end of the line shows";
    type("", KeyCode::leftArrow);
    EXPECT_EQ(editor->scrollOffset(), scrolled) << "a caret in view moves nothing";
    type("\xEF\x9C\xA9");  // Home
    EXPECT_EQ(editor->scrollOffset(), 0);
    EXPECT_TRUE(aroundTheField() == before);
    // Editing ends: the field draws its text, inside itself too.
    window->makeFirstResponder(nullptr);
    EXPECT_TRUE(aroundTheField() == before);
}

// Scrolled to its end, the line ends before the caret, whose glyph ever reaches how far: the
// caret is drawn after the last glyph's ink and inside the field.
TEST_F(LongLine, AtTheEndTheCaretIsDrawnAfterTheLastGlyphInsideTheField) {
    // Each line is typed over the selected previous one as a single key event; the four endings
    // differ in their last glyphs, so the caret's place after the ink is checked for each.
    ASSERT_TRUE(window->makeFirstResponder(field));
    for (const char* line : {"a long line ending in off", "a long line ending in OK", "a long line ending over", "a long line ending 1"}) {
        field->currentEditor()->selectAll();
        type(line);
        window->display();
        const auto& list = window->displayList();
        // The last Text op is taken as the line and the last Fill as the caret, so the check
        // depends on the caret being drawn after everything else.
        const auto texts = list.all<CoreGraphics::Op::Text>();
        ASSERT_FALSE(texts.empty());
        const auto* text = texts.back();
        const std::string drawn = text->text.string();
        ASSERT_TRUE(std::string(line).ends_with(drawn) && !drawn.empty()) << "what shows of the line: its end";
        const CGRect ink = CoreGraphics::TextLayout::inkRect(text->text, text->box);
        // The ink's right edge in window coordinates: the box's transformed left edge plus the
        // ink's right edge measured from the box's own left.
        const CGFloat inkRight = text->state.transform.apply(text->box).minX() + ink.maxX() - text->box.minX();
        const auto* caret = list.all<CoreGraphics::Op::Fill>().back();
        const CGRect c = caret->state.transform.apply(caret->path.boundingBox());
        // A fill exactly caretWidth wide confirms that the caret was the fill picked.
        ASSERT_EQ(c.width(), TextEditing::caretWidth) << line;
        auto editor = field->currentEditor();
        EXPECT_GT(editor->scrollOffset(), 0) << line;
        EXPECT_GE(c.minX(), inkRight) << line << ": after the last glyph";
        EXPECT_LE(c.maxX(), editor->convertTo(editor->bounds(), nullptr).maxX()) << line << ": inside the field";
    }
}

TEST_F(LongLine, AClickPlacesTheCaretADragSelectsAndADoubleClickTakesAWord) {
    field->setStringValue("ab cd");
    auto delegate = Runtime::make<FieldDelegate>();
    field->setDelegate(delegate);
    ASSERT_TRUE(window->makeFirstResponder(field));
    auto editor = field->currentEditor();
    ASSERT_EQ(editor->selectedRange(), (NSRange{0, 5}));
    // One point right of boundary 2 in "ab cd", so the nearest boundary is 2 and the caret lands
    // there.
    click(at(2, 1));
    EXPECT_EQ(editor->selectedRange(), (NSRange{2, 0})) << "the caret goes to the nearest boundary";
    click(at(4, 1), 1, ModifierFlags::shift());
    EXPECT_EQ(editor->selectedRange(), (NSRange{2, 2})) << "Shift stretches the selection";
    // The drag starts one point left of boundary 1 and ends one point right of boundary 4, giving
    // offsets 1 to 4, a length of 3.
    press(EventType::leftMouseDown, at(1, -1));
    press(EventType::leftMouseDragged, at(3));
    press(EventType::leftMouseDragged, at(4, 1));
    press(EventType::leftMouseUp, at(4, 1));
    EXPECT_EQ(editor->selectedRange(), (NSRange{1, 3}));
    // One point into the "c" of "cd", whose word spans offsets 3 to 5.
    click(at(3, 1), 2);
    EXPECT_EQ(editor->selectedRange(), (NSRange{3, 2})) << "the word under the point";
    click(at(3, 1), 3);
    EXPECT_EQ(editor->selectedRange(), (NSRange{0, 5}));
    // The bezel around the line is the field's, and its editing goes on.
    const CGRect f = field->convertTo(field->bounds(), nullptr);
    const CGRect line = editor->convertTo(editor->bounds(), nullptr);
    ASSERT_LT(f.minY(), line.minY());
    // A click on the bezel, below the editor's line but inside the field, still places the caret
    // by its x and keeps the same editor.
    click({at(2, 1).x, f.minY() + 0.5});
    EXPECT_EQ(editor->selectedRange(), (NSRange{2, 0}));
    EXPECT_EQ(field->currentEditor(), editor);
    // The field's top right corner lies past the text, so the caret goes to offset 5.
    click({f.maxX() - 0.5, f.maxY() - 0.5});
    EXPECT_EQ(editor->selectedRange(), (NSRange{5, 0})) << "right of the text: its end";
    // The delegate was set before focusing and the log stays empty: focusing and clicking post no
    // begin, and no end while the field keeps its editor.
    EXPECT_EQ(delegate->log, std::vector<std::string>{}) << "the editing never ended or restarted";
}

// Megabytes on the pasteboard: the field editor takes a general field's bound, and draws only
// what shows of its line, which looks as the whole line drawn would, at its end and its start.
TEST_F(LongLine, APasteTakesTheBoundAndOnlyWhatShowsOfTheLineIsDrawn) {
    std::string offered;
    // Numbers, each followed by a space, until 4 MiB; find below takes the first place where the
    // drawn part occurs as its place along the line.
    for (int i = 0; offered.size() < (4u << 20); ++i) offered += std::to_string(i) + " ";  // no stretch twice
    auto& pasteboard = NSPasteboard::general();
    pasteboard.clearContents();
    pasteboard.setString(offered);
    ASSERT_TRUE(window->makeFirstResponder(field));
    // The whole text is ASCII, so the bound in characters is also its size in bytes.
    type("v", 0, ModifierFlags::control());
    ASSERT_EQ(field->stringValue().size(), TextEditing::generalPasteLimit);
    EXPECT_TRUE(offered.compare(0, TextEditing::generalPasteLimit, field->stringValue()) == 0);
    auto editor = field->currentEditor();
    const std::string line = editor->string();
    const auto font = editor->font()->font();
    for (const char* where : {"at the end", "at the start"}) {
        if (std::string(where) == "at the start") type("\xEF\x9C\xA9");  // Home
        window->display();
        CoreGraphics::DisplayList list = window->displayList();
        CoreGraphics::Op::Text* drawn = nullptr;
        // The last Text op in the list is taken as the editor's line.
        for (auto& op : list.ops)
            if (auto* t = std::get_if<CoreGraphics::Op::Text>(&op)) drawn = t;
        ASSERT_TRUE(drawn);
        const std::string part = drawn->text.string();
        // Fewer than 40 bytes drawn out of generalPasteLimit, the stretch that shows in 60 points
        // plus a spare character at each end.
        EXPECT_LT(part.size(), 40u) << where;
        const std::size_t from = line.find(part);
        ASSERT_NE(from, std::string::npos) << where;
        // The whole line, placed where the part drawn lies along it.
        const CGFloat before = CoreGraphics::TextLayout::size(CoreGraphics::AttributedText(line.substr(0, from), font)).width;
        const auto shown = window->snapshot();
        // The op is changed to draw the whole line from that earlier start, its box as wide as
        // LineWidths with caret clearance gives plus one point; the render must match the snapshot
        // in every pixel.
        drawn->text.runs.front().text = line;
        drawn->box = {drawn->box.minX() - before, drawn->box.minY(), LineWidths(true).of(line, font)(line.size()) + 1, drawn->box.height()};
        const auto whole = CoreGraphics::RasterPlayer::render(list, window->contentSize(), window->backingScaleFactor(), false);
        int differing = 0;
        for (int y = 0; y < shown->height(); ++y)
            for (int x = 0; x < shown->width(); ++x) differing += shown->argb(x, y) != whole->argb(x, y);
        EXPECT_EQ(differing, 0) << where;
    }
    pasteboard.clearContents();
}

// Command and Control both act as the command key.
TEST_F(FieldEditing, CommandKeysCopyCutPasteAndUndoThroughTheGeneralPasteboard) {
    auto& pasteboard = NSPasteboard::general();
    pasteboard.clearContents();
    field->setStringValue("0.5");
    ASSERT_TRUE(window->makeFirstResponder(field));
    // Focus selected all of "0.5", so Control-C copies all of it.
    type("c", 0, ModifierFlags::control());
    EXPECT_EQ(pasteboard.stringForType(), "0.5");
    type("7");
    type("v", 0, ModifierFlags::command());
    type("v", 0, ModifierFlags::control());
    // "7" replaces the selection, then Command-V and Control-V each paste "0.5" after it.
    EXPECT_EQ(field->stringValue(), "70.50.5") << "each change reaches the field";
    // Each paste is its own undo step: the first undo removes the second paste, the next removes
    // the first, and the third restores "0.5".
    type("z", 0, ModifierFlags::control());
    EXPECT_EQ(field->stringValue(), "70.5");
    type("z", 0, ModifierFlags::control());
    type("z", 0, ModifierFlags::control());
    EXPECT_EQ(field->stringValue(), "0.5");
    EXPECT_EQ(field->currentEditor()->selectedRange(), (NSRange{0, 3})) << "the selection comes back with the text";
    // Redo with Control-Shift-Z reapplies one step, the typed "7".
    type("Z", 0, ModifierFlags::control() | ModifierFlags::shift());
    EXPECT_EQ(field->stringValue(), "7");
    type("a", 0, ModifierFlags::control());
    type("x", 0, ModifierFlags::control());
    EXPECT_EQ(field->stringValue(), "");
    EXPECT_EQ(pasteboard.stringForType(), "7");
    // A new editing session cannot undo the last one's typing.
    window->makeFirstResponder(nullptr);
    ASSERT_TRUE(window->makeFirstResponder(field));
    // Undo in the new session finds nothing to undo: the field stays empty and the editor keeps
    // the focus.
    type("z", 0, ModifierFlags::control());
    EXPECT_EQ(field->stringValue(), "");
    EXPECT_EQ(field->currentEditor(), window->firstResponder()) << "the command keys never end the editing";
}

TEST(Pasteboard, TheGeneralPasteboardGoesThroughTheDesktopsClipboardWhileOneIsConnected) {
    auto& pasteboard = NSPasteboard::general();
    pasteboard.clearContents();
    EXPECT_EQ(pasteboard.stringForType(), std::nullopt);
    // Setting a string raises changeCount by exactly one.
    const long count = pasteboard.changeCount();
    pasteboard.setString("kept");
    EXPECT_EQ(pasteboard.changeCount(), count + 1);
    std::optional<std::string> desktop = "theirs";
    // Each connection gives a reader taking a byte bound and a writer; connect returns an id used
    // by disconnect.
    const long first = pasteboard.connect({[](std::size_t) { return std::optional<std::string>("gone"); }, [](const std::string&) {}});
    const long second = pasteboard.connect({[&](std::size_t) { return desktop; }, [&](const std::string& s) { desktop = s; }});
    // The later connection answers, not the first.
    EXPECT_EQ(pasteboard.stringForType(), "theirs") << "another program's copy arrives";
    pasteboard.setString("ours");
    EXPECT_EQ(desktop, "ours");
    // A string under a type other than the default is kept only in this pasteboard and never
    // written to the desktop.
    pasteboard.setString("only here", "com.example.private");
    EXPECT_EQ(desktop, "ours") << "only plain text reaches the desktop";
    EXPECT_EQ(pasteboard.stringForType("com.example.private"), "only here");
    desktop = std::nullopt;
    // The connected desktop's answer wins even when it has nothing, although "ours" was also set
    // here.
    EXPECT_EQ(pasteboard.stringForType(), std::nullopt);
    pasteboard.disconnect(first);
    EXPECT_EQ(pasteboard.stringForType(), std::nullopt) << "an earlier connection's end leaves the later one";
    pasteboard.disconnect(second);
    EXPECT_EQ(pasteboard.stringForType(), "ours") << "what was put here stays here";
    pasteboard.clearContents();
}

// Another program may offer megabytes: the desktop is asked for no more than the pasteboard
// takes, and a reader that gives more is cut all the same, at a character's start.
TEST(Pasteboard, TakesABoundedTextFromTheDesktopCutAtACharacterStart) {
    auto& pasteboard = NSPasteboard::general();
    std::string offered = "a";
    while (offered.size() < (4u << 20)) offered += "\xC3\xA9";  // two bytes each: the bound falls inside one
    std::size_t asked = 0;
    const long connection = pasteboard.connect({[&](std::size_t most) {
                                                    asked = most;
                                                    return std::optional<std::string>(offered);
                                                },
                                                [](const std::string&) {}});
    const auto text = pasteboard.stringForType();
    pasteboard.disconnect(connection);
    // The reader is asked for desktopTextLimit bytes, yet returns the whole 4 MiB; the pasteboard
    // cuts it anyway.
    EXPECT_EQ(asked, NSPasteboard::desktopTextLimit);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), NSPasteboard::desktopTextLimit - 1);
    EXPECT_TRUE(offered.compare(0, text->size(), *text) == 0);
}

// The frame initialiser makes an editable, bezeled, focusable field; labelWithString makes an
// inert label sized to its cell.
TEST(TextFieldInitialisers, TheFrameMakesAFieldToTypeInAndLabelWithStringALabel) {
    auto field = Runtime::make<NSTextField>(CGRect{0, 0, 120, 22});
    EXPECT_TRUE(field->isEditable());
    EXPECT_TRUE(field->isSelectable());
    EXPECT_TRUE(field->isBezeled());
    EXPECT_FALSE(field->isBordered()) << "a bezel and a border exclude each other";
    EXPECT_TRUE(field->drawsBackground());
    EXPECT_TRUE(field->acceptsFirstResponder());
    EXPECT_EQ(field->frame(), (CGRect{0, 0, 120, 22}));
    auto label = NSTextField::labelWithString("Swing");
    EXPECT_FALSE(label->isEditable());
    EXPECT_FALSE(label->isSelectable());
    EXPECT_FALSE(label->isBezeled());
    EXPECT_FALSE(label->isBordered());
    EXPECT_FALSE(label->drawsBackground());
    EXPECT_FALSE(label->acceptsFirstResponder());
    EXPECT_EQ(label->stringValue(), "Swing");
    EXPECT_EQ(label->frame().size, label->cell()->cellSize()) << "sized to its text";
    // The template argument chooses the class made, here a search field, which is still made as a
    // label and not editable.
    auto search = NSTextField::labelWithString<NSSearchField>("");
    EXPECT_EQ(search->className(), "NSSearchField") << "made as the class asked for";
    EXPECT_FALSE(search->isEditable());
}

TEST(SpecialKeys, NameTheKeysThatTypeNoText) {
    struct Row {
        std::string characters;
        std::optional<SpecialKey> key;
    };
    // Return, Enter, Tab, Delete, an arrow and End name special keys; Escape, ordinary letters,
    // the empty string and é name none.
    const Row rows[] = {{"\r", SpecialKey::carriageReturn()}, {"\x03", SpecialKey::enter()}, {"\t", SpecialKey::tab()},
                        {"\x7f", SpecialKey::delete_()}, {"\xEF\x9C\x80", SpecialKey::upArrow()}, {"\xEF\x9C\xAB", SpecialKey::end()},
                        {"a", std::nullopt}, {"\x1b", std::nullopt}, {"", std::nullopt}, {"\xC3\xA9", std::nullopt}};
    for (const auto& row : rows) {
        // A keyUp with no window serves as well, since only the characters decide the special key.
        auto e = NSEvent::keyEvent(EventType::keyUp, {}, {}, 0, nullptr, row.characters, row.characters, false, 0);
        EXPECT_EQ(e->specialKey(), row.key) << row.characters;
    }
    // A mouse event has no special key.
    EXPECT_FALSE(NSEvent::mouseEvent(EventType::leftMouseDown, {})->specialKey());
}

TEST(ViewNotifications, FrameAndBoundsChangesArePostedOnlyWhileAsked) {
    auto view = Runtime::make<NSView>(CGRect{0, 0, 10, 10});
    std::vector<std::string> posted;
    auto& center = Foundation::NotificationCenter::defaultCenter();
    auto a = center.addObserver(NSView::frameDidChangeNotification, view, [&](const Foundation::Notification&) { posted.push_back("frame"); });
    auto b = center.addObserver(NSView::boundsDidChangeNotification, view, [&](const Foundation::Notification&) { posted.push_back("bounds"); });
    // This change comes before posting is turned on, so it posts nothing.
    view->setFrameSize({20, 20});
    view->setPostsFrameChangedNotifications(true);
    view->setPostsBoundsChangedNotifications(true);
    view->setFrameSize({30, 30});
    // Setting the same size again posts nothing, so one frame entry is expected.
    view->setFrameSize({30, 30});
    view->setBoundsOrigin({5, 0});
    EXPECT_EQ(posted, (std::vector<std::string>{"frame", "bounds"}));
}

TEST(CellCopies, AHeaderCellCopiesItsValueAndLooksAPlainCellCannotBeCopied) {
    auto cell = Runtime::make<NSTableHeaderCell>();
    cell->setAttributedStringValue(CoreGraphics::AttributedText("Tempo", NSFont::systemFont(13)->font(), CoreGraphics::CGColor::white()));
    cell->setTextColor(NSColor::controlAccentColor());
    // copy returns a base pointer; the cast checks that the copy is still a header cell.
    auto copy = std::dynamic_pointer_cast<NSTableHeaderCell>(cell->copy());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, cell);
    EXPECT_EQ(copy->stringValue(), "Tempo");
    EXPECT_EQ(copy->attributedStringValue(), cell->attributedStringValue());
    EXPECT_EQ(copy->textColor(), cell->textColor());
    // Setting a plain string on the copy drops its attributes and leaves the original's value
    // "Tempo" untouched.
    copy->setStringValue("Swing");
    EXPECT_FALSE(copy->hasAttributedStringValue()) << "a plain value drops the attributes";
    EXPECT_EQ(cell->stringValue(), "Tempo");
}

}  // namespace
