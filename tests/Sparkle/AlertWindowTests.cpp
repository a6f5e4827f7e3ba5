/*
 * Sparkle::SPUStandardUserDriver shows an alert window for a found update, for no update and for
 * an updater error, and this file tests those windows. A fixture built on UpdaterTest clears the
 * shared workspace's record of opened links before each test. It can also build an application
 * bundle with a drawn icon and install it as the main bundle for a scope. Each test shows an
 * outcome through the driver and fetches the window with alertWindow(). It then reads the window's
 * texts and buttons, or draws its content view into a CGContext and inspects the recorded text
 * operations and the lines TextLayout lays out in their boxes. The last test draws every outcome
 * in the dark appearance and writes them side by side into one PNG.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>

#include "AppKit/NSAppearance.hpp"
#include "AppKit/NSWindow.hpp"
#include "AppKit/NSWorkspace.hpp"
#include "CoreGraphics/CGContext.hpp"
#include "CoreGraphics/TextLayout.hpp"
#include "Sparkle/SPUStandardUserDriver.hpp"
#include "Sparkle/SUErrors.hpp"
#include "Sparkle/SUStandardVersionComparator.hpp"
#include "Foundation/FeedText.hpp"
#include "Foundation/QuotedText.hpp"
#include "SparkleTestSupport.hpp"
#include "TestSupport/LongText.hpp"

namespace {

using namespace SparkleTest;
using Sparkle::SPUStandardUserDriver;
using Sparkle::UpdateAlertWindow;

class AlertWindow : public UpdaterTest {
protected:
    void SetUp() override {
        UpdaterTest::SetUp();
        // The shared workspace keeps the links it was asked to open across tests; clearing them
        // keeps counts such as "one link opened" to this test's own.
        AppKit::NSWorkspace::shared().clearOpenedURLs();
    }
    // One version above the 1.2 host bundle the tests use, with a web link for its notes; tests
    // copy it and change a field.
    static Sparkle::SUAppcastItem newer() {
        Sparkle::SUAppcastItem item;
        item.displayVersionString = "1.3";
        item.releaseNotesURL = Foundation::URL::fromString("https://example.com/notes/1.3.html");
        return item;
    }
    // An application with an icon, which the alerts show beside their texts.
    std::shared_ptr<Foundation::Bundle> iconicApp() {
        // The bundle lives under the test's own path, and the icon name in Info.plist matches the
        // PNG drawn below: a 64 by 64 square filled with one colour.
        const std::string app = path("Iconic.app");
        std::filesystem::create_directories(app + "/Contents/Resources/Assets");
        std::ofstream(app + "/Contents/Info.plist")
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIconName</key><string>AppIcon</string></dict></plist>";
        CoreGraphics::CGContext icon({64, 64});
        icon.setFillColor(CoreGraphics::CGColor::hex(0x5b3a9e));
        icon.fill(CoreGraphics::CGRect{0, 0, 64, 64});
        EXPECT_TRUE(icon.makeImage()->writePNG(app + "/Contents/Resources/Assets/AppIcon.png"));
        return Foundation::Bundle::withPath(app);
    }
    // Holds a bundle as the main one while it lives and sets main back to null when destroyed, so
    // one case's icon does not reach the next; given null, it leaves no main bundle at all.
    struct MainBundle {
        explicit MainBundle(std::shared_ptr<Foundation::Bundle> b) { Foundation::Bundle::setMain(std::move(b)); }
        ~MainBundle() { Foundation::Bundle::setMain(nullptr); }
    };
    // Titles in the order the window holds its buttons, so comparisons check order as well as
    // names.
    static std::vector<std::string> titles(const UpdateAlertWindow& w) {
        std::vector<std::string> t;
        for (auto& b : w.buttons()) t.push_back(b->title());
        return t;
    }
};

// Each outcome in a window of its own that takes key status; a new one replaces the last; OK
// closes it and Release Notes opens the notes in the browser.
TEST_F(AlertWindow, EachOutcomeShowsInAKeyWindowWithItsButtons) {
    // The host's version 1.2 is the one the texts quote as what the user has.
    SPUStandardUserDriver driver(hostBundle("1.2"));
    driver.showUpdateFound(newer());
    auto found = driver.alertWindow();
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isKeyWindow());
    EXPECT_EQ(found->title(), "Software Update");
    EXPECT_EQ(found->messageText(), "A new version of Vantrel Zellow is available!");
    EXPECT_NE(found->informativeText().find("Vantrel Zellow 1.3 is now available"), std::string::npos);
    EXPECT_NE(found->informativeText().find("you have 1.2"), std::string::npos);
    EXPECT_EQ(titles(*found), (std::vector<std::string>{"OK", "Release Notes"}));
    // The second button is Release Notes, as the titles just checked show; the opened link is
    // looked for only after the main run loop has run until idle.
    found->buttons()[1]->performClick();
    Dispatch::RunLoop::main().runUntilIdle();
    ASSERT_EQ(AppKit::NSWorkspace::shared().openedURLs().size(), 1u);
    EXPECT_EQ(AppKit::NSWorkspace::shared().openedURLs()[0].absoluteString(), "https://example.com/notes/1.3.html");
    EXPECT_TRUE(found->isVisible()) << "the notes open beside the window";

    // A not-found outcome for the host's own version; `found` still holds the earlier window, so
    // its visibility can be checked after it is replaced.
    Sparkle::SUAppcastItem same;
    same.displayVersionString = "1.2";
    driver.showUpdateNotFound(same);
    EXPECT_FALSE(found->isVisible()) << "replaced";
    auto upToDate = driver.alertWindow();
    ASSERT_TRUE(upToDate);
    EXPECT_EQ(upToDate->messageText(), "You\u2019re up to date!");
    EXPECT_EQ(upToDate->informativeText(), "Vantrel Zellow 1.2 is currently the newest version available.");
    EXPECT_EQ(titles(*upToDate), std::vector<std::string>{"OK"});
    // OK hides the window and the driver lets it go, so alertWindow() is null until the next
    // outcome.
    upToDate->buttons()[0]->performClick();
    EXPECT_FALSE(upToDate->isVisible());
    EXPECT_EQ(driver.alertWindow(), nullptr);

    // An error's own message becomes the informative text word for word.
    driver.showUpdaterError(Foundation::NSError(Sparkle::SUSparkleErrorDomain, Sparkle::SUDownloadError, "The update feed could not be loaded: refused."));
    auto error = driver.alertWindow();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->messageText(), "Update Error!");
    EXPECT_EQ(error->informativeText(), "The update feed could not be loaded: refused.");
    // Return and Escape close it, as the default button would.
    AppKit::NSApplication::shared().sendEvent(AppKit::NSEvent::keyEvent(AppKit::EventType::keyDown, {}, {}, 0, error, "\x1b", "\x1b",
                                                                        false, AppKit::KeyCode::escape));
    EXPECT_FALSE(error->isVisible());
}

// The notes' link comes from the feed: only a web page gets the button (and the sentence that
// points to it); another scheme would start whatever the desktop runs for it.
TEST_F(AlertWindow, OnlyWebLinksOpenTheReleaseNotes) {
    // Letter case in the scheme does not matter ("HTTP" opens), but an https link without a host
    // does not open.
    struct Case {
        const char* link;
        bool opens;
    } cases[] = {
        {"https://example.com/notes/1.3.html", true},
        {"HTTP://example.com/notes/", true},
        {"x-hostile-scheme://run?cmd=touch%20/tmp/owned", false},
        {"vantrelzellow://openAndUpdate", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"https:no-host", false},
    };
    SPUStandardUserDriver driver(hostBundle("1.2"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        Sparkle::SUAppcastItem item = newer();
        item.releaseNotesURL = Foundation::URL::fromString(c.link);
        // Every link must parse, so a missing button comes from the window refusing the link and
        // not from a link that failed to parse.
        ASSERT_TRUE(item.releaseNotesURL);
        driver.showUpdateFound(item);
        auto w = driver.alertWindow();
        ASSERT_TRUE(w);
        const std::vector<std::string> buttons = c.opens ? std::vector<std::string>{"OK", "Release Notes"} : std::vector<std::string>{"OK"};
        EXPECT_EQ(titles(*w), buttons);
        EXPECT_EQ(w->informativeText().find("release notes") != std::string::npos, c.opens) << w->informativeText();
        // Cleared before each case so the count below covers only this case's call.
        AppKit::NSWorkspace::shared().clearOpenedURLs();
        // Called even where no button is shown, so the window itself must refuse the link, not
        // just hide the way to it.
        w->showReleaseNotes();  // as the action would, button or not
        Dispatch::RunLoop::main().runUntilIdle();
        EXPECT_EQ(AppKit::NSWorkspace::shared().openedURLs().size(), c.opens ? 1u : 0u);
        // A window made straight from the link keeps the link only when it would open it.
        EXPECT_EQ(UpdateAlertWindow::make("m", "i", item.releaseNotesURL)->releaseNotesURL().has_value(), c.opens);
    }
}

// The notes' link comes from the feed, which may send kilobytes of it: where no browser takes
// it, the line that says so quotes it cut short.
TEST_F(AlertWindow, ReleaseNotesNoBrowserTakesAreNamedShort) {
    // More than two kilobytes; the message below quotes only its first 40 bytes, followed by
    // "...".
    const std::string link = "https://example.com/notes/" + std::string(2000, 'n') + ".html";
    Sparkle::SUAppcastItem item = newer();
    item.releaseNotesURL = Foundation::URL::fromString(link);
    ASSERT_TRUE(item.releaseNotesURL);
    SPUStandardUserDriver driver(hostBundle("1.2"));
    driver.showUpdateFound(item);
    ASSERT_TRUE(driver.alertWindow());
    // PATH is set to an empty folder so no program can be found by name, and starting a browser
    // fails.
    const std::string bare = path("bare");
    std::filesystem::create_directories(bare);
    // getenv gives null when PATH is unset; an empty PATH is then put back.
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", bare.c_str(), 1);
    // This lets the workspace try to start a program for the link; it is switched off again right
    // after the call.
    AppKit::NSWorkspace::shared().setOpensLinksExternally(true);
    testing::internal::CaptureStderr();
    driver.alertWindow()->showReleaseNotes();
    const std::string said = testing::internal::GetCapturedStderr();
    AppKit::NSWorkspace::shared().setOpensLinksExternally(false);
    ::setenv("PATH", saved.c_str(), 1);
    // The line starts with the running program's short name (the GNU
    // program_invocation_short_name) and quotes the link cut to 40 bytes.
    EXPECT_EQ(said, std::string(program_invocation_short_name) + ": cannot open \"" + link.substr(0, 40) +
                        "...\": no browser could be started (xdg-open is not installed)\n");
}

// The version the feed offers is shown short, as all text from elsewhere is: a feed may send a
// version of a kilobyte that the weights read. The explanation is then as short as ever, and
// each of its lines lies inside its box.
TEST_F(AlertWindow, TheFoundVersionIsShownShort) {
    // Repeats "1." until one more byte would reach the feed bound, then ends in "2", so the
    // comparator still reads it.
    std::string dotted;  // "1.1.1...2", as long as a feed's text may be
    while (dotted.size() + 1 < Foundation::FeedText::longest) dotted += "1.";
    dotted += "2";
    // Exactly 40 bytes, the longest version shown whole; the third case cuts at the same 40 bytes
    // and adds an ellipsis.
    const std::string fortyBytes = dotted.substr(0, 39) + "2";
    struct Case {
        std::string version, shown;
    } cases[] = {
        {"1.3", "1.3"},
        {fortyBytes, fortyBytes},
        {dotted, dotted.substr(0, 40) + "\u2026"},
    };
    SPUStandardUserDriver driver(hostBundle("1.2"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.size());
        // Every case is readable, so any shortening comes from display and not from a version that
        // cannot be read.
        ASSERT_TRUE(Sparkle::SUStandardVersionComparator::canRead(c.version));
        Sparkle::SUAppcastItem found = newer();
        found.displayVersionString = c.version;
        driver.showUpdateFound(found);
        auto w = driver.alertWindow();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->informativeText(),
                  "Vantrel Zellow " + c.shown + " is now available \u2014 you have 1.2. Its release notes tell what is new.");
        // The context takes the view's size; drawing under CurrentScope records each text as an
        // Op::Text in its display list, which the loop below reads back.
        CoreGraphics::CGContext ctx(w->contentView()->bounds().size);
        {
            CoreGraphics::CGContext::CurrentScope scope(&ctx);
            w->contentView()->displayInCurrentContext();
        }
        // Each laid-out line must start inside its box and end neither right of nor below it; 1e-6
        // allows for rounding at the edge.
        for (const auto* drawn : ctx.displayList().all<CoreGraphics::Op::Text>())
            for (const auto& l : CoreGraphics::TextLayout::drawnLines(drawn->text, drawn->box)) {
                EXPECT_GE(l.bounds.minX(), drawn->box.minX()) << l.text;
                EXPECT_LE(l.bounds.maxX(), drawn->box.maxX() + 1e-6) << l.text;
                EXPECT_LE(l.bounds.maxY(), drawn->box.maxY() + 1e-6) << l.text;
            }
    }
}

// A version from the feed wider than its line breaks inside, and shows only the characters it
// holds: each line of the alert's texts is as wide as its own text, with nothing added (no
// hyphen), whether the version is found or cannot be read.
TEST_F(AlertWindow, AVersionBrokenAcrossLinesShowsOnlyItsCharacters) {
    SPUStandardUserDriver driver(hostBundle("1.2"));
    // A thousand W's give the layout no space to break at, so any break must fall inside the
    // version.
    const std::string letters(1000, 'W');
    const struct {
        std::string what;
        std::function<void()> show;
    } cases[] = {
        {"a version found", [&] {
             Sparkle::SUAppcastItem found = newer();
             found.displayVersionString = letters;
             driver.showUpdateFound(found);
         }},
        {"a version that cannot be read", [&] {
             // The message quotes the version through shortenedText, in curly quotes, so it
             // reaches the window already shortened.
             driver.showUpdaterError(Foundation::NSError(Sparkle::SUSparkleErrorDomain, Sparkle::SUAppcastError,
                                                         "The update feed\u2019s version \u201c" + Foundation::shortenedText(letters) +
                                                             "\u201d cannot be read."));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.show();
        auto w = driver.alertWindow();
        ASSERT_TRUE(w);
        CoreGraphics::CGContext ctx(w->contentView()->bounds().size);
        {
            CoreGraphics::CGContext::CurrentScope scope(&ctx);
            w->contentView()->displayInCurrentContext();
        }
        int broken = 0;
        for (const auto* drawn : ctx.displayList().all<CoreGraphics::Op::Text>()) {
            const auto lines = CoreGraphics::TextLayout::drawnLines(drawn->text, drawn->box);
            for (const auto& l : lines) {
                // A line's width leaves out the spaces a break leaves at its end.
                std::string text = l.text;
                while (!text.empty() && text.back() == ' ') text.pop_back();
                // The line's text measured alone in the run's font; a hyphen or other glyph added
                // at a break would make the drawn line wider by more than half a point.
                const auto alone = CoreGraphics::TextLayout::size(CoreGraphics::AttributedText(text, drawn->text.runs[0].font)).width;
                EXPECT_NEAR(l.bounds.width(), alone, 0.5) << "[" << l.text << "]";
                // A line other than the last that does not end in a space was broken inside a
                // word, which here means inside the version.
                broken += &l != &lines.back() && l.text.back() != ' ';
            }
        }
        EXPECT_GT(broken, 0) << "no line breaks inside the version";
    }
}

// A refused redirect as the check tells it: the server's address cut short.
const std::string refused = "The update feed could not be loaded: the redirect from "
                            "https://updates.example.com/vantrel_zellow/vantrelzellow.xml to "
                            "\"http://x.invalid/a/a/a/a/a/a/a/a/a/a/a/a...\" is not followed";

// Every line of a failure's explanation lies inside the window, however long the address it
// names: one that fits the line is drawn whole on one line, a longer one breaks after a '/'
// of its path, and a part or word wider than the line anywhere, with nothing added to it (no
// hyphen). Nothing is lost, and every line lies above the buttons.
TEST_F(AlertWindow, EveryLineOfTheExplanationIsDrawnInsideTheWindow) {
    // Ends in a space so the address in parentheses follows it as its own word.
    const std::string failed = "The update feed could not be loaded: Could not resolve host: updates.example.com ";
    std::string longPath = "https://updates.example.com/feeds";
    // Appends "/channel-N-of-vantrel-zellow" parts until the address has at least 200 bytes, then
    // cuts it to exactly 200, giving many slashes to break after.
    for (int channel = 0; longPath.size() < 200; ++channel) longPath += "/channel-" + std::to_string(channel) + "-of-vantrel-zellow";
    longPath.resize(200);
    // Host labels up to 188 bytes, then ".example.com" (12 bytes) makes 200, with no slash past
    // the scheme to break after; its case expects no slash breaks.
    std::string longHost = "https://updates";
    while (longHost.size() < 188) longHost += ".mirror-of-vantrel-zellow";
    longHost.resize(188);
    longHost += ".example.com";
    // A single path part wider than a line, which must break inside itself; its case does not
    // require breaks after slashes.
    const std::string longPart = TestSupport::lettersOnly(96);  // one part of a path
    struct Case {
        std::string explanation, address;
        bool breaksAtSlashes;  // when the address is wider than the line
    } cases[] = {
        {failed + "(https://updates.example.com/appcast.xml)", "(https://updates.example.com/appcast.xml)", true},
        {"The update feed could not be loaded: Failed to connect to 127.0.0.1 port 8443 after 0 ms: Couldn't connect to "
         "server (https://127.0.0.1:8443/feeds/appcast.xml)",
         "(https://127.0.0.1:8443/feeds/appcast.xml)", true},
        {failed + "(https://updates.example.com/vantrel_zellow/vantrelzellow.xml)",
         "(https://updates.example.com/vantrel_zellow/vantrelzellow.xml)", true},
        {failed + "(" + longPath + ")", "(" + longPath + ")", true},
        {failed + "(" + longHost + ")", "(" + longHost + ")", false},
        {"The update feed could not be loaded: " + std::string(200, 'W') + ".", "", false},
        {failed + "(https://updates.example.com/" + longPart + "/appcast.xml)", "(https://updates.example.com/" + longPart + "/appcast.xml)", false},
        {refused, "\"http://x.invalid/a/a/a/a/a/a/a/a/a/a/a/a...\"", true},
    };
    // Both builders must have reached 200 bytes, or the cases would not test what they claim.
    ASSERT_EQ(longPath.size(), 200u);
    ASSERT_EQ(longHost.size(), 200u);
    // With the application's icon beside the texts, as in the application, and without.
    const auto app = iconicApp();
    SPUStandardUserDriver driver(hostBundle("1.2"));
    for (const bool withIcon : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.explanation + (withIcon ? " (with the icon)" : " (no icon)"));
            // A new holder for each case; with null there is no main bundle, which the icon check
            // below confirms.
            MainBundle main(withIcon ? app : nullptr);
            ASSERT_EQ(AppKit::NSApplication::shared().applicationIconImage() != nullptr, withIcon);
            driver.showUpdaterError(Foundation::NSError(Sparkle::SUSparkleErrorDomain, Sparkle::SUDownloadError, c.explanation));
            auto w = driver.alertWindow();
            ASSERT_TRUE(w);
            auto view = w->contentView();
            CoreGraphics::CGContext ctx(view->bounds().size);
            {
                CoreGraphics::CGContext::CurrentScope scope(&ctx);
                view->displayInCurrentContext();
            }
            // The explanation is found as the text whose string equals the error's message.
            const CoreGraphics::Op::Text* explanation = nullptr;
            for (const auto* drawn : ctx.displayList().all<CoreGraphics::Op::Text>()) {
                if (drawn->text.string() == c.explanation) explanation = drawn;
                // Each text's box must fit in the view's width, whatever its lines do.
                EXPECT_LE(drawn->box.maxX(), view->bounds().width());
                for (const auto& l : CoreGraphics::TextLayout::drawnLines(drawn->text, drawn->box)) {
                    EXPECT_GE(l.bounds.minX(), drawn->box.minX()) << l.text;
                    EXPECT_LE(l.bounds.maxX(), drawn->box.maxX() + 1e-6) << l.text;
                }
            }
            ASSERT_TRUE(explanation);
            const auto lines = CoreGraphics::TextLayout::drawnLines(explanation->text, explanation->box);
            std::string joined, shown;
            for (const auto& l : lines) {
                joined += l.text;
                shown += "[" + l.text + "]";
            }
            // Joined, the lines give back the message exactly: nothing is lost or added at a
            // break.
            EXPECT_EQ(joined, c.explanation);
            // The last line's bottom lies above the top of every button.
            for (auto& b : w->buttons()) EXPECT_LE(lines.back().bounds.maxY(), b->frame().minY()) << b->title();
            if (c.address.empty()) continue;
            // Where the address is cut, if it is.
            const std::size_t at = c.explanation.find(c.address);
            std::vector<std::size_t> cuts;
            std::size_t end = 0;
            const auto alone = [&](const std::string& text) {
                return CoreGraphics::TextLayout::size(CoreGraphics::AttributedText(text, explanation->text.runs[0].font));
            };
            // `end` counts bytes up to each line's end; a line ending strictly inside the address
            // cuts it `end - at` bytes in. For example, with the address at byte 80, a line ending
            // at byte 100 cuts after its 20th byte.
            for (const auto& l : lines) {
                end += l.text.size();
                if (end > at && end < at + c.address.size()) {
                    cuts.push_back(end - at);
                    EXPECT_NEAR(l.bounds.width(), alone(l.text).width, 0.5) << "[" << l.text << "] in " << shown;
                }
            }
            // An address that fits the box with a point to spare must stay whole; a wider one,
            // where its case says so, may be cut only right after a '/'.
            if (alone(c.address).width <= explanation->box.width() - 1) {
                EXPECT_TRUE(cuts.empty()) << shown;
            } else if (c.breaksAtSlashes) {
                for (std::size_t cut : cuts) EXPECT_EQ(c.address[cut - 1], '/') << shown;
            }
        }
    }
}

// The outcomes as the user sees them, in the application's dark appearance, beside its icon.
TEST_F(AlertWindow, PictureSheet) {
    // Set on the shared application, so every window drawn below uses the dark appearance.
    AppKit::NSApplication::shared().setAppearance(AppKit::NSAppearance::named(AppKit::NSAppearance::darkAqua));
    MainBundle main(iconicApp());
    SPUStandardUserDriver driver(hostBundle("1.2"));
    std::vector<std::shared_ptr<CoreGraphics::CGImage>> pictures;
    Sparkle::SUAppcastItem same;
    same.displayVersionString = "1.2";
    auto picture = [&] {
        // Set before each snapshot, so pictures have twice as many pixels as points; the sheet
        // divides by the same scale.
        driver.alertWindow()->setBackingScaleFactor(2);
        pictures.push_back(driver.alertWindow()->snapshot());
    };
    driver.showUpdateFound(newer());
    picture();
    driver.showUpdateNotFound(same);
    picture();
    driver.showUpdaterError(Foundation::NSError(Sparkle::SUSparkleErrorDomain, Sparkle::SUAppcastParseError,
                                                "The update feed is not a well-formed document (mismatched tag at line 3, column 14)."));
    picture();
    driver.showUpdaterError(Foundation::NSError(Sparkle::SUSparkleErrorDomain, Sparkle::SUDownloadError,
                                                "The update feed could not be loaded: Could not resolve host: updates.example.com "
                                                "(https://updates.example.com/appcast.xml)"));
    picture();
    driver.showUpdaterError(Foundation::NSError(Sparkle::SUSparkleErrorDomain, Sparkle::SUDownloadError,
                                                "The update feed could not be loaded: Could not resolve host: updates.example.com "
                                                "(https://updates.example.com/vantrel_zellow/vantrelzellow.xml)"));
    picture();
    driver.showUpdaterError(Foundation::NSError(Sparkle::SUSparkleErrorDomain, Sparkle::SUDownloadError, refused));
    picture();
    const std::string longPart = TestSupport::lettersOnly(96);
    driver.showUpdaterError(Foundation::NSError(Sparkle::SUSparkleErrorDomain, Sparkle::SUDownloadError,
                                                "The update feed could not be loaded: Could not resolve host: updates.example.com "
                                                "(https://updates.example.com/" + longPart + "/appcast.xml)"));
    picture();
    // What a feed's version of a kilobyte or more comes to, and a redirect to an address of a
    // megabyte.
    std::string dotted;
    while (dotted.size() < 1000) dotted += "1.";
    Sparkle::SUAppcastItem long_ = newer();
    // 1000 bytes of "1." plus "2": a 1001-byte version.
    long_.displayVersionString = dotted + "2";
    driver.showUpdateFound(long_);
    picture();
    // A version of letters, wider than the line, broken inside with nothing added.
    long_.displayVersionString = std::string(1000, 'W');
    driver.showUpdateFound(long_);
    picture();
    driver.showUpdaterError(Foundation::NSError(Sparkle::SUSparkleErrorDomain, Sparkle::SUAppcastError,
                                                "The update feed\u2019s version \u201c" + dotted.substr(0, 40) + "\u2026\u201d cannot be read."));
    picture();
    driver.showUpdaterError(Foundation::NSError(Sparkle::SUSparkleErrorDomain, Sparkle::SUDownloadError,
                                                "The update feed could not be loaded: The server\u2019s answer is too large: a header in it is "
                                                "longer than the 102400 bytes the network library takes "
                                                "(https://updates.example.com/vantrel_zellow/vantrelzellow.xml)"));
    picture();

    // Pictures stand side by side with 16-point gaps: width is gap plus each picture's width in
    // points plus a gap. Two pictures 800 and 600 pixels wide give 16 + 416 + 316 = 748 points.
    const double scale = 2, gap = 16;
    double width = gap, height = 0;
    for (auto& p : pictures) {
        ASSERT_GT(p->width(), 0);
        width += p->width() / scale + gap;
        height = std::max(height, p->height() / scale);
    }
    CoreGraphics::CGContext sheet({width, height + 2 * gap}, true, scale);
    sheet.setFillColor(CoreGraphics::CGColor::hex(0x0d0e10));
    sheet.fill(CoreGraphics::CGRect{0, 0, width, height + 2 * gap});
    double x = gap;
    for (auto& p : pictures) {
        const CoreGraphics::CGSize size{p->width() / scale, p->height() / scale};
        sheet.draw(CoreGraphics::ImageAsset::fromBitmap("", p, scale), {x, gap, size.width, size.height});
        x += size.width + gap;
    }
    // Written under the build folder, whose snapshots folder is created first.
    const std::string path = std::string(VZ_BINARY_DIR) + "/snapshots/sparkle-alerts.png";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string error;
    // On failure writePNG fills `error`, which the assertion reports.
    ASSERT_TRUE(sheet.makeImage()->writePNG(path, &error)) << error;
}

}  // namespace
