/*
 * Tests of the welcome window. Each WelcomeWindow test launches the app through the AppTest
 * fixture, then checks its render tree (frames, fonts, colours), sends synthetic clicks through
 * the shared application, or checks side effects: URLs the shared workspace records, text on
 * standard error, or pixels of a snapshot. VersionLine builds small bundles in a scratch folder
 * and passes them to ContentView::versionLine. WelcomeHeader hosts the header shader on its own
 * under virtual time to count the frames it draws. Tests that change process-wide state (the
 * localizer, PATH, external link opening) set it back at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AppKit/NSEvent.hpp"
#include "AppKit/NSWindow.hpp"
#include "Observation/Observation.hpp"
#include "AppTestSupport.hpp"
#include "CoreGraphics/CGImage.hpp"
#include "CoreGraphics/FontRegistry.hpp"
#include "CoreGraphics/RasterPlayer.hpp"
#include "Pellicot/KitLinks.hpp"
#include "SwiftUI/Color.hpp"
#include "SwiftUI/Font.hpp"
#include "SwiftUI/Text.hpp"
#include "TestSupport/ScratchDirectory.hpp"
#include "Vantrel_Zellow/AppColor.hpp"
#include "Vantrel_Zellow/ContentView.hpp"
#include "Vantrel_Zellow/ContentViewShader.hpp"
#include "Vantrel_Zellow/WelcomeLinks.hpp"

namespace {

using AppTest::AppTest;
using SwiftUI::Font;
using SwiftUI::RenderNode;
// Turns a failed lookup into an exception that names the missing item, so the test stops with a
// readable message instead of dereferencing null; gtest reports the uncaught exception as a
// failure of that test.
const RenderNode& found(const RenderNode* n, const std::string& what) {
    if (!n) throw std::runtime_error("not in the window: " + what);
    return *n;
}

class WelcomeWindow : public AppTest {
protected:
    // A click on the text with this label, as the mouse makes it.
    void click(const std::string& label) {
        auto w = mainWindow();
        const auto& n = found(tree().findText(label), label);
        // The label's centre is in the hosting view's coordinates; converting to nullptr maps it
        // to window coordinates, which is where the mouse event says it happened.
        const CoreGraphics::CGPoint at = hosting()->convertTo(CoreGraphics::CGPoint{n.frame.midX(), n.frame.midY()}, nullptr);
        // Down, then up, draining after each, so each event is handled before the next, as with a
        // real click.
        for (auto type : {AppKit::EventType::leftMouseDown, AppKit::EventType::leftMouseUp}) {
            AppKit::NSApplication::shared().sendEvent(AppKit::NSEvent::mouseEvent(type, at, {}, 0, w, 1));
            drain();
        }
    }
};

// Where everything is, in the window's 400 x 572 points (y down): the header on top, the button
// row 14 points over the bottom, the spacers sharing the rest; in what font and colour.
TEST_F(WelcomeWindow, LaysOutTheHeaderTextsLogoAndButtons) {
    launch();
    const auto& t = tree();
    // The expected colour of the body lines and the logo, resolved once so that plain colour
    // values can be compared.
    const auto text = SwiftUI::Color(Vantrel_Zellow::AppColor::buttonText()).resolved();
    const auto rounded = [](double size, Font::Weight w) { return Font::system(size, w, Font::Design::rounded); };

    // The first color node in the tree is taken as the window's background.
    const auto& background = found(t.find([](const RenderNode& n) { return n.kind == RenderNode::Kind::color; }), "background");
    EXPECT_EQ(background.frame, (CoreGraphics::CGRect{0, 0, 400, 572}));
    EXPECT_EQ(background.shape.fill->resolved(), SwiftUI::Color(Vantrel_Zellow::AppColor::background()).resolved());

    // The first hosted view is the header shader: the top 300 points of the window, with a
    // renderer named "Main".
    const auto& shader = found(t.find([](const RenderNode& n) { return n.kind == RenderNode::Kind::hostedView; }), "header");
    EXPECT_EQ(shader.frame, (CoreGraphics::CGRect{0, 0, 400, 300}));
    ASSERT_TRUE(header());
    EXPECT_EQ(header()->renderer()->name(), "Main");

    // The title over the shader, centred in the header, white in Rocket 36.
    const auto& title = found(t.findText("Vantrel Zellow"), "title");
    // Layer 1 places the title in a layer above the header it covers.
    EXPECT_EQ(t.layerOf(&title), 1) << "drawn over the header";
    EXPECT_EQ(title.font, Font::custom("Rocket", 36));
    // A fallback face would mean the "Rocket" face did not resolve through the font registry.
    EXPECT_FALSE(CoreGraphics::FontRegistry::resolve(title.font.resolved()).fallback) << "the kit's face, not a stand-in";
    EXPECT_EQ(title.color.resolved(), SwiftUI::Color::white().resolved());
    EXPECT_NEAR(title.frame.midX(), 200, 1);
    EXPECT_NEAR(title.frame.midY(), 150, 1);
    // Three shadows, applied in order, each over the composite so far (outermost last).
    std::vector<SwiftUI::Shadow> shadows;
    // Only the first shadow of each node is collected, in tree order. Index 0 is expected to be
    // the innermost shadow (opacity 0.3, radius 4, offset 4) and index 2 the outermost.
    for (auto* n : t.findAll([](const RenderNode& n) { return !n.shadows.empty(); })) shadows.push_back(n->shadows[0]);
    ASSERT_EQ(shadows.size(), 3u);
    const auto violet = CoreGraphics::CGColor::displayP3(0.0485, 0.0245, 0.1257);
    const double opacity[] = {0.3, 0.4, 0.4}, radius[] = {4, 1, 0}, y[] = {4, 2, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shadows[i].color.resolved(), violet.withAlpha(opacity[i])) << i;
        EXPECT_EQ(shadows[i].radius, radius[i]) << i;
        EXPECT_EQ(shadows[i].x, 0) << i;
        EXPECT_EQ(shadows[i].y, y[i]) << i;
    }

    const std::vector<std::string> lines = {"Vantrel Zellow is now available as an Audio Unit.", "Keep this app in your applications folder.",
                                            "To use Vantrel Zellow, insert it as", "a MIDI plugin on an instrument track.", "1.0.0 (1)"};
    const Font fonts[] = {rounded(15, Font::Weight::bold), rounded(15, Font::Weight::bold), rounded(12, Font::Weight::medium),
                          rounded(12, Font::Weight::medium), rounded(12, Font::Weight::medium)};
    // Starts at 300, the header's bottom. Each line must begin below the previous line's bottom,
    // so the five lines stack in order without overlapping, the first of them under the header.
    double last = 300;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = found(t.findText(lines[i]), lines[i]);
        EXPECT_EQ(line.font, fonts[i]) << lines[i];
        EXPECT_EQ(line.color.resolved(), text) << lines[i];
        EXPECT_NEAR(line.frame.midX(), 200, 1) << lines[i];
        // 368 is the 400-point width less 16 points of padding on each side.
        EXPECT_LE(line.frame.size.width, 368) << "one line within the padding: " << lines[i];
        EXPECT_GT(line.frame.minY(), last) << lines[i];
        last = line.frame.maxY();
    }
    // Exact gaps: 1 point inside a block, 16 between the two blocks.
    EXPECT_EQ(found(t.findText(lines[1]), "").frame.minY() - found(t.findText(lines[0]), "").frame.maxY(), 1) << "lines 1 apart";
    EXPECT_EQ(found(t.findText(lines[2]), "").frame.minY() - found(t.findText(lines[1]), "").frame.maxY(), 16) << "blocks 16 apart";

    const auto& logo = found(t.findImage("window-quorvane"), "logo");
    EXPECT_EQ(logo.frame.size, (CoreGraphics::CGSize{224, 52})) << "at its own size";
    EXPECT_EQ(logo.color.resolved(), text);
    EXPECT_NEAR(logo.frame.midX(), 200, 1);
    EXPECT_GT(logo.frame.minY(), last);
    // The two spacers share what is left: above the text and below the logo.
    const double above = found(t.findText(lines[0]), "").frame.minY() - 16 - 300;
    const double below = 534 - logo.frame.maxY();
    EXPECT_NEAR(above, below, 1);

    const auto& help = found(t.findText("Help"), "Help");
    const auto& site = found(t.findText("Quorvane Website"), "Quorvane Website");
    EXPECT_EQ(help.font, rounded(12, Font::Weight::bold));
    for (const auto* label : {&help, &site}) {
        // Each label is centred in the 24-point row that starts at 534; a label 14 points high has
        // its top at 539.
        EXPECT_EQ(label->frame.minY(), 534 + (24 - label->frame.size.height) / 2) << label->text;
        EXPECT_LE(label->frame.size.width, 180);
    }
    auto bezels = t.findAll([](const RenderNode& n) { return n.imageName == "kvu-button"; });
    ASSERT_EQ(bezels.size(), 2u);
    EXPECT_EQ(bezels[0]->frame.minY(), 534);
    EXPECT_EQ(bezels[0]->frame.maxY(), 558);
    // The two 180-point bezels with a 12-point gap and 14-point margins fill 400 points (14 + 180
    // + 12 + 180 + 14). Their centres are at 104 and 296.
    EXPECT_NEAR(bezels[0]->frame.midX(), 104, 1) << "the label frame x 14...194";
    EXPECT_NEAR(bezels[1]->frame.midX(), 296, 1) << "the label frame x 206...386";
    EXPECT_LT(help.frame.midX(), site.frame.midX()) << "Help on the left";
}

// The buttons open their pages in the browser.
TEST_F(WelcomeWindow, TheButtonsOpenTheHelpPageAndTheWebsite) {
    launch();
    click("Help");
    click("Quorvane Website");
    // URLs are recorded in the order they were clicked.
    const auto opened = AppKit::NSWorkspace::shared().openedURLs();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], Vantrel_Zellow::welcomeHelpURL());
    EXPECT_EQ(opened[0].path(), "/help/vantrelzellow/welcome/");
    EXPECT_EQ(opened[0].scheme(), "https");
    EXPECT_EQ(opened[1], Pellicot::KitLinks::quorvaneSite());
}

// Where no browser can be started (no xdg-open on the PATH), each button says so, naming its
// page whole, so that the user can open it by hand.
TEST_F(WelcomeWindow, TheButtonsSayWhenNoBrowserCanBeStarted) {
    launch();
    // An empty folder named after the process id, so the PATH holds no xdg-open and parallel runs
    // do not share the folder.
    const std::string bare = testing::TempDir() + "vz-no-opener-" + std::to_string(::getpid());
    std::filesystem::create_directories(bare);
    // If PATH was unset, it is put back as an empty string rather than left unset.
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", bare.c_str(), 1);
    AppKit::NSWorkspace::shared().setOpensLinksExternally(true);
    const struct {
        const char* label;
        std::string page;
    } buttons[] = {{"Help", Vantrel_Zellow::welcomeHelpURL().absoluteString()},
                   {"Quorvane Website", Pellicot::KitLinks::quorvaneSite().absoluteString()}};
    ASSERT_GT(buttons[0].page.size(), 40u) << "a link longer than text from outside is quoted";
    for (const auto& b : buttons) {
        // Standard error is captured around each click on its own, so each button's message is
        // checked alone. The message starts with glibc's short program name.
        testing::internal::CaptureStderr();
        click(b.label);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, std::string(program_invocation_short_name) + ": cannot open \"" + b.page +
                            "\": no browser could be started (xdg-open is not installed)\n")
            << b.label;
    }
    AppKit::NSWorkspace::shared().setOpensLinksExternally(false);
    ::setenv("PATH", saved.c_str(), 1);
    std::filesystem::remove_all(bare);
    // Both failed attempts are still recorded as opened.
    EXPECT_EQ(AppKit::NSWorkspace::shared().openedURLs().size(), 2u);
}

// The product's name is an argument of the sentences, so a translation can move it.
TEST_F(WelcomeWindow, TheProductNameMovesWithTheTranslation) {
    // Set before launch so that the window's texts are built through it, and cleared straight
    // after so that later tests see keys unchanged. A key with no translation comes back as
    // itself, so the title stays as written.
    SwiftUI::Text::setLocalizer([](const std::string& key) -> std::string {
        if (key == "%@ is now available as an Audio Unit.") return "Ab sofort als Audio Unit: %@.";
        if (key == "To use %@, insert it as") return "F\u00fcgen Sie %@ als";
        return key;
    });
    launch();
    SwiftUI::Text::setLocalizer(nullptr);
    EXPECT_TRUE(tree().findText("Ab sofort als Audio Unit: Vantrel Zellow."));
    EXPECT_TRUE(tree().findText("F\u00fcgen Sie Vantrel Zellow als"));
    EXPECT_TRUE(tree().findText("Vantrel Zellow")) << "the title is verbatim";
}

class VersionLine : public TestSupport::ScratchDirectoryTest {};

// The line is the short version, a space, then the build in parentheses. A missing key, or a build
// given as an integer instead of a string, leaves its part empty. A null bundle gives the same "
// ()" as an empty one.
TEST_F(VersionLine, ShortVersionAndBuildInParentheses) {
    struct Case {
        const char* entries;
        const char* line;
    } cases[] = {
        {"<key>CFBundleShortVersionString</key><string>1.2</string><key>CFBundleVersion</key><string>34</string>", "1.2 (34)"},
        {"", " ()"},
        {"<key>CFBundleShortVersionString</key><string>1.2</string>", "1.2 ()"},
        {"<key>CFBundleVersion</key><integer>34</integer>", " ()"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // One bundle folder per case (B1.app, B2.app, ...), so no case reads a plist written by an
        // earlier one.
        const std::string dir = path("B" + std::to_string(++n) + ".app");
        std::filesystem::create_directories(dir + "/Contents");
        std::ofstream(dir + "/Contents/Info.plist") << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" << c.entries << "</dict></plist>";
        EXPECT_EQ(Vantrel_Zellow::ContentView::versionLine(Foundation::Bundle::withPath(dir).get()), c.line) << c.entries;
    }
    EXPECT_EQ(Vantrel_Zellow::ContentView::versionLine(nullptr), " ()");
}

// The window as a person sees it, the header a second into its animation.
TEST_F(WelcomeWindow, Picture) {
    launch();
    // At scale 2, 400 x 572 points become 800 x 1144 pixels.
    mainWindow()->setBackingScaleFactor(2);
    loop().advance(1.0);
    drain();
    auto picture = mainWindow()->snapshot();
    ASSERT_EQ(picture->width(), 800);
    ASSERT_EQ(picture->height(), 1144);
    // Written into the build tree's snapshots folder, so the picture can be looked at after the
    // run.
    const std::string path = std::string(VZ_BINARY_DIR) + "/snapshots/app-window.png";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string error;
    ASSERT_TRUE(picture->writePNG(path, &error)) << error;
    // The title shows over the header: white in the middle of its letters.
    const auto& title = found(tree().findText("Vantrel Zellow"), "title");
    int white = 0;
    // Scans the pixel row through the title's middle (points times 2). More than 40 near-white
    // pixels means the letters show over the header.
    for (int x = int(title.frame.minX() * 2); x < int(title.frame.maxX() * 2); ++x) {
        const auto c = picture->pixel(x, int(title.frame.midY() * 2));
        if (c.r > 0.95 && c.g > 0.95 && c.b > 0.95) ++white;
    }
    EXPECT_GT(white, 40);
}

// While the header animates, the title over it and its three shadows stay as they are: each
// frame composites them from the picture kept of them rather than drawing the text and blurring
// its shadows again, and shows what drawing the whole frame afresh shows.
TEST_F(WelcomeWindow, TheTitleAndItsShadowsAreNotDrawnAgainForEachFrameOfTheHeader) {
    launch();
    auto window = mainWindow();
    // A reference to the cache's counters, which are read as they change.
    const auto& pictures = window->rasterCache().layerPictures();
    std::shared_ptr<CoreGraphics::CGImage> frame = window->snapshot();
    std::size_t drawn = 0, reused = 0;
    for (int i = 0; i < 8; ++i) {
        // The counters are sampled after the first two frames, so the first drawing of the kept
        // pictures falls outside the count. The six frames after that must draw nothing new and
        // reuse at least one picture each.
        if (i == 2) drawn = pictures.drawn(), reused = pictures.reused();
        const auto before = frame;
        loop().advance(1.0 / 60);
        drain();
        frame = window->snapshot();
        // Each 1/60-second step must change the frame, which proves the header really animates
        // while the title is reused.
        ASSERT_FALSE(*frame == *before) << "the header moved on";
    }
    EXPECT_EQ(pictures.drawn(), drawn) << "drawn afresh once the header moved";
    EXPECT_GE(pictures.reused(), reused + 6);
    const auto size = window->contentSize();
    // The last cached frame must match a fresh render of the display list at the same size and
    // scale.
    EXPECT_TRUE(*frame == *CoreGraphics::RasterPlayer::render(window->displayList(), size, window->backingScaleFactor(), false));
}

// Every update of the SwiftUI layout asks the header for one more frame: a header standing
// still behind another key window still redraws once when the layout around it changes.
using WelcomeHeader = TestSupport::VirtualTimeTest;
TEST_F(WelcomeHeader, EachLayoutUpdateDrawsTheHeaderOnceMore) {
    struct Around {
        std::shared_ptr<Observation::Observed<int>> tick;
        // Reading tick ties this body to it, so setting tick later invalidates the layout.
        SwiftUI::AnyView body() const {
            (void)tick->get();
            return SwiftUI::AnyView(Vantrel_Zellow::ContentViewShader());
        }
    };
    auto tick = std::make_shared<Observation::Observed<int>>(0);
    auto hosting = SwiftUI::NSHostingView::make(SwiftUI::AnyView(Around{tick}));
    auto window = AppKit::NSWindow::make({0, 0, 300, 300});
    window->setContentView(hosting);
    hosting->setFrame({0, 0, 300, 300});
    window->makeKeyAndOrderFront();
    drain();
    auto* node = hosting->graph().renderTree().find([](const RenderNode& n) { return n.kind == RenderNode::Kind::hostedView; });
    ASSERT_TRUE(node && node->hostedView);
    auto controller = std::dynamic_pointer_cast<TessikShaders::MetalShaderViewController>(node->hostedView->viewController());
    ASSERT_TRUE(controller && controller->metalKitView());
    auto view = controller->metalKitView();
    // Another window becomes key, which pauses the header's view, as the next line asserts.
    AppKit::NSWindow::make({400, 0, 50, 50})->makeKeyAndOrderFront();
    ASSERT_TRUE(view->isPaused());
    loop().advance(1.0);
    // The baseline is taken after one second. A further second must add no frames while paused.
    const auto frames = view->framesDrawn();
    loop().advance(1.0);
    EXPECT_EQ(view->framesDrawn(), frames) << "paused";
    // Changing tick forces one layout update, which must draw exactly one more frame.
    tick->set(1);
    drain();
    EXPECT_EQ(view->framesDrawn(), frames + 1) << "the update asked for one frame";
    // Closing the window and resetting the shared application keeps this window and the extra key
    // window out of later tests.
    window->close();
    AppKit::NSApplication::shared().resetForTesting();
}

}  // namespace
