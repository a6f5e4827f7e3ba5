/*
 * Checks the plugin header and three button styles through rendered view graphs. The fixture's
 * SetUp clears the shared workspace's record of opened URLs so each test sees only its own clicks.
 * Its helpers build an indexed tab parameter from 0 to 3 and render a header in a 640 by 46 graph.
 * Tests find text, image, colour and shape nodes in the render tree, compare their fonts, colour
 * asset names, frames and opacity, then click a text or image to check which URL opens or which
 * parameter write happens. Style tests call makeBody directly with a hand-made label and pressed
 * flag.
 */
#include <gtest/gtest.h>

#include "AppKit/NSWorkspace.hpp"
#include "Foundation/Locale.hpp"
#include "Pellicot/KitLinks.hpp"
#include "Pellicot/ModernButtonStyle.hpp"
#include "Pellicot/PluginHeaderView.hpp"
#include "Pellicot/SettingsButtonStyle.hpp"
#include "Pellicot/UpdateButtonStyle.hpp"
#include "KitTestSupport.hpp"
#include "SwiftUI/SwiftUI.hpp"
#include "TestSupport/MainLoop.hpp"

namespace {

using namespace Pellicot;
using namespace KitTest;
using namespace SwiftUI;

class KitHeader : public TestSupport::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        // The workspace is shared, so without this opened() would also hold URLs opened by earlier
        // tests.
        AppKit::NSWorkspace::shared().clearOpenedURLs();
    }
    static Foundation::URL updateURL() { return *Foundation::URL::fromString("vantrelzellow://openAndUpdate"); }
    // The range is 0 to 3 whatever the number of titles; value defaults to 0, the first tab.
    static std::shared_ptr<AudioParameter> tabs(std::optional<std::vector<std::string>> titles, float value = 0) {
        return parameter(Unit::indexed, 0, 3, value, ValueIncrement::linear(), std::move(titles), "Tab");
    }
    // update must run before renderTree or the size queries are used.
    static std::unique_ptr<ViewGraph> show(PluginHeaderView header, CGSize size = {640, 46}) {
        auto g = std::make_unique<ViewGraph>(AnyView(std::move(header)), size);
        g->update();
        return g;
    }
    static std::vector<Foundation::URL> opened() { return AppKit::NSWorkspace::shared().openedURLs(); }
};

TEST_F(KitHeader, VersionLogoAndMenuWithoutTabs) {
    int built = 0;
    // built counts how many times the menu closure runs.
    auto g = show(PluginHeaderView(updateURL(), "1.0.3", tabs(std::nullopt), PelliFont::rocket, std::nullopt, [&] {
        ++built;
        return AnyView(Text(std::string("Presets")));
    }));
    // Exactly one call after the first update: the menu is built once, not on each render.
    EXPECT_EQ(built, 1) << "the menu is built once, by the initialiser";
    auto* version = g->renderTree().findText("1.0.3");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->color.assetName(), "versionInfo");
    EXPECT_EQ(version->font, Font::custom("Rocket", 13));
    auto* menu = g->renderTree().findText("Presets");
    auto* logo = g->renderTree().findImage("quorvane-logo");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(logo, nullptr);
    // The logo starts at x = 8, the menu ends at 624, 16 points before the trailing edge, and the
    // version sits to the menu's left.
    EXPECT_EQ(logo->frame.minX(), 8) << "8 points in from the leading edge";
    EXPECT_NEAR(menu->frame.maxX(), 640 - 16, 1e-9) << "16 points in from the trailing edge";
    EXPECT_LT(version->frame.maxX(), menu->frame.minX());
    // With no titles no tab text appears, only the version and the menu.
    EXPECT_EQ(g->renderTree().texts(), (std::vector<std::string>{"1.0.3", "Presets"}));
    // Clicking the logo opens the kit's own site, not the update URL given to the header.
    ASSERT_TRUE(g->clickImage("quorvane-logo"));
    EXPECT_EQ(opened(), (std::vector<Foundation::URL>{KitLinks::quorvaneSite()}));
}

TEST_F(KitHeader, IsFortySixPointsHighWhateverItIsOffered) {
    // Offers taller, shorter and wider than the header: its height stays 46 while the background's
    // width follows the offer.
    for (CGSize size : {CGSize{640, 46}, CGSize{400, 300}, CGSize{900, 20}}) {
        auto g = show(PluginHeaderView(updateURL(), "1.0", tabs(std::vector<std::string>{"One", "Two"}), PelliFont::rocket,
                                       UpdateAvailableDetails{"2.0"}),
                      size);
        EXPECT_EQ(g->sizeThatFits(ProposedViewSize::of(size)).height, 46) << size.width << "x" << size.height;
        // The background is the colour node whose asset name is background.
        auto* background = g->renderTree().find([](const RenderNode& n) {
            return n.kind == RenderNode::Kind::color && n.color.assetName() == "background";
        });
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->frame.height(), 46);
        EXPECT_EQ(background->frame.width(), size.width);
    }
}

