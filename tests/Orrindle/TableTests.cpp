/*
 * Exercises the styled table classes: StyledTableView's key routing, click handling, style and
 * header restyling, KeyboardActionTableView's action on key release, StyledTableHeaderCell drawing
 * and copying, ActionableTableHeaderView's layout against its clip view, StyledTableRowView's
 * selection bar and the passing of selection to its subviews, and StyledTableCellView. Most tables
 * come from the fixture's table(), which adds 60-point columns and makes the shared Rows object
 * both delegate and data source, so Rows settings made before that call shape the rows. Drawing is
 * checked by running a view's draw call into a recording CGContext and reading the Fill, Text and
 * Image ops from its display list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "AppKit/NSScrollView.hpp"
#include "AppKit/NSTableCellView.hpp"
#include "ControlTestSupport.hpp"
#include "Orrindle/Labels/StyledTableRowLabel.hpp"
#include "Orrindle/Outlines/StyledOutlineView.hpp"
#include "Orrindle/Resources/ImageResources.hpp"
#include "Orrindle/Tables/ActionableTableHeaderView.hpp"
#include "Orrindle/Tables/KeyboardActionTableView.hpp"
#include "Orrindle/Tables/StyledTableCellView.hpp"
#include "Orrindle/Tables/StyledTableColumn.hpp"
#include "Orrindle/Tables/StyledTableHeaderCell.hpp"
#include "Orrindle/Tables/StyledTableRowView.hpp"
#include "Orrindle/Tables/StyledTableView.hpp"

namespace {

using namespace OrrindleTest;
using namespace Orrindle;
using AppKit::CGFloat;
using Foundation::IndexSet;
using S = StyledControlState;

// Six rows of styled row views, each with one styled cell view holding a row label.
class Rows : public Runtime::NSObject, public AppKit::NSTableViewDataSource, public AppKit::NSTableViewDelegate {
    VZ_OBJECT(Rows, Runtime::NSObject)
public:
    // Row count reported to any table using this object.
    long count = 6;
    long numberOfRowsInTableView(AppKit::NSTableView&) override { return count; }
    // Builds a new cell view on each request, with a StyledTableRowLabel reading Row n set as its
    // textField; that label is what a row's selection reaches in the selection-passing test.
    std::shared_ptr<AppKit::NSView> tableViewViewFor(AppKit::NSTableView&, AppKit::NSTableColumn*, long row) override {
        auto cell = Runtime::make<StyledTableCellView>(CGRect{});
        auto label = AppKit::NSTextField::labelWithString<StyledTableRowLabel>("Row " + std::to_string(row));
        label->setFrame({2, 2, 80, 16});
        cell->addSubview(label);
        cell->setTextField(label);
        return cell;
    }
    // Every row view is a StyledTableRowView, so selection drawing and selection passing are the
    // styled ones.
    std::shared_ptr<AppKit::NSTableRowView> tableViewRowViewForRow(AppKit::NSTableView&, long) override {
        return Runtime::make<StyledTableRowView>(CGRect{});
    }
    // Rows listed here are reported as group rows; set it before table() so the table reads it
    // when building rows.
    std::set<long> groups;
    bool tableViewIsGroupRow(AppKit::NSTableView&, long row) override { return groups.count(row) > 0; }
};

// A container that writes down the keys that reach it.
class KeyCatcher : public AppKit::NSView {
    VZ_OBJECT(KeyCatcher, AppKit::NSView)
public:
    std::vector<std::string> keys;
    // Stores each keyDown's characters; a table that passes an arrow key up leaves one entry here.
    void keyDown(const AppKit::NSEvent& e) override { keys.push_back(e.characters()); }

protected:
    using AppKit::NSView::NSView;
};

// Builds tables wired to one shared Rows object and supplies key events and a recorder for
// selection drawing.
class Tables : public ControlTest {
protected:
    // A 200 by 150 table of the given class with columns named c0, c1 and so on, each 60 wide;
    // passing 0 gives a table without columns. Every table made here shares rows as delegate and
    // data source.
    template <class Table = StyledTableView>
    std::shared_ptr<Table> table(long columns = 1) {
        auto t = Runtime::make<Table>(CGRect{0, 0, 200, 150});
        for (long c = 0; c < columns; ++c) {
            auto column = Runtime::make<StyledTableColumn>("c" + std::to_string(c));
            column->setWidth(60);
            t->addTableColumn(column);
        }
        t->setDelegate(rows);
        t->setDataSource(rows);
        return t;
    }
    // Encodes a code point from U+0800 to U+FFFF as its three UTF-8 bytes: 1110 plus the top four
    // bits, then two bytes of 10 plus six bits each; U+20AC gives E2 82 AC. The special keys below
    // are sent as such characters.
    static std::string key(char32_t special) {
        std::string s;
        s += char(0xE0 | (special >> 12)), s += char(0x80 | ((special >> 6) & 0x3F)), s += char(0x80 | (special & 0x3F));
        return s;
    }
    // What a row view fills for its selection, drawn in `dirty` (its bounds unless given).
    static std::vector<Op::Fill> selectionFills(AppKit::NSTableRowView& rowView, std::optional<CGRect> dirty = {}) {
        CoreGraphics::CGContext ctx({200, 40}, true);
        CoreGraphics::CGContext::CurrentScope scope(&ctx);
        rowView.drawSelection(dirty.value_or(rowView.bounds()));
        std::vector<Op::Fill> fills;
        for (auto* f : ctx.displayList().all<Op::Fill>()) fills.push_back(*f);
        // Requires every recorded op to be a fill, so a selection that also strokes or draws text
        // fails here.
        EXPECT_EQ(fills.size(), ctx.displayList().size()) << "fills only";
        return fills;
    }
    // A key event of the given type for the fixture's window, with the same text as both of its
    // character strings.
    std::shared_ptr<AppKit::NSEvent> keyEvent(AppKit::EventType type, const std::string& chars) {
        return AppKit::NSEvent::keyEvent(type, {}, {}, 0, window, chars, chars, false, 0);
    }
    // Shared by every table made in a test, so changing its groups or count affects all of them.
    std::shared_ptr<Rows> rows = Runtime::make<Rows>();
};

// With keyboard navigation off, the down arrow passes to the superview and row 1 stays selected;
// once navigation is allowed, the same key moves the selection to row 2 and the catcher gets
// nothing more.
TEST_F(Tables, KeysGoToTheSuperviewUnlessKeyboardNavigationIsAllowed) {
    auto catcher = place(Runtime::make<KeyCatcher>(CGRect{0, 0, 300, 200}));
    auto t = table();
    catcher->addSubview(t);
    // false replaces the selection rather than extending it.
    t->selectRowIndexes({1}, false);
    ASSERT_TRUE(window->makeFirstResponder(t));
    auto& app = AppKit::NSApplication::shared();
    app.postEvent(keyEvent(AppKit::EventType::keyDown, key(AppKit::SpecialKey::downArrow().rawValue)));
    app.processQueuedEvents();
    EXPECT_EQ(catcher->keys.size(), 1u);
    EXPECT_EQ(t->selectedRow(), 1) << "the table moved nothing";
    t->setAllowKeyboardNavigation(true);
    app.postEvent(keyEvent(AppKit::EventType::keyDown, key(AppKit::SpecialKey::downArrow().rawValue)));
    app.processQueuedEvents();
    EXPECT_EQ(t->selectedRow(), 2);
    EXPECT_EQ(catcher->keys.size(), 1u);
}

// Another window is made key first so the click has to bring the table's window forward; with
// setMakeKeyOnClick(false) the window stays behind yet row 3 is still selected by the same click.
TEST_F(Tables, AClickMakesTheWindowKeyAndSelectsTheRowInTheSameClick) {
    auto t = place(table());
    auto other = AppKit::NSWindow::make({500, 0, 100, 100});
    other->makeKeyAndOrderFront();
    ASSERT_FALSE(window->isKeyWindow());
    const CGRect row = t->rect(2);
    t->mouseDown(*event(AppKit::EventType::leftMouseDown, *t, {20, row.midY()}));
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(t->selectedRow(), 2);
    other->makeKeyAndOrderFront();
    t->setMakeKeyOnClick(false);
    t->mouseDown(*event(AppKit::EventType::leftMouseDown, *t, {20, t->rect(3).midY()}));
    EXPECT_FALSE(window->isKeyWindow());
    EXPECT_EQ(t->selectedRow(), 3) << "selected all the same";
}

// The table takes the default style's background colour and, when put in a scroll view that drew
// no background, turns that background on with the same colour.
TEST_F(Tables, TakesTheStylesBackgroundIntoItsScrollView) {
    auto scroll = place(Runtime::make<AppKit::NSScrollView>(CGRect{0, 0, 200, 100}));
    scroll->setDrawsBackground(false);
    auto t = table();
    scroll->setDocumentView(t);
    // A fresh TableViewStyle supplies the default colour to compare against.
    const auto colour = TableViewStyle().backgroundColor()->cgColor();
    EXPECT_EQ(t->backgroundColor()->cgColor(), colour);
    EXPECT_TRUE(scroll->drawsBackground()) << "at the first move in";
    EXPECT_EQ(scroll->backgroundColor()->cgColor(), colour);
    // A new style with the defaults on every read: what one reader changes reaches no other.
    auto changed = t->style();
    changed->setBackgroundColor(AppKit::NSColor::sRGB(1, 0, 0));
    changed->setTextColor(AppKit::NSColor::sRGB(0, 1, 0));
    EXPECT_EQ(t->style()->backgroundColor()->cgColor(), colour);
    EXPECT_EQ(t->style()->textColor()->name(), "Grey 70%");
    EXPECT_EQ(t->controlState().rawValue(), 1);
    t->setEnabled(false);
    t->setHighlighted(true);
    EXPECT_EQ(t->controlState().rawValue(), 11) << "default, disabled, highlighted";
    // Every column index, hidden ones included, and nothing for a table without columns.
    auto three = table(3);
    // A hidden middle column still counts, giving indexes 0 to 2.
    three->tableColumns()[1]->setHidden(true);
    EXPECT_EQ(three->allColumnIndexes(), (IndexSet{0, 1, 2}));
    // table(0) adds no columns, so the set is empty.
    EXPECT_TRUE(table(0)->allColumnIndexes().isEmpty());
}

// setHeaderStyle swaps in StyledTableHeaderCells only for visible columns, carrying over title and
// image, and builds each title as a single run in the given font and text colour with no
// background.
TEST_F(Tables, HeaderStyleReplacesTheCellsOfVisibleColumnsOnly) {
    auto t = table(3);
    const auto& columns = t->tableColumns();
    columns[0]->setTitle("Name");
    auto picture = AppKit::NSImage::withResource(ImageResources::propertiesTableAdd());
    std::static_pointer_cast<StyledTableColumn>(columns[0])->setImage(picture);
    columns[1]->setHidden(true);
    // Held to compare identity: the hidden column must keep this very cell object.
    const auto hiddenCell = columns[1]->headerCell();
    const auto bg = AppKit::NSColor::sRGB(0.1, 0.1, 0.1), text = AppKit::NSColor::sRGB(0.8, 0.8, 0.8);
    const auto font = AppKit::NSFont::systemFont(11);
    t->setHeaderStyle(text, bg, font);
    EXPECT_EQ(columns[1]->headerCell(), hiddenCell) << "a hidden column keeps its cell";
    for (long c : {0L, 2L}) {
        // A null result means the column still has its old, unstyled cell.
        auto cell = std::dynamic_pointer_cast<StyledTableHeaderCell>(columns[std::size_t(c)]->headerCell());
        ASSERT_TRUE(cell) << c;
        EXPECT_EQ(cell->tintColor(), bg);
        EXPECT_EQ(cell->textColor(), text);
        EXPECT_TRUE(cell->drawsBackground());
        EXPECT_EQ(cell->backgroundStyle(), AppKit::NSBackgroundStyle::raised);
        const auto title = cell->attributedStringValue();
        ASSERT_EQ(title.runs.size(), 1u);
        EXPECT_EQ(title.runs[0].font, font->font());
        EXPECT_EQ(title.runs[0].color, text->cgColor());
        EXPECT_FALSE(title.runs[0].background);
    }
    EXPECT_EQ(columns[0]->headerCell()->stringValue(), "Name");
    EXPECT_EQ(columns[0]->headerCell()->image(), picture);
    EXPECT_EQ(columns[2]->headerCell()->stringValue(), "") << "an untitled column gets an empty title";
    // The column's image reaches its cell at every read; none clears the cell's.
    std::static_pointer_cast<StyledTableColumn>(columns[0])->setImage(nullptr);
    EXPECT_EQ(columns[0]->headerCell()->image(), nullptr);
}

// Either a null font or a null text colour aborts with the same message; EXPECT_DEATH runs each
// call in its own child process.
TEST(TablesDeathTest, AHeaderStyleWithoutAFontOrATextColourIsRefusedWhereItIsGiven) {
    auto t = Runtime::make<StyledTableView>(CGRect{0, 0, 200, 100});
    t->addTableColumn(Runtime::make<StyledTableColumn>(std::string("name")));
    const auto colour = AppKit::NSColor::sRGB(0.8, 0.8, 0.8);
    EXPECT_DEATH(t->setHeaderStyle(colour, colour, nullptr), "setHeaderStyle needs a text colour and a font");
    EXPECT_DEATH(t->setHeaderStyle(nullptr, colour, AppKit::NSFont::systemFont(11)), "setHeaderStyle needs a text colour and a font");
}

// press posts one key event and returns the receiver's running log size, so each expectation reads
// the total sent so far. Return and the keypad's Enter send on keyUp only; after the triggers are
// narrowed to carriage return Enter sends nothing, and an empty selector stops sending altogether.
TEST_F(Tables, AKeyboardActionTableSendsItsActionWhenATriggerIsReleased) {
    auto t = place(table<KeyboardActionTableView>());
    auto receiver = Runtime::make<Receiver>();
    t->setTarget(receiver);
    t->setKeyboardAction(Runtime::Selector("primary:"));
    // The table must be first responder for the posted key events to reach it.
    window->makeFirstResponder(t);
    auto& app = AppKit::NSApplication::shared();
    auto press = [&](AppKit::EventType type, const std::string& chars) {
        app.postEvent(keyEvent(type, chars));
        app.processQueuedEvents();
        return receiver->log.size();
    };
    EXPECT_EQ(press(AppKit::EventType::keyDown, "\r"), 0u) << "not on the press";
    EXPECT_EQ(press(AppKit::EventType::keyUp, "\r"), 1u);
    EXPECT_EQ(press(AppKit::EventType::keyUp, "\x03"), 2u) << "the keypad's Enter";
    EXPECT_EQ(press(AppKit::EventType::keyUp, "a"), 2u);
    // The action names the table itself as sender.
    EXPECT_EQ(receiver->lastSender, t.get());
    t->setKeyboardActionTriggers({AppKit::SpecialKey::carriageReturn()});
    EXPECT_EQ(press(AppKit::EventType::keyUp, "\x03"), 2u);
    EXPECT_EQ(press(AppKit::EventType::keyUp, "\r"), 3u);
    t->setKeyboardAction({});
    EXPECT_EQ(press(AppKit::EventType::keyUp, "\r"), 3u) << "no action, nothing sent";
}

// What a header cell draws in a frame of a flipped view.
DisplayList drawHeaderCell(AppKit::NSCell& cell, CGRect frame) {
    auto view = Runtime::make<AppKit::NSTableHeaderView>(CGRect{0, 0, 400, 24});
    CoreGraphics::CGContext ctx({400, 24}, true);
    CoreGraphics::CGContext::CurrentScope scope(&ctx);
    cell.draw(frame, *view);
    return ctx.takeDisplayList();
}

TEST_F(Tables, AHeaderCellDrawsItsTintTitleAndImageFlat) {
    auto picture = AppKit::NSImage::withResource(ImageResources::propertiesTableAdd());
    auto cell = Runtime::make<StyledTableHeaderCell>(std::string("Tempo"), picture);
    cell->setFont(AppKit::NSFont::systemFont(11));
    EXPECT_EQ(cell->tintColor(), AppKit::NSColor::controlBackgroundColor());
    const auto font = cell->font();
    // dy centres the font's line height in the 24-point header: descender is negative, so ascender
    // - descender is the full height; with 10.5 and -2.5 that is 13, and floor((24 - 13) / 2) = 5.
    const CGFloat dy = std::floor((24 - (font->ascender() - font->descender())) / 2);
    struct Row {
        CGRect frame;
        CGFloat inset;
    };
    // Two frames of the same size; the test expects the title inset 4 points horizontally in the
    // one at x 0 and 1 point in the one at x 120, with the same vertical inset dy.
    for (const Row row : {Row{{0, 0, 100, 24}, 4}, Row{{120, 0, 100, 24}, 1}}) {
        const auto list = drawHeaderCell(*cell, row.frame);
        ASSERT_EQ(list.all<Op::Fill>().size(), 1u);
        EXPECT_EQ(list.all<Op::Fill>()[0]->path.boundingBoxOfPath(), row.frame) << "the tint over the whole cell";
        ASSERT_EQ(list.all<Op::Text>().size(), 1u);
        EXPECT_EQ(list.all<Op::Text>()[0]->box, row.frame.insetBy(row.inset, dy));
        ASSERT_EQ(list.all<Op::Image>().size(), 1u);
        const auto s = picture->size();
        // The image sits at the frame's horizontal centre and at y 12 - h/2, centred in the
        // 24-point height.
        EXPECT_EQ(list.all<Op::Image>()[0]->destination, (CGRect{row.frame.midX() - s.width / 2, 12 - s.height / 2, s.width, s.height}));
    }
    // In a frame that does not start at y 0 the image is centred in the frame all the same.
    const auto lower = drawHeaderCell(*cell, {0, 30, 100, 24});
    // The frame runs from y 30 to 54, so its centre and the image's is at 42.
    EXPECT_DOUBLE_EQ(lower.all<Op::Image>()[0]->destination.midY(), 42);
    cell->setTintColor(nullptr);
    EXPECT_TRUE(drawHeaderCell(*cell, {0, 0, 100, 24}).all<Op::Fill>().empty()) << "no tint, nothing filled";
}

// The restyled header keeps each column's picture: a plain column's cell image moves to the new
// cell, and a styled column gives its own image to every cell handed to it, at once.
TEST_F(Tables, HeaderCellsAreGivenTheirColumnsImage) {
    auto t = Runtime::make<StyledTableView>(CGRect{0, 0, 200, 150});
    auto plain = Runtime::make<AppKit::NSTableColumn>(std::string("plain"));
    auto styled = Runtime::make<StyledTableColumn>(std::string("styled"));
    t->addTableColumn(plain);
    t->addTableColumn(styled);
    auto add = AppKit::NSImage::withResource(ImageResources::propertiesTableAdd());
    auto overflow = AppKit::NSImage::withResource(ImageResources::propertiesTableheaderOverflow());
    plain->headerCell()->setImage(add);
    styled->setImage(overflow);

    struct Row {
        const char* name;
        AppKit::NSTableColumn::Ptr column;
        AppKit::NSImage::Ptr image;
    };
    const auto colour = AppKit::NSColor::sRGB(0.5, 0.5, 0.5);
    t->setHeaderStyle(colour, colour, AppKit::NSFont::systemFont(11));
    for (const auto& row : {Row{"a plain column", plain, add}, Row{"a styled column", styled, overflow}}) {
        // Calling NSTableColumn::headerCell by qualified name skips StyledTableColumn's override,
        // so this reads the cell as setHeaderStyle left it, without the column refreshing it on
        // the read.
        auto cell = std::dynamic_pointer_cast<StyledTableHeaderCell>(row.column->AppKit::NSTableColumn::headerCell());
        ASSERT_TRUE(cell) << row.name;
        EXPECT_EQ(cell->image(), row.image) << row.name << ", as the new cell holds it";
        const auto list = drawHeaderCell(*cell, {0, 0, 100, 24});
        ASSERT_EQ(list.all<Op::Image>().size(), 1u) << row.name;
        // The drawn image op must name the same image the cell holds.
        EXPECT_EQ(list.all<Op::Image>()[0]->name, row.image->name()) << row.name;
    }

    // Handed a cell, the styled column gives it its image before anyone reads it back; a new
    // image alone waits for the next handing or reading.
    auto cell = Runtime::make<StyledTableHeaderCell>(std::string("Pan"), add);
    // Handing the cell over replaces its add image with the column's overflow image at once.
    styled->setHeaderCell(cell);
    EXPECT_EQ(cell->image(), overflow);
    styled->setImage(nullptr);
    EXPECT_EQ(cell->image(), overflow);
    // Reading through the styled column's own headerCell passes its now-null image on.
    EXPECT_EQ(styled->headerCell()->image(), nullptr);
}

// The copy starts with the original's tint and title; changing the copy's tint afterwards leaves
// the original's as it was.
TEST_F(Tables, AHeaderCellsCopyKeepsTheTintAndGoesItsOwnWay) {
    auto cell = Runtime::make<StyledTableHeaderCell>(std::string("Swing"), nullptr);
    const auto tint = AppKit::NSColor::sRGB(0.2, 0.3, 0.4);
    cell->setTintColor(tint);
    auto copy = std::dynamic_pointer_cast<StyledTableHeaderCell>(cell->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->tintColor(), tint);
    EXPECT_EQ(cell->tintColor(), tint);
    EXPECT_EQ(copy->stringValue(), "Swing");
    // The first fill of the copy's drawing uses the copied tint.
    EXPECT_EQ(drawHeaderCell(*copy, {0, 0, 60, 24}).all<Op::Fill>()[0]->color, tint->cgColor());
    copy->setTintColor(AppKit::NSColor::clear());
    EXPECT_EQ(cell->tintColor(), tint);
}

// The header in a window that is not on screen, so no drawing pass lays it out behind the
// test's back: its needsLayout flag shows what the changes asked for.
class ActionableHeader : public Tables {
protected:
    // A 200-point scroll view in an off-screen window holding a two-column table; column
    // autoresizing is off so widths stay as set, and an ActionableTableHeaderView replaces the
    // default header.
    void SetUp() override {
        Tables::SetUp();
        offscreen = AppKit::NSWindow::make({0, 0, 400, 200});
        scroll = Runtime::make<AppKit::NSScrollView>(CGRect{0, 0, 200, 120});
        offscreen->contentView()->addSubview(scroll);
        t = table(2);
        t->setColumnAutoresizingStyle(AppKit::NSTableViewColumnAutoresizingStyle::none);
        scroll->setDocumentView(t);
        header = Runtime::make<ActionableTableHeaderView>(CGRect{0, 0, 200, 24});
        t->setHeaderView(header);
    }
    AppKit::NSWindow::Ptr offscreen;
    std::shared_ptr<AppKit::NSScrollView> scroll;
    StyledTableView::Ptr t;
    ActionableTableHeaderView::Ptr header;
};

// Both buttons are borderless image-only buttons with the kit's pressed images and no target.
// After layout the option button ends 2 points from the 200-point header's right edge and the add
// button right before it, both centred at y 12. Removing the option button moves the add button to
// the end; removing both leaves two zero-size frames.
TEST_F(ActionableHeader, ItsButtonsSitAtTheTrailingEndWithTheKitsImages) {
    struct Expect {
        AppKit::NSButton::Ptr button;
        std::string image, pressed;
    };
    for (const auto& e : {Expect{header->addItemButton(), "properties-table-add", "properties-table-add-down"},
                          Expect{header->optionButton(), "properties-tableheader-overflow", "properties-tableheader-overflow-down"}}) {
        EXPECT_EQ(e.button->image()->name(), e.image);
        EXPECT_EQ(e.button->alternateImage()->name(), e.pressed);
        EXPECT_EQ(e.button->title(), "");
        EXPECT_FALSE(e.button->isBordered());
        EXPECT_EQ(e.button->imagePosition(), AppKit::NSCellImagePosition::imageOnly);
        EXPECT_EQ(e.button->imageScaling(), AppKit::NSImageScaling::scaleNone);
        EXPECT_EQ(e.button->bezelStyle(), AppKit::NSBezelStyle::regularSquare);
        EXPECT_EQ(e.button->contentHuggingPriority(AppKit::NSLayoutConstraintOrientation::horizontal), 1000);
        EXPECT_EQ(e.button->superview(), header);
        EXPECT_FALSE(e.button->target());
    }
    // The clip view posts bounds and frame changes, which the header relies on to follow
    // scrolling.
    EXPECT_TRUE(scroll->contentView()->postsBoundsChangedNotifications());
    EXPECT_TRUE(scroll->contentView()->postsFrameChangedNotifications());
    header->layoutSubtreeIfNeeded();
    header->layout();
    const CGFloat w = header->optionButton()->frame().width();
    EXPECT_EQ(header->optionButton()->frame().maxX(), 200 - 2);
    EXPECT_EQ(header->addItemButton()->frame().maxX(), 200 - 2 - w);
    EXPECT_DOUBLE_EQ(header->optionButton()->frame().midY(), 12);
    header->removeOptionButton();
    header->layout();
    EXPECT_EQ(header->addItemButton()->frame().maxX(), 200 - 2) << "the add button moves to the end";
    header->removeAddButton();
    header->layout();
    EXPECT_EQ(header->addItemButton()->frame().size, (AppKit::CGSize{0, 0}));
    EXPECT_EQ(header->optionButton()->frame().size, (AppKit::CGSize{0, 0}));
}

TEST_F(ActionableHeader, FollowsItsOwnClipViewAndIgnoresOthers) {
    // Columns wider than the clip view: the header is as wide as the table, the buttons stay
    // where the clip view shows.
    t->tableColumns()[0]->setWidth(200);
    // Columns of 200 and 60 give a 266-point header; the trailing offset is the 200 visible points
    // minus 266, that is -66, which keeps the option button ending at 198.
    EXPECT_EQ(header->frame().width(), 266);
    EXPECT_EQ(header->trailingOffset(), -66);
    header->layout();
    EXPECT_EQ(header->optionButton()->frame().maxX(), 200 - 2);
    // Scrolling relayouts the header, on the main run loop.
    drain();
    // Drains and lays out first so no layout is still pending from set-up when the scroll is made.
    offscreen->contentView()->layoutSubtreeIfNeeded();
    ASSERT_FALSE(header->needsLayout());
    // Scrolling 30 points right makes the offset -66 + 30 = -36, so the option button ends at 266
    // - 36 - 2 = 228, 2 points inside the visible right edge at 230.
    scroll->scroll({30, 0});
    EXPECT_FALSE(header->needsLayout()) << "not before the run loop turns";
    drain();
    EXPECT_TRUE(header->needsLayout());
    offscreen->contentView()->layoutSubtreeIfNeeded();
    EXPECT_EQ(header->trailingOffset(), -36);
    EXPECT_EQ(header->optionButton()->frame().maxX(), 266 - 36 - 2);
    // Another table's clip view changing leaves a pending layout of this header alone.
    auto otherScroll = Runtime::make<AppKit::NSScrollView>(CGRect{210, 0, 150, 120});
    offscreen->contentView()->addSubview(otherScroll);
    auto otherTable = table(1);
    otherScroll->setDocumentView(otherTable);
    otherTable->setHeaderView(Runtime::make<ActionableTableHeaderView>(CGRect{0, 0, 150, 24}));
    drain();
    // A pending layout is set by hand; after it only the other scroll view changes.
    header->setNeedsLayout(true);
    otherScroll->setFrameSize({160, 120});
    drain();
    EXPECT_TRUE(header->needsLayout());
}

// Rows 2 to 4 form one bar inset 8 points on each side: the top row rounds its top corners by 3,
// the middle row none, the bottom row its lower corners; a lone selected row rounds all four.
TEST_F(Tables, SelectedRowsDrawOneBarRoundedAtItsEnds) {
    auto t = place(table());
    t->setAllowsMultipleSelection(true);
    t->selectRowIndexes({2, 3, 4}, false);
    auto radiiOf = [&](long row) {
        auto rv = t->rowView(row);
        const auto fills = selectionFills(*rv);
        EXPECT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills.at(0).color, TableViewStyle().selectedRowBackgroundColor()->cgColor());
        const auto& shape = fills.at(0).path.shapes().at(0);
        EXPECT_EQ(shape.rect, rv->bounds().insetBy(8, 0)) << "8 points in from each side";
        // A plain rectangle counts as no rounding, so it compares equal to empty CornerRadii.
        return shape.kind == CoreGraphics::CGPath::ShapeKind::rect ? CoreGraphics::CornerRadii{} : shape.radii;
    };
    EXPECT_EQ(radiiOf(2), (CoreGraphics::CornerRadii{3, 3, 0, 0})) << "rounded at its top";
    EXPECT_EQ(radiiOf(3), CoreGraphics::CornerRadii{});
    EXPECT_EQ(radiiOf(4), (CoreGraphics::CornerRadii{0, 0, 3, 3}));
    t->selectRowIndexes({0}, false);
    // Selecting row 0 alone replaces the three-row selection.
    EXPECT_EQ(radiiOf(0), CoreGraphics::CornerRadii::all(3));
    // A row view that is not one of the table's rows has no neighbours, even beside row 0.
    auto loose = Runtime::make<StyledTableRowView>(CGRect{0, 0, 200, 22});
    // Added to the table as a plain subview, not as one of its rows.
    t->addSubview(loose);
    loose->setSelected(true);
    EXPECT_EQ(selectionFills(*loose).at(0).path.shapes().at(0).radii, CoreGraphics::CornerRadii::all(3));
    // Without a highlight style the platform's (empty) selection.
    t->setSelectionHighlightStyle(AppKit::NSTableViewSelectionHighlightStyle::none);
    EXPECT_TRUE(selectionFills(*t->rowView(0)).empty());
}

// A redraw of part of a row fills the bar in that part only.
TEST_F(Tables, ASelectedRowsBarFillsTheRectangleBeingDrawn) {
    auto t = place(table());
    t->selectRowIndexes({1}, false);
    auto rv = t->rowView(1);
    const CGRect b = rv->bounds();
    // For the second rect, at x 60 with width b.width() - 60, the bar starts at 68 with width
    // b.width() - 76.
    for (const CGRect dirty : {CGRect{0, 0, 120, b.height()}, CGRect{60, 0, b.width() - 60, b.height()}, CGRect{30, 2, 50, b.height() - 6}}) {
        const auto fills = selectionFills(*rv, dirty);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].path.shapes().at(0).rect, dirty.insetBy(8, 0)) << dirty.minX() << " " << dirty.width();
    }
}

// A row whose selection changes in code, on the row itself or through its table, is marked for
// display, and the next drawing shows the change.
TEST_F(Tables, ARowSelectedInCodeIsRedrawn) {
    auto t = place(table());
    const auto bar = TableViewStyle().selectedRowBackgroundColor()->cgColor();
    // Counts the window's fills in the selection colour; one bar is expected per selected row.
    const auto bars = [&] {
        const auto fills = window->displayList().all<Op::Fill>();
        return std::count_if(fills.begin(), fills.end(), [&](const Op::Fill* f) { return f->color == bar; });
    };
    struct Case {
        const char* how;
        std::function<void(bool)> select;
    };
    const Case cases[] = {
        {"on the row", [&](bool selected) { t->rowView(2)->setSelected(selected); }},
        {"through the table", [&](bool selected) { selected ? t->selectRowIndexes({2}, false) : t->deselectAll(); }},
    };
    // For each way of selecting, both selecting and deselecting: display first so nothing is
    // pending, change the selection, then expect the row marked, something redrawn, and one bar in
    // the window's drawing only when selected.
    for (const auto& c : cases)
        for (const bool selected : {true, false}) {
            window->display();
            ASSERT_FALSE(t->rowView(2)->needsDisplay()) << c.how;
            c.select(selected);
            EXPECT_TRUE(t->rowView(2)->needsDisplay()) << c.how << ", selected " << selected;
            EXPECT_TRUE(window->displayIfNeeded()) << c.how << ", selected " << selected;
            EXPECT_EQ(bars(), selected ? 1 : 0) << c.how << ", selected " << selected;
        }
}

TEST_F(Tables, GroupAndEmphasisedRowsKeepTheKitsSelectionLook) {
    // Row 0 becomes a group row before the table is built, since table() reads rows.
    rows->groups = {0};
    auto t = place(table());
    t->setAllowsMultipleSelection(true);
    t->selectRowIndexes({0, 1}, false);
    auto barOf = [&](long row) {
        const auto fills = selectionFills(*t->rowView(row));
        return fills.empty() ? std::pair{CoreGraphics::CGColor::clear(), CoreGraphics::CornerRadii{}}
                             : std::pair{fills[0].color, fills[0].path.shapes().at(0).radii};
    };
    const auto selected = TableViewStyle().selectedRowBackgroundColor()->cgColor();
    EXPECT_TRUE(t->rowView(0)->isGroupRowStyle());
    EXPECT_EQ(barOf(0), (std::pair{selected, CoreGraphics::CornerRadii{3, 3, 0, 0}})) << "a selected group row joins the bar";
    EXPECT_FALSE(t->rowView(1)->isEmphasized());
    // The bar drawn before the table has focus, kept to compare with once it does.
    const auto calm = barOf(1);
    window->makeFirstResponder(t);
    window->display();
    EXPECT_TRUE(t->rowView(1)->isEmphasized()) << "the table has the focus in the key window";
    EXPECT_EQ(barOf(1), calm) << "the kit's colour either way";
    EXPECT_EQ(t->rowView(1)->interiorBackgroundStyle(), AppKit::NSBackgroundStyle::emphasized);
    // Making another window key takes the emphasis away again.
    auto other = AppKit::NSWindow::make({500, 0, 100, 100});
    other->makeKeyAndOrderFront();
    window->display();
    EXPECT_FALSE(t->rowView(1)->isEmphasized());
}

// Selecting row 1 reaches its cell view, the label two levels down and a label added later to the
// selected row, but not a label under a plain NSView; the label's text colour follows the shared
// style's selected state.
TEST_F(Tables, ARowPassesItsSelectionToTheSelectableViewsItHolds) {
    // The table is not placed in a window; rowView(1) is still expected to give a row with its
    // cell.
    auto t = table();
    auto rv = t->rowView(1);
    auto cell = std::dynamic_pointer_cast<StyledTableCellView>(rv->subviews().at(0));
    auto label = std::dynamic_pointer_cast<StyledTableRowLabel>(cell->textField());
    auto plain = Runtime::make<AppKit::NSView>(CGRect{});
    auto buried = Runtime::make<StyledTableRowLabel>(CGRect{});
    rv->addSubview(plain);
    plain->addSubview(buried);
    t->selectRowIndexes({1}, false);
    EXPECT_TRUE(cell->isSelected());
    EXPECT_TRUE(label->isSelected()) << "two levels down";
    EXPECT_FALSE(buried->isSelected()) << "not below a view that is not selectable";
    EXPECT_EQ(label->textColor(), StyledTableCellView::sharedStyle()->textColor({S::default_, S::selected}));
    EXPECT_EQ(std::static_pointer_cast<StyledTableRowView>(rv)->controlState().rawValue(), 5);
    auto late = Runtime::make<StyledTableRowLabel>(CGRect{});
    rv->addSubview(late);
    EXPECT_TRUE(late->isSelected()) << "added to a selected row";
    t->deselectAll();
    EXPECT_FALSE(label->isSelected());
    EXPECT_EQ(label->textColor(), StyledTableCellView::sharedStyle()->textColor(S::default_));
}

// The cell view's natural width is the field's x origin, 16, plus the field's text width, with no
// natural height.
TEST_F(Tables, ACellViewEmptiesItsFieldForANewValueAndFindsTheDisclosureButton) {
    auto cell = Runtime::make<StyledTableCellView>(CGRect{0, 0, 150, 20});
    auto field = Runtime::make<StyledTableRowLabel>(CGRect{16, 2, 60, 16});
    field->setStringValue("Swing");
    cell->addSubview(field);
    cell->setTextField(field);
    const CGFloat textWidth = field->intrinsicContentSize().width;
    EXPECT_EQ(cell->intrinsicContentSize(), (AppKit::CGSize{16 + textWidth, AppKit::NSViewNoIntrinsicMetric}));
    // The value is stored as std::any and the field is cleared, not given the text.
    cell->setObjectValue(std::string("Delay"));
    EXPECT_EQ(field->stringValue(), "") << "a new value empties the field";
    EXPECT_EQ(std::any_cast<std::string>(cell->objectValue()), "Delay");
    EXPECT_EQ(cell->intrinsicContentSize().height, AppKit::NSViewNoIntrinsicMetric);
    // Its size follows the new (empty) text: the view that lays it out is told to do so again.
    auto holder = Runtime::make<AppKit::NSView>(CGRect{0, 0, 300, 40});
    holder->addSubview(cell);
    // The holder lays itself out once so no layout is pending before the next change.
    holder->layoutSubtreeIfNeeded();
    ASSERT_FALSE(holder->needsLayout());
    cell->setObjectValue(std::string("Reverb"));
    EXPECT_TRUE(holder->needsLayout()) << "a new value invalidates the cell view's size";
    cell->removeFromSuperview();
    // With no superview there are no siblings to search.
    EXPECT_EQ(cell->disclosureButton(), nullptr) << "no superview";
    auto row = Runtime::make<AppKit::NSView>(CGRect{});
    auto other = Runtime::make<AppKit::NSButton>(CGRect{});
    auto disclosure = Runtime::make<AppKit::NSButton>(CGRect{});
    // The disclosure button is found by this tag among the cell view's siblings in its superview;
    // the untagged button beside it is passed over.
    disclosure->setTag(StyledOutlineView::disclosureButtonTag);
    row->addSubview(other);
    row->addSubview(disclosure);
    row->addSubview(cell);
    EXPECT_EQ(cell->disclosureButton(), disclosure);
}

}  // namespace
