#include <gtest/gtest.h>

#include "TestSupport/RealWindow.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "AppKit/NSApplication.hpp"
#include "AppKit/NSPasteboard.hpp"
#include "AppKit/NSWindow.hpp"
#include "Editor/EditorTestSupport.hpp"
#include "Host/WindowBackends/BackendSelection.hpp"
#include "Host/WindowBackends/SDLBackend.hpp"
#include "CoreGraphics/TextLayout.hpp"
#include "Pellicot/DialLabel.hpp"
#include "SwiftUI/NSHostingView.hpp"
#include "TestSupport/XClipboardPeer.hpp"
#include "Vantrel_Zellow_Extension/Editor/AudioUnitViewController.hpp"

namespace {

using Vantrel_Zellow_Extension::AudioUnitViewController;

std::pair<std::size_t, std::size_t> span(std::size_t from, std::size_t to) { return {from, to}; }

class EditorWindow : public TestSupport::RealWindowTest {
protected:
    static void push(Uint32 type, unsigned window, int x, int y, bool held) { TestSupport::pushMouse(type, window, x, y, held); }
    // The editor of a new unit in a window of its own size, shown.
    static std::pair<std::shared_ptr<AudioUnitViewController>, AppKit::NSWindow::Ptr> openEditor() {
        Vantrel_Zellow_Extension::Settings::setDefaultUpdateFeedURL(std::nullopt);
        auto controller = AudioUnitViewController::make();
        controller->createAudioUnit({AudioToolbox::kAudioUnitType_MIDIProcessor, AudioToolbox::fourCC("vzlw"), AudioToolbox::fourCC("Qrvn")});
        controller->view();
        const auto size = controller->preferredContentSize();
        auto window = AppKit::NSWindow::make({0, 0, size.width, size.height});
        window->setTitle("Vantrel Zellow");
        window->setContentViewController(controller);
        window->makeKeyAndOrderFront();
        return {controller, window};
    }
    // The editor's labels in a window, driven one event at a time as a person's hand delivers
    // them; the graph's points are the window's pixels from its top left.
    struct Labels {
        WindowBackends::SDLBackend& sdl;
        std::shared_ptr<AudioUnitViewController> controller;
        AppKit::NSWindow::Ptr window;
        SwiftUI::ViewGraph& graph;
        unsigned id;
        void deliver() const {
            sdl.pump();
            drain();
            window->displayIfNeeded();
            sdl.pump();
        }
        void click(SwiftUI::CGPoint p, std::optional<SwiftUI::CGPoint> dragTo = std::nullopt) const {
            const SwiftUI::CGPoint end = dragTo.value_or(p);
            TestSupport::pressAndRelease(id, int(std::lround(p.x)), int(std::lround(p.y)), int(std::lround(end.x)), int(std::lround(end.y)),
                                         [this] { deliver(); });
        }
        const SwiftUI::RenderNode* field() const {
            return graph.renderTree().find([](const SwiftUI::RenderNode& n) { return n.kind == SwiftUI::RenderNode::Kind::textField; });
        }
    };
    static std::unique_ptr<Labels> openLabels(WindowBackends::SDLBackend& sdl) {
        const auto [controller, window] = openEditor();
        auto hosting = std::dynamic_pointer_cast<SwiftUI::NSHostingView>(controller->children()[0]->view());
        if (!hosting) return nullptr;
        auto labels = std::make_unique<Labels>(Labels{sdl, controller, window, hosting->graph(), sdl.sdlWindowID(*window)});
        labels->deliver();
        return labels;
    }
};

// The editor in a real SDL2 window: it shows what the editor draws, and a drag of the pointer
// on the delay dial turns it.
TEST_F(EditorWindow, ShowsTheEditorAndTurnsADialUnderTheMouse) {
    VZ_REAL_WINDOW_BACKEND(sdl);
    const auto opened = openEditor();
    const auto& controller = opened.first;
    const auto& window = opened.second;
    drain();
    sdl->pump();
    TestSupport::expectShowsWhatItDraws(*sdl, *window, {{3, 3}, {320, 300}, {600, 400}});

    // The delay dial's knob sits at about (65, 120) from the top left.
    const unsigned id = sdl->sdlWindowID(*window);
    const float before = controller->settings()->delay->value();
    // One event at a time, as a person's hand delivers them.
    auto deliver = [&] {
        sdl->pump();
        drain();
    };
    push(SDL_MOUSEBUTTONDOWN, id, 65, 120, true);
    deliver();
    for (int i = 1; i <= 10; ++i) {
        push(SDL_MOUSEMOTION, id, 65, 120 - 5 * i, true);
        deliver();
        if (i == 5) {
            EXPECT_TRUE(controller->settings()->delay->isBeingInteractivelyEdited());
        }
    }
    push(SDL_MOUSEBUTTONUP, id, 65, 70, false);
    deliver();
    EXPECT_GT(controller->settings()->delay->value(), before);
    EXPECT_FALSE(controller->settings()->delay->isBeingInteractivelyEdited());
    window->close();
}

// SEED's label in a real window, driven through SDL: a long value stays inside its field, the
// mouse places the caret and selects, and copy and paste go through the X display's clipboard,
// to and from another program on it.
TEST_F(EditorWindow, ALabelFieldKeepsItsLineAndCopiesAndPastesThroughTheDesktopsClipboard) {
    VZ_REAL_WINDOW_BACKEND(sdl);
    const auto labels = openLabels(*sdl);
    ASSERT_TRUE(labels);
    const auto& window = labels->window;
    const unsigned id = labels->id;
    const auto deliver = [&] { labels->deliver(); };
    const auto click = [&](SwiftUI::CGPoint p, std::optional<SwiftUI::CGPoint> dragTo = std::nullopt) { labels->click(p, dragTo); };
    const auto field = [&] { return labels->field(); };
    const auto* value = EditorTest::valueUnder(labels->graph.renderTree(), "SEED");
    ASSERT_TRUE(value);
    click(value->frame.center());
    ASSERT_TRUE(field() && field()->focused);
    const auto box = field()->frame;
    // What the window shows around the field: the dial with its name, the field's pixels cleared.
    auto around = [&] {
        auto shown = TestSupport::shownOnDisplay(*sdl, *window);
        std::vector<std::uint32_t> out;
        for (int y = int(box.minY()) - 40; y < int(box.maxY()) + 40; ++y)
            for (int x = int(box.minX()) - 20; x < int(box.maxX()) + 20; ++x)
                out.push_back(box.contains({x + 0.5, y + 0.5}) ? 0 : shown->argb(x, y));
        return out;
    };
    const auto before = around();
    const std::string typed = "123456789012";
    for (char c : typed) TestSupport::pushKeys(id, {SDL_Keycode(c)});
    deliver();
    ASSERT_TRUE(field());
    EXPECT_EQ(field()->text, typed);
    EXPECT_LT(field()->lineStart, 0);
    EXPECT_TRUE(around() == before) << "nothing wraps over the name or below the field";
    TestSupport::pushKeys(id, {SDLK_HOME});
    deliver();
    ASSERT_TRUE(field());
    EXPECT_EQ(field()->lineStart, 0);

    // Where the boundary after `bytes` bytes falls on the line as it is placed.
    auto at = [&](std::size_t bytes) {
        const auto* f = field();
        const auto prefix = CoreGraphics::AttributedText(f->text.substr(0, bytes), f->font.resolved(), CoreGraphics::CGColor::black());
        // Laid out, then drawn where the editor's scaling puts it.
        return f->transform.apply(SwiftUI::CGPoint{
            f->layoutFrame.minX() + SwiftUI::RenderNode::textFieldInset + f->lineStart + CoreGraphics::TextLayout::size(prefix).width,
            f->layoutFrame.midY()});
    };
    auto selection = [&] {
        const auto* f = field();
        return f ? span(f->selectionStart, f->selectionEnd) : span(99, 99);
    };
    click(at(3));
    EXPECT_EQ(selection(), span(3, 3));
    click(at(1), at(4));
    EXPECT_EQ(selection(), span(1, 4));

    TestSupport::pushKeys(id, {SDLK_c}, KMOD_CTRL);
    deliver();
    EXPECT_EQ(TestSupport::XClipboardPeer::read(deliver), "234");
    TestSupport::XClipboardPeer other;
    ASSERT_TRUE(other.offer("77"));
    TestSupport::pushKeys(id, {SDLK_v}, KMOD_CTRL);
    deliver();
    ASSERT_TRUE(field());
    EXPECT_EQ(field()->text, "17756789012");
    TestSupport::pushKeys(id, {SDLK_z}, KMOD_CTRL);
    deliver();
    ASSERT_TRUE(field());
    EXPECT_EQ(field()->text, typed);
    TestSupport::pushKeys(id, {SDLK_ESCAPE});
    deliver();
    EXPECT_FALSE(field());
    window->close();
}

// Another program offers four megabytes of text: the desktop's clipboard is read no further than
// the pasteboard takes, a paste into a value's field takes what a value needs, and Escape leaves
// nothing of it. build/snapshots/editor-value-field-long-paste.png is the field as the display
// shows it with the paste.
TEST_F(EditorWindow, AValueFieldTakesABoundedPasteOfAMegabyteClipboard) {
    VZ_REAL_WINDOW_BACKEND(sdl);
    const auto labels = openLabels(*sdl);
    ASSERT_TRUE(labels);
    const auto* value = EditorTest::valueUnder(labels->graph.renderTree(), "SEED");
    ASSERT_TRUE(value);
    const std::string seed = value->text;
    labels->click(value->frame.center());
    ASSERT_TRUE(labels->field() && labels->field()->focused);

    std::string offered;
    while (offered.size() < (4u << 20)) offered += "9876543210";
    TestSupport::XClipboardPeer other;
    ASSERT_TRUE(other.offer(offered));
    const auto taken = AppKit::NSPasteboard::general().stringForType();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->size(), AppKit::NSPasteboard::desktopTextLimit) << "no more than the pasteboard takes";
    EXPECT_TRUE(offered.compare(0, taken->size(), *taken) == 0);
    TestSupport::pushKeys(labels->id, {SDLK_v}, KMOD_CTRL);
    labels->deliver();
    ASSERT_TRUE(labels->field());
    EXPECT_EQ(labels->field()->text.size(), Pellicot::DialLabel::valuePasteLimit);
    EXPECT_TRUE(offered.compare(0, labels->field()->text.size(), labels->field()->text) == 0);
    std::filesystem::create_directories(std::string(VZ_BINARY_DIR) + "/snapshots");
    EXPECT_TRUE(TestSupport::shownOnDisplay(*sdl, *labels->window)
                    ->writePNG(std::string(VZ_BINARY_DIR) + "/snapshots/editor-value-field-long-paste.png"));
    TestSupport::pushKeys(labels->id, {SDLK_ESCAPE});
    labels->deliver();
    EXPECT_FALSE(labels->field());
    const auto* after = EditorTest::valueUnder(labels->graph.renderTree(), "SEED");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->text, seed) << "Escape keeps the value";
    labels->window->close();
}

}  // namespace