TEST_F(KitHeader, AnAnnouncedUpdateReplacesTheVersion) {
    // The font passed here is a Dosis face, but the notice is still drawn in the 13-point Rocket
    // face.
    auto g = show(PluginHeaderView(updateURL(), "1.0.3", tabs(std::nullopt), PelliFont::dosisLight, UpdateAvailableDetails{"1.2.0"}));
    EXPECT_EQ(g->renderTree().findText("1.0.3"), nullptr);
    auto* label = g->renderTree().findText("1.2.0 AVAILABLE");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font, Font::custom("Rocket", 13));
    EXPECT_EQ(label->color.assetName(), "background");
    auto* badge = g->renderTree().find([](const RenderNode& n) { return n.kind == RenderNode::Kind::shape; });
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->shape.fill->assetName(), "updateBackground");
    EXPECT_EQ(badge->shape.cornerSize, (CGSize{4, 4}));
    // The badge is the label plus 4 points on each side and 1 point above and below, so the
    // differences are 8 and 2.
    EXPECT_NEAR(badge->frame.width() - label->frame.width(), 8, 1e-9);
    EXPECT_NEAR(badge->frame.height() - label->frame.height(), 2, 1e-9);
    ASSERT_TRUE(g->clickText("1.2.0 AVAILABLE"));
    // Clicking the notice opens the update URL passed to the header.
    EXPECT_EQ(opened(), (std::vector<Foundation::URL>{updateURL()})) << "the update link, not the maker's site";
}

// A feed may announce a version a kilobyte long: the update button quotes its first 16 bytes,
// cut on a whole character, and stays in the header between the logo and the trailing edge.
TEST_F(KitHeader, ALongAnnouncedVersionIsQuotedShortInsideTheHeader) {
    // dotted is 512 copies of "1.", 1024 bytes; greek is 512 small betas of two bytes each.
    std::string dotted, greek, greekShown;
    while (dotted.size() < 1024) dotted += "1.";
    while (greek.size() < 1024) greek += "\u03B2";  // two bytes each: after a digit, the 16th byte is half of one
    // The notice is upper-cased, so the expected text uses capital beta, also two bytes.
    for (int i = 0; i < 20; ++i) greekShown += "\u0392";
    const struct {
        std::string version, shown;
    } cases[] = {
        {dotted, "1.1.1.1.1.1.1.1.\u2026 AVAILABLE"},
        {"9" + greek, "9" + greekShown.substr(0, 7 * 2) + "\u2026 AVAILABLE"},
    };
    for (const auto& c : cases) {
        auto g = show(PluginHeaderView(updateURL(), "1.0.3", tabs(std::nullopt), PelliFont::rocket, UpdateAvailableDetails{c.version}));
        const auto texts = g->renderTree().texts();
        // There are no tabs and the version is replaced, so the notice is the only text.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], c.shown);
        auto* label = g->renderTree().findText(texts[0]);
        auto* badge = g->renderTree().find([](const RenderNode& n) { return n.kind == RenderNode::Kind::shape; });
        auto* logo = g->renderTree().findImage("quorvane-logo");
        ASSERT_NE(label, nullptr);
        ASSERT_NE(badge, nullptr);
        ASSERT_NE(logo, nullptr);
        // The badge wraps its label, starts right of the logo and ends no later than 624, with a
        // small tolerance.
        EXPECT_TRUE(badge->frame.contains(label->frame));
        EXPECT_GT(badge->frame.minX(), logo->frame.maxX());
        EXPECT_LE(badge->frame.maxX(), 640 - 16 + 1e-9);
        // Beside the tabs the badge has a quarter of the header's width, where the quoted
        // version may wrap: it stays inside the header.
        EXPECT_NEAR(badge->frame.midY(), 23, 1e-9);
        EXPECT_LE(badge->frame.height(), 46);
    }
}

TEST_F(KitHeader, TabsShowTheSelectedValueAndSelectWithOneChange) {
    // Value 1 selects the second title.
    auto p = tabs(std::vector<std::string>{"Main", "Steps"}, 1);
    auto g = show(PluginHeaderView(updateURL(), "1.0", p, PelliFont::dosisMedium, std::nullopt));
    // Tab titles are shown upper-cased.
    auto* main = g->renderTree().findText("MAIN");
    auto* steps = g->renderTree().findText("STEPS");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(main->color.assetName(), "tabUnselected");
    EXPECT_EQ(steps->color.assetName(), "tabSelected");
    EXPECT_EQ(main->font, Font::custom("Dosis-Medium", 16));
    // Adjacent tabs are 24 points apart, and their span is centred on (8 + 624) / 2 = 316.
    EXPECT_NEAR(steps->frame.minX() - main->frame.maxX(), 24, 1e-9);
    EXPECT_NEAR((main->frame.minX() + steps->frame.maxX()) / 2, (8 + 640 - 16) / 2.0, 1e-9) << "centred inside the padding";
    ASSERT_TRUE(g->clickText("MAIN"));
    // One click makes exactly one write, a value event of 0, and the first tab then shows as
    // selected.
    EXPECT_EQ(writes(*p), (Writes{{0, Event::value}}));
    EXPECT_EQ(g->renderTree().findText("MAIN")->color.assetName(), "tabSelected");
}

