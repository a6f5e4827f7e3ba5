#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppKit/NSPasteboard.hpp"
#include "AppKit/TextEditing.hpp"
#include "CoreGraphics/CGContext.hpp"
#include "CoreGraphics/TextLayout.hpp"
#include "SwiftUI/SwiftUI.hpp"
#include "TestSupport/MainLoop.hpp"

namespace {

using namespace SwiftUI;

// A field under a name, as a dial's label shows one, bound to a string the test reads.
class FieldLine : public TestSupport::VirtualTimeTest {
protected:
    std::unique_ptr<ViewGraph> show(const std::string& value, CGFloat width, TextAlignment alignment) {
        *text = value;
        auto binding = Binding<std::string>([t = text] { return *t; }, [t = text](std::string v) { *t = std::move(v); });
        auto g = std::make_unique<ViewGraph>(
            AnyView(VStack(HorizontalAlignment::center, 0,
                           {AnyView(Text("NAME")), AnyView(TextField("", binding).multilineTextAlignment(alignment).frame(width, 20))})),
            CGSize{120, 60});
        g->update();
        return g;
    }
    static const RenderNode& field(ViewGraph& g) {
        auto* f = g.renderTree().find([](const RenderNode& n) { return n.kind == RenderNode::Kind::textField; });
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Where the boundary after `bytes` bytes of the field's text lies, as the line is now placed.
    static CGPoint at(ViewGraph& g, std::size_t bytes, CGFloat dx = 0) {
        const RenderNode& f = field(g);
        const auto prefix = CoreGraphics::AttributedText(f.text.substr(0, bytes), f.font.resolved(), CoreGraphics::CGColor::black());
        return f.transform.apply(CGPoint{
            f.layoutFrame.minX() + RenderNode::textFieldInset + f.lineStart + CoreGraphics::TextLayout::size(prefix).width + dx,
            f.layoutFrame.midY()});
    }
    // The graph's picture with the field's frame cleared: what the field draws outside itself.
    static std::vector<std::uint32_t> aroundTheField(ViewGraph& g) {
        const CGRect f = field(g).frame;
        auto image = g.snapshot();
        std::vector<std::uint32_t> out;
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x)
                out.push_back(x >= f.minX() && x < f.maxX() && y >= f.minY() && y < f.maxY() ? 0 : image->argb(x, y));
        return out;
    }
    static std::pair<std::size_t, std::size_t> selection(ViewGraph& g) {
        const RenderNode& f = field(g);
        return {f.selectionStart, f.selectionEnd};
    }
    static void command(ViewGraph& g, const std::string& letter, EventModifiers also = {}) {
        g.pressKey(KeyPress::of({letter}, KeyPress::Phase::down, EventModifiers::control() | also));
    }
    std::shared_ptr<std::string> text = std::make_shared<std::string>();
};

const KeyEquivalent home{"\xEF\x9C\xA9"};

std::pair<std::size_t, std::size_t> span(std::size_t from, std::size_t to) { return {from, to}; }

TEST_F(FieldLine, ALongValueStaysOnItsLineInsideTheFieldAndScrollsWithTheCaret) {
    auto g = show("", 40, TextAlignment::center);
    g->click(field(*g).frame.center());
    ASSERT_TRUE(field(*g).focused);
    const auto before = aroundTheField(*g);
    g->typeText("123456789012");
    EXPECT_EQ(*text, "123456789012");
    EXPECT_TRUE(aroundTheField(*g) == before) << "nothing wraps below the field or over the name";
    const RenderNode& f = field(*g);
    const CGFloat room = f.layoutFrame.width() - 2 * RenderNode::textFieldInset;
    EXPECT_LT(f.lineStart, 0) << "scrolled to show the end";
    EXPECT_GE(f.selectionFrom, 0);
    EXPECT_LE(f.selectionFrom, room - 1) << "the caret is in view";
    g->pressKey(KeyPress::of(home));
    EXPECT_EQ(field(*g).lineStart, 0);
    EXPECT_EQ(field(*g).selectionFrom, 0);
    EXPECT_TRUE(aroundTheField(*g) == before);
    // A short value sits centred again.
    command(*g, "a");
    g->typeText("5");
    EXPECT_GT(field(*g).lineStart, 0);
    // Without the keyboard a long value shows its start, clipped to the field too.
    *text = "123456789012";
    g->click({2, 2});
    EXPECT_FALSE(field(*g).focused);
    EXPECT_EQ(field(*g).lineStart, 0);
}

TEST_F(FieldLine, WhileItHasTheKeyboardAClickPlacesTheCaretAndADragSelects) {
    auto g = show("ab cd", 100, TextAlignment::leading);
    g->click(at(*g, 2, 1));
    EXPECT_EQ(selection(*g), span(0, 5)) << "the click that gives the keyboard selects all";
    g->click(at(*g, 2, 1));
    EXPECT_EQ(selection(*g), span(2, 2));
    g->click(at(*g, 4, 1), EventModifiers::shift());
    EXPECT_EQ(selection(*g), span(2, 4)) << "Shift stretches the selection";
    g->drag(at(*g, 1, -1), at(*g, 4, 1), 3);
    EXPECT_EQ(selection(*g), span(1, 4));
    g->doubleClick(at(*g, 3, 1));
    EXPECT_EQ(selection(*g), span(3, 5)) << "the word under the point";
    g->typeText("x");
    EXPECT_EQ(*text, "ab x");
}

TEST_F(FieldLine, CommandKeysCopyCutPasteAndUndoTheTypingSinceTheFocusCame) {
    auto& pasteboard = AppKit::NSPasteboard::general();
    pasteboard.clearContents();
    auto g = show("0.5", 100, TextAlignment::center);
    g->click(field(*g).frame.center());
    command(*g, "c");
    EXPECT_EQ(pasteboard.stringForType(), "0.5");
    g->typeText("7");
    command(*g, "v");
    EXPECT_EQ(*text, "70.5") << "each change reaches the binding";
    command(*g, "z");
    EXPECT_EQ(*text, "7");
    command(*g, "z");
    EXPECT_EQ(*text, "0.5");
    EXPECT_EQ(selection(*g), span(0, 3));
    command(*g, "z", EventModifiers::shift());
    EXPECT_EQ(*text, "7");
    command(*g, "a");
    command(*g, "x");
    EXPECT_EQ(*text, "");
    EXPECT_EQ(pasteboard.stringForType(), "7");
    // Taking the focus again starts over: the last session's typing stays.
    g->click({2, 2});
    g->click(field(*g).frame.center());
    ASSERT_TRUE(field(*g).focused);
    command(*g, "z");
    EXPECT_EQ(*text, "");
    pasteboard.clearContents();
}

// The field as it draws itself, beside the same field with the whole of its line drawn: it lays
// out only a few characters of a long line, and what it leaves out never shows.
void expectDrawnAsWhole(const RenderNode& f, CGSize size) {
    RenderNode whole = f;
    whole.shownFrom = 0;
    whole.shownTo = f.text.size();
    whole.shownOffset = 0;
    auto picture = [&](const RenderNode& n) {
        CoreGraphics::CGContext context(size, true, 2);
        n.draw(context);
        return context.makeImage();
    };
    CoreGraphics::CGContext recording(size, true, 2);
    f.draw(recording);
    const auto texts = recording.displayList().all<CoreGraphics::Op::Text>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_LT(texts.front()->text.string().size(), 40u) << "what is laid out to be drawn";
    const auto shown = picture(f), expected = picture(whole);
    int differing = 0, inked = 0;
    for (int y = 0; y < shown->height(); ++y)
        for (int x = 0; x < shown->width(); ++x) {
            differing += shown->argb(x, y) != expected->argb(x, y);
            inked += (shown->argb(x, y) & 0xFFFFFF) < 0x404040;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 20) << "the line is drawn";
}

// Megabytes on the pasteboard: the field takes its bound, which the environment sets for a field
// that takes a number, and draws only what shows of its line, which looks as the whole line
// drawn would: scrolled to its end, at its start, and without the keyboard.
TEST_F(FieldLine, APasteTakesTheFieldsBoundAndOnlyWhatShowsOfItsLineIsDrawn) {
    auto& pasteboard = AppKit::NSPasteboard::general();
    std::string offered;
    while (offered.size() < (4u << 20)) offered += "0123456789 ";
    pasteboard.clearContents();
    pasteboard.setString(offered);
    auto g = show("0.0", 100, TextAlignment::center);
    g->click(field(*g).frame.center());
    command(*g, "v");
    ASSERT_EQ(text->size(), AppKit::TextEditing::generalPasteLimit);
    EXPECT_TRUE(offered.compare(0, text->size(), *text) == 0);
    const auto drawsLittle = [&](const char* where) {
        SCOPED_TRACE(where);
        expectDrawnAsWhole(field(*g), {120, 60});
    };
    drawsLittle("scrolled to the end");
    g->pressKey(KeyPress::of(home));
    drawsLittle("at the start");
    g->click({2, 2});
    ASSERT_FALSE(field(*g).focused);
    drawsLittle("without the keyboard");

    auto number = std::make_unique<ViewGraph>(
        AnyView(TextField("", Binding<std::string>([t = text] { return *t; }, [t = text](std::string v) { *t = std::move(v); }))
                    .environment([](EnvironmentValues& e) { e.textFieldPasteLimit = 12; })),
        CGSize{120, 60});
    number->update();
    number->click(field(*number).frame.center());
    command(*number, "v");
    EXPECT_EQ(text->size(), 12u);
    EXPECT_EQ(text->substr(0, 12), "0123456789 0");
    pasteboard.clearContents();
}

}  // namespace
