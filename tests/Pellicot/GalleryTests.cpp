/*
 * Renders every control in the kit into one picture and checks that picture. The fixture builds
 * three sections, dials, buttons and headers, each as a captioned stack. The single test places
 * them in a padded frame of fixed size over the kit background and updates a view graph. It then
 * checks that expected images and texts are in the render tree, takes a snapshot at twice the
 * point size and writes it as a PNG under the build directory. Pressed states come from a separate
 * graph held pressed, so the gallery graph itself never receives a press.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CoreGraphics/ImageAsset.hpp"
#include "Pellicot/ChaosButton.hpp"
#include "Pellicot/ChaosDial.hpp"
#include "Pellicot/ChaosToggleButton.hpp"
#include "Pellicot/ChaosToggleButtonNarrow.hpp"
#include "Pellicot/CustomFontModifier.hpp"
#include "Pellicot/DefaultLabelFormatter.hpp"
#include "Pellicot/ImageButton.hpp"
#include "Pellicot/KitColor.hpp"
#include "Pellicot/KitImage.hpp"
#include "Pellicot/LeftRightArrowButton.hpp"
#include "Pellicot/MediumDial.hpp"
#include "Pellicot/ModeToggleButton.hpp"
#include "Pellicot/ModernButtonStyle.hpp"
#include "Pellicot/ParameterHoldButton.hpp"
#include "Pellicot/PluginHeaderView.hpp"
#include "Pellicot/SettingsButtonStyle.hpp"
#include "Pellicot/TinyDial.hpp"
#include "Pellicot/ToggleButton.hpp"
#include "Pellicot/UpdateButtonStyle.hpp"
#include "KitTestSupport.hpp"
#include "SwiftUI/SwiftUI.hpp"
#include "TestSupport/MainLoop.hpp"

namespace {

using namespace Pellicot;
using namespace KitTest;
using namespace SwiftUI;

// Pixels per point for every snapshot, so the 680-point gallery comes out 1360 pixels wide, which
// the test checks.
constexpr CGFloat scale = 2;

// The kit's controls side by side: every dial at its lower bound, middle and upper bound,
// every button in each of its states, the header with and without an update notice.
class KitGallery : public TestSupport::VirtualTimeTest {
protected:
    // A control held pressed, drawn in a graph of its own (one press at a time per graph).
    AnyView pressed(AnyView control, CGSize size) {
        // The graph is local, so its press ends with this call and only the captured bitmap
        // survives into the gallery.
        ViewGraph g(std::move(control), size);
        g.update();
        // The press lands at (2, 2), just inside the control's top-left corner, and queued work is
        // drained so the snapshot shows the settled pressed state.
        g.mouseDown({2, 2});
        drain();
        auto picture = g.snapshot(scale);
        // The release is drained as well, so work it queues runs now rather than during a later
        // capture.
        g.mouseUp({2, 2});
        drain();
        // The bitmap becomes an image asset at the same scale, so it takes the control's size in
        // points, not its size in pixels.
        return AnyView(Image(CoreGraphics::ImageAsset::fromBitmap("pressed", picture, scale)));
    }

    static AnyView caption(const std::string& text) {
        // Small grey light-face caption placed above each section of the gallery.
        return pelliFont(Text(text), PelliFont::dosisLight, 12).foregroundColor(Color(0.62, 0.65, 0.7));
    }

    // Moves a parameter to a normalised position, where 0 is its lower bound and 1 its upper.
    // denormalise maps this into the parameter's own range, so 0.5 on the 50 to 75 swing range
    // gives 62.5. The same pointer is returned so the call can sit inside a control's constructor.
    static std::shared_ptr<AudioParameter> at(std::shared_ptr<AudioParameter> p, float position) {
        p->setValue(p->denormalise(position), ParameterEditor::parameterObserver, ParameterEditorState::change);
        return p;
    }

    AnyView dials() {
        // One set of label options is shared by the chaos and medium dials; the tiny dial gets its
        // own smaller one.
        const LabelDisplayOptions options(Color(0.93, 0.94, 0.96), 14, 16, 16, true, true, 60);
        // Every dial gets an 80 by 150 cell, so the three positions of each row line up in
        // columns.
        auto cell = [](AnyView dial) { return dial.frame(80, 150); };
        // Given a factory from position to dial, builds three cells at 0, 0.5 and 1 and lays them
        // out with no spacing.
        auto row = [&](auto make) {
            ViewList cells;
            for (float position : {0.0f, 0.5f, 1.0f}) cells.push_back(cell(make(position)));
            return AnyView(HStack(VerticalAlignment::center, 0, cells));
        };
        auto chaos = row([&](float x) {
            return AnyView(ChaosDial(at(parameter(Unit::percent, 0, 100, 0, ValueIncrement::linear(), std::nullopt, "Chaos"), x),
                                     ModernDialColor::grey, options));
        });
        // Builds one row of medium dials for a colour, name, unit and range.
        auto medium = [&](SmallDialColor color, std::string name, Unit unit, float lo, float hi) {
            return row([=, &options](float x) {
                // The parameter starts at its lower bound and is then moved to the cell's
                // position.
                auto p = at(parameter(unit, lo, hi, lo, ValueIncrement::linear(), std::nullopt, name), x);
                // Only the indexed parameter gets a DefaultLabelFormatter; the other medium dials
                // pass null.
                return AnyView(MediumDial(p, color, options,
                                          unit == Unit::indexed ? std::make_shared<DefaultLabelFormatter>(*p, 0) : nullptr));
            });
        };
        auto tiny = row([&](float x) {
            return AnyView(TinyDial(at(parameter(Unit::milliseconds, 0, 50, 0, ValueIncrement::linear(), std::nullopt, "Step 1"), x),
                                    LabelDisplayOptions(Color(0.85, 0.87, 0.9), 10, 12, 12, false, false, 30)));
        });
        // Rows are paired two per line: chaos beside the blue dial, yellow beside red, purple
        // beside the tiny dial.
        return AnyView(VStack(HorizontalAlignment::leading, 4,
                              {caption("DIALS: LOWER BOUND, MIDDLE, UPPER BOUND"),
                               HStack(VerticalAlignment::center, 12, {chaos, medium(SmallDialColor::blue, "Delay", Unit::milliseconds, 0, 50)}),
                               HStack(VerticalAlignment::center, 12,
                                      {medium(SmallDialColor::yellow, "1/8 Swing", Unit::percent, 50, 75),
                                       medium(SmallDialColor::red, "Random", Unit::milliseconds, 0, 50)}),
                               HStack(VerticalAlignment::center, 12,
                                      {medium(SmallDialColor::purple, "Seed", Unit::indexed, 0, 999), tiny})}));
    }

    // Off, on, off pressed, on pressed.
    AnyView fourStates(const std::function<AnyView(float value)>& make, CGSize size, float off = 0, float on = 1) {
        // make is called once per cell, so each of the four views gets a fresh parameter and
        // shares no state with the others. size is the graph size used for the two pressed
        // snapshots.
        return AnyView(HStack(VerticalAlignment::center, 6,
                              {make(off), make(on), pressed(make(off), size), pressed(make(on), size)}));
    }

    AnyView buttons() {
        // Indexed parameter from 0 to 2 with three titled values, used by the chaos and mode
        // toggles.
        auto modeParam = [](float v) {
            return parameter(Unit::indexed, 0, 2, v, ValueIncrement::linear(), std::vector<std::string>{"Soft", "Hard", "Wild"}, "Mode");
        };
        // Boolean parameter from 0 to 1, used by the narrow toggle, the arrow button and the hold
        // button.
        auto flag = [](float v) { return parameter(Unit::boolean, 0, 1, v, ValueIncrement::linear(), std::nullopt, "Chaos"); };
        const Color lit(1, 0.79, 0.24);
        auto chaosToggles = fourStates([&](float v) { return AnyView(ChaosToggleButton(modeParam(v), 1, ChaosButtonColor::yellow)); },
                                       {48, 56}, 0, 1);
        auto narrow = fourStates([&](float v) { return AnyView(ChaosToggleButtonNarrow(flag(v), std::string("X"))); }, {24, 62});
        auto arrows = fourStates([&](float v) { return AnyView(LeftRightArrowButton(flag(v), 0)); }, {28, 34});
        // The chaos button has no parameter, so it is shown only released and pressed.
        auto chaosButton = AnyView(HStack(VerticalAlignment::center, 6,
                                          {AnyView(ChaosButton("GO", ChaosButtonColor::yellow)),
                                           pressed(ChaosButton("GO", ChaosButtonColor::yellow), {48, 56})}));
        // A factory rather than a value, so the released and pressed copies are separate views.
        auto imageButton = [&] {
            return AnyView(ImageButton(Image(KitImage::chaosButtonSmallYellowRight()), Image(KitImage::chaosButtonSmallYellowRightDown())));
        };
        // The hold button is shown at 0 and at 1, but not pressed.
        auto hold = [&](float v) {
            return AnyView(ParameterHoldButton(flag(v), KitImage::chaosButtonYellow(), KitImage::chaosButtonYellowDown()));
        };
        auto modern = fourStates([&](float v) { return AnyView(ModeToggleButton(modeParam(v), 1, lit, ToggleButtonStyle::modern, 12)); },
                                 {88, 27});
        auto retro = fourStates([&](float v) { return AnyView(ModeToggleButton(modeParam(v), 1, lit, ToggleButtonStyle::retro, 12)); },
                                {88, 27});
        auto toggles = fourStates([&](float v) { return AnyView(ToggleButton(flag(v), lit, std::nullopt, 12)); }, {88, 27});

        auto label = [](const std::string& s) { return rocketFont(Text(s), 12); };
        // Styles are drawn by calling makeBody with hand-made configurations of label and pressed
        // flag, so the pressed look needs no mouse.
        auto modernStyles = AnyView(HStack(VerticalAlignment::center, 6,
                                     {ModernButtonStyle(false, lit).makeBody({label("OFF"), false}),
                                      ModernButtonStyle(true, lit).makeBody({label("ON"), false}),
                                      ModernButtonStyle(false, lit).makeBody({label("OFF"), true}),
                                      ModernButtonStyle(true, lit).makeBody({label("ON"), true})}));
        auto styles = AnyView(HStack(VerticalAlignment::center, 12,
                                     {SettingsButtonStyle(PelliFont::rocket).makeBody({label("SETTINGS"), false}),
                                      SettingsButtonStyle(PelliFont::rocket).makeBody({label("SETTINGS"), true}),
                                      UpdateButtonStyle().makeBody({AnyView(Text(std::string("2.0 AVAILABLE"))), false}),
                                      UpdateButtonStyle().makeBody({AnyView(Text(std::string("2.0 AVAILABLE"))), true})}));

        return AnyView(VStack(HorizontalAlignment::leading, 8,
                              {caption("BUTTONS: OFF, ON, OFF PRESSED, ON PRESSED"),
                               HStack(VerticalAlignment::center, 22, {chaosToggles, narrow, arrows}),
                               HStack(VerticalAlignment::center, 22,
                                      {chaosButton, HStack(VerticalAlignment::center, 6, {imageButton(), pressed(imageButton(), {28, 34})}),
                                       HStack(VerticalAlignment::center, 6, {hold(0), hold(1)})}),
                               modern,
                               retro,
                               toggles,
                               caption("BUTTON STYLES: MODERN, SETTINGS, UPDATE"),
                               modernStyles,
                               styles}));
    }

    // A version as long as a feed may send one.
    static std::string longVersion() {
        // Appends two bytes per pass until at least 1024 bytes; 1024 is even, so the result is
        // exactly 512 copies of "1.".
        std::string version;
        while (version.size() < 1024) version += "1.";
        return version;
    }

    AnyView headers() {
        // The URL is parsed and dereferenced directly; the gallery relies on it parsing.
        auto url = *Foundation::URL::fromString("vantrelzellow://openAndUpdate");
        auto tabs = parameter(Unit::indexed, 0, 2, 1, ValueIncrement::linear(), std::vector<std::string>{"Main", "Steps", "Swing"}, "Tab");
        auto menu = [] { return rocketFont(Text(std::string("PRESETS")), 13).foregroundColor(Color(0.85, 0.86, 0.9)).padding(Edges::leading(), 12); };
        // Three headers: a dummy parameter with no update, titled tabs with a short update, and
        // titled tabs with a kilobyte-long version.
        return AnyView(VStack(HorizontalAlignment::leading, 8,
                              {caption("HEADER"),
                               AnyView(PluginHeaderView(url, "1.0.3", AudioParameter::dummyParam(), PelliFont::rocket, std::nullopt, menu))
                                   .frame(640, 46),
                               AnyView(PluginHeaderView(url, "1.0.3", tabs, PelliFont::rocket, UpdateAvailableDetails{"1.2.0"}, menu))
                                   .frame(640, 46),
                               AnyView(PluginHeaderView(url, "1.0.3", tabs, PelliFont::rocket, UpdateAvailableDetails{longVersion()}, menu))
                                   .frame(640, 46)}));
    }
};

TEST_F(KitGallery, RendersTheKitToAPicture) {
    // 680 points fit the 640-point header frames plus 20 points of padding on each side.
    const CGSize size{680, 1100};
    auto content = AnyView(VStack(HorizontalAlignment::leading, 18, {dials(), buttons(), headers()}))
                       .padding(20)
                       .frame(size.width, size.height, Alignment::topLeading())
                       .background(Color(KitColor::background()), Edges::all());
    // Draining first lets work queued while the sections were built, including the pressed
    // snapshots, run before the graph is made.
    drain();
    ViewGraph g(content, size);
    g.update();
    auto& tree = g.renderTree();
    // A sample of dial frames, the modern and retro bezels and the header logo must all be present
    // in the rendered tree.
    for (const char* name : {"knobs/chaos-dial-grey_01", "knobs/chaos-dial-grey_26", "knobs/chaos-dial-grey_51",
                             "knobs/dial-medium-blue-26", "knobs/dial-medium-yellow-51", "knobs/dial-medium-red-01",
                             "knobs/dial-medium-purple-26", "knobs/dial-small-grey-51", "modern-button-on", "retro-button",
                             "quorvane-logo"})
        EXPECT_NE(tree.findImage(name), nullptr) << name;
    // The second header announces an update, while the first has none and still shows its own
    // version.
    EXPECT_NE(tree.findText("1.2.0 AVAILABLE"), nullptr);
    EXPECT_NE(tree.findText("1.0.3"), nullptr);

    auto image = g.snapshot(scale);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), int(size.width * scale));
    // The blue medium dial at its upper bound; its centre is used as a probe point.
    auto* knob = tree.findImage("knobs/dial-medium-blue-51");
    ASSERT_NE(knob, nullptr);
    auto c = knob->frame.center();
    // Its centre, scaled to pixels, is compared with the pixel at (4, 4), which lies in the
    // 20-point padding and so shows only the background.
    EXPECT_NE(image->pixel(int(c.x * scale), int(c.y * scale)), image->pixel(4, 4)) << "the knob was drawn";

    // VZ_BINARY_DIR comes from the build, and create_directories does nothing if the folder
    // already exists.
    const std::string dir = std::string(VZ_BINARY_DIR) + "/snapshots";
    std::filesystem::create_directories(dir);
    std::string error;
    // On failure writePNG fills error, which is appended to the failure message.
    EXPECT_TRUE(image->writePNG(dir + "/pellicot-kit-gallery.png", &error)) << error;
}

}  // namespace