TEST_F(KitHeader, AValueBetweenTabsSelectsNone) {
    // 0.5 lies between the first and second index and matches neither, so both tabs show as
    // unselected.
    auto g = show(PluginHeaderView(updateURL(), "1.0", tabs(std::vector<std::string>{"A", "B"}, 0.5f), PelliFont::rocket, std::nullopt));
    EXPECT_EQ(g->renderTree().findText("A")->color.assetName(), "tabUnselected");
    EXPECT_EQ(g->renderTree().findText("B")->color.assetName(), "tabUnselected");
}

TEST_F(KitHeader, TabTitlesAreUpperCasedInTheUsersLanguage) {
    // Under a Turkish locale a lower-case i upper-cases to a dotted capital I.
    Foundation::Locale::setCurrent(Foundation::Locale("tr_TR"));
    auto g = show(PluginHeaderView(updateURL(), "1.0", tabs(std::vector<std::string>{"izler", "izler"}), PelliFont::rocket,
                                   UpdateAvailableDetails{"1.1 beta i"}));
    // Reset right after rendering, since the texts are already made and later tests should run in
    // the default locale.
    Foundation::Locale::resetCurrent();
    // Tabs use the dotted capital while the notice keeps a plain I, and both identical titles are
    // shown.
    EXPECT_EQ(g->renderTree().texts(), (std::vector<std::string>{"İZLER", "İZLER", "1.1 BETA I AVAILABLE"}))
        << "tabs follow the locale, the update notice does not; a repeated title still shows";
}

// Styles are checked on bodies made from hand-made configurations.
std::unique_ptr<ViewGraph> styled(const ButtonStyle& style, bool pressed) {
    // 200 by 60 graph; the configuration is the label and the pressed flag.
    auto g = std::make_unique<ViewGraph>(style.makeBody({AnyView(Text(std::string("LABEL"))), pressed}), CGSize{200, 60});
    g->update();
    return g;
}

TEST(KitButtonStyles, ModernPicksItsBezelAndLabelColour) {
    struct Case {
        bool on, pressed;
        std::string image;
    };
    // Each pairing of on and pressed selects its own bezel image.
    for (const auto& c : std::vector<Case>{{false, false, "modern-button"},
                                           {true, false, "modern-button-on"},
                                           {false, true, "modern-button-down"},
                                           {true, true, "modern-button-on-down"}}) {
        auto g = styled(ModernButtonStyle(c.on, Color::green()), c.pressed);
        auto* image = g->renderTree().findImage(c.image);
        ASSERT_NE(image, nullptr) << c.image;
        // The bezel is drawn at 88 by 27 points.
        EXPECT_EQ(image->frame.size, (CGSize{88, 27})) << "aspect kept at a height of 27";
        auto* label = g->renderTree().findText("LABEL");
        if (c.on)
            EXPECT_EQ(label->color, Color::green());
        else
            EXPECT_EQ(label->color.assetName(), "buttonText") << "the colour is ignored when off";
        // The label is drawn 2 points below its layout position.
        EXPECT_EQ(label->frame.midY() - label->layoutFrame.midY(), 2);
        EXPECT_EQ(label->font, Font::body()) << "the style sets no font";
    }
}

TEST(KitButtonStyles, SettingsMovesOnlyTheDisplayFaceDown) {
    for (PelliFont font : {PelliFont::rocket, PelliFont::dosisLight, PelliFont::dosisMedium}) {
        auto g = styled(SettingsButtonStyle(font), false);
        EXPECT_NE(g->renderTree().findImage("settings-button"), nullptr);
        auto* label = g->renderTree().findText("LABEL");
        // Only the Rocket face is moved down by 2; the Dosis faces stay in place.
        EXPECT_EQ(label->frame.midY() - label->layoutFrame.midY(), font == PelliFont::rocket ? 2 : 0);
        EXPECT_EQ(label->color.assetName(), "buttonText");
    }
    EXPECT_NE(styled(SettingsButtonStyle(PelliFont::rocket), true)->renderTree().findImage("settings-button-down"), nullptr);
}

TEST(KitButtonStyles, UpdateBadgeDimsWhilePressed) {
    auto released = styled(UpdateButtonStyle(), false);
    auto pressed = styled(UpdateButtonStyle(), true);
    // Released the label is fully opaque; pressed, both the label and the badge drop to 0.8.
    EXPECT_EQ(released->renderTree().findText("LABEL")->opacity, 1.0);
    EXPECT_DOUBLE_EQ(pressed->renderTree().findText("LABEL")->opacity, 0.8);
    auto* badge = pressed->renderTree().find([](const RenderNode& n) { return n.kind == RenderNode::Kind::shape; });
    ASSERT_NE(badge, nullptr);
    EXPECT_DOUBLE_EQ(badge->opacity, 0.8);
    EXPECT_TRUE(badge->shape.continuousCorners);
}

}  // namespace
