/*
 * Builds one PobbleSettings form in a ViewGraph inside a 600 by 420 window and checks its layout
 * by reading frames from the render tree, found by accessibility identifier or by shown text. The
 * fixture's form holds two sections, a divider and a third section whose control, Probe, copies
 * the form's configuration out of the environment and counts how often it is evaluated. A test can
 * therefore change the label width through that configuration and watch whether sections rebuild.
 * Separate tests build their own graphs to check that section labels bypass the Text localizer and
 * that a section outside any form stops the process.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Foundation/StringsTable.hpp"
#include "Orrindle/Settings/PobbleSettings.hpp"
#include "Orrindle/Settings/PobbleSettingsConfig.hpp"
#include "Orrindle/Settings/PobbleSettingsDivider.hpp"
#include "Orrindle/Settings/PobbleSettingsSection.hpp"
#include "SwiftUI/SwiftUI.hpp"
#include "TestSupport/MainLoop.hpp"

namespace {

using namespace Orrindle;
using namespace SwiftUI;

// Fixed-size blocks keep the expectations free of text metrics.
AnyView block(CGFloat w, CGFloat h, const std::string& id) { return Color::red().frame(w, h).accessibilityIdentifier(id); }

// A control that hands out the form's configuration and counts the evaluations of its section.
struct Probe {
    // Filled from the environment that the enclosing PobbleSettings form provides; body reads it
    // through get().
    Environment<PobbleSettingsConfig> config;
    // Two levels of shared_ptr: the outer one is shared with the fixture, so every copy of this
    // view writes into the same slot and the test can reach the configuration the form handed out.
    std::shared_ptr<std::shared_ptr<PobbleSettingsConfig>> seen;
    std::shared_ptr<int> evaluations;
    // Runs on each evaluation of the section's content; the count lets a test tell whether a
    // configuration change made the section rebuild.
    AnyView body() const {
        *seen = config.get();
        ++*evaluations;
        return block(30, 20, "probe");
    }
};

class SettingsForm : public TestSupport::VirtualTimeTest {
protected:
    // formX is (600 - 400) / 2 = 100: the tests expect the 400-point form centred in the 600-point
    // window.
    static constexpr CGFloat labelWidth = 100, settingsWidth = 400;
    static constexpr CGSize window{600, 420};
    static constexpr CGFloat formX = (window.width - settingsWidth) / 2;

    // Copying the pointers into locals lets the [=] closures below capture the shared_ptrs
    // themselves, so the Probe built on each evaluation shares the fixture's slot and counter.
    SettingsForm() {
        auto seenConfig = seen;
        auto count = evaluations;
        graph = std::make_unique<ViewGraph>(
            AnyView(PobbleSettings(labelWidth, settingsWidth, [=] {
                // Row one stacks three 20-point-high blocks, row two pairs a label too long for
                // its column with a 500-point control wider than the form, and row three has an
                // empty label and the Probe.
                return AnyView(Group({
                    AnyView(PobbleSettingsSection("Swing", [] { return AnyView(Group({block(60, 20, "a1"), block(80, 20, "a2"), block(40, 20, "a3")})); }))
                        .accessibilityIdentifier("row1"),
                    AnyView(PobbleSettingsSection("A label far longer than its column", [] { return block(500, 24, "b1"); }))
                        .accessibilityIdentifier("row2"),
                    AnyView(PobbleSettingsDivider()).accessibilityIdentifier("divider"),
                    AnyView(PobbleSettingsSection("", [=] { return AnyView(Probe{{}, seenConfig, count}); })).accessibilityIdentifier("row3"),
                }));
            })).accessibilityIdentifier("form"),
            window);
    }
    // EXPECT_NE rather than ASSERT records a missing node but still returns, with an empty rect,
    // so the caller's later expectations run instead of dereferencing null.
    CGRect frameOf(const std::string& id) {
        auto* n = graph->renderTree().findIdentifier(id);
        EXPECT_NE(n, nullptr) << id;
        return n ? n->frame : CGRect{};
    }
    // Same as frameOf, but the node is found by the text it shows rather than by identifier.
    CGRect textFrame(const std::string& text) {
        auto* n = graph->renderTree().findText(text);
        EXPECT_NE(n, nullptr) << text;
        return n ? n->frame : CGRect{};
    }

    std::shared_ptr<std::shared_ptr<PobbleSettingsConfig>> seen = std::make_shared<std::shared_ptr<PobbleSettingsConfig>>();
    std::shared_ptr<int> evaluations = std::make_shared<int>(0);
    std::unique_ptr<ViewGraph> graph;
};

// With formX 100, the label column ends at 100 + Form::margin + 100 whatever the label's own
// length, and every control begins Form::labelSpacing after that point.
TEST_F(SettingsForm, LabelsEndAndControlsStartOnOneColumnWhateverTheLabel) {
    EXPECT_EQ(frameOf("form").width(), settingsWidth) << "a 500-point control does not widen the form";
    const CGFloat columnEnd = formX + Form::margin + labelWidth;
    const CGFloat controls = columnEnd + Form::labelSpacing;
    EXPECT_DOUBLE_EQ(textFrame("Swing").maxX(), columnEnd);
    const CGRect longLabel = textFrame("A label far longer than its column");
    EXPECT_DOUBLE_EQ(longLabel.maxX(), columnEnd);
    EXPECT_LE(longLabel.width(), labelWidth) << "the frame holds a long label to the column";
    for (const char* id : {"a1", "a2", "a3", "b1", "probe"}) EXPECT_DOUBLE_EQ(frameOf(id).minX(), controls) << id;
}

TEST_F(SettingsForm, ControlsStackFourPointsApartAndRowsAndSectionsKeepTheFormsSpacing) {
    const CGRect a1 = frameOf("a1"), a2 = frameOf("a2"), a3 = frameOf("a3");
    EXPECT_DOUBLE_EQ(a2.minY(), a1.maxY() + PobbleSettingsSection::controlSpacing);
    EXPECT_DOUBLE_EQ(a3.minY(), a2.maxY() + PobbleSettingsSection::controlSpacing);
    const CGRect row1 = frameOf("row1"), row2 = frameOf("row2"), divider = frameOf("divider"), row3 = frameOf("row3");
    EXPECT_DOUBLE_EQ(row1.minY(), frameOf("form").minY() + Form::margin);
    // Three blocks of 20 plus the two gaps between them; no padding is expected around the
    // controls.
    EXPECT_DOUBLE_EQ(row1.height(), 3 * 20 + 2 * PobbleSettingsSection::controlSpacing);
    EXPECT_DOUBLE_EQ(row2.minY(), row1.maxY() + Form::rowSpacing);
    EXPECT_DOUBLE_EQ(divider.minY(), row2.maxY() + Form::sectionSpacing);
    EXPECT_DOUBLE_EQ(row3.minY(), divider.maxY() + Form::sectionSpacing);
    for (const CGRect& row : {row1, row2, divider, row3}) {
        EXPECT_DOUBLE_EQ(row.minX(), formX + Form::margin);
        EXPECT_DOUBLE_EQ(row.width(), settingsWidth - 2 * Form::margin);
    }
    // The divider's line: 16 points in from both sides, 8 above and below.
    auto lines = graph->renderTree().findAll([](const RenderNode& n) { return n.kind == RenderNode::Kind::color && n.frame.height() == 1; });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->frame, (CGRect{divider.minX() + 16, divider.minY() + 8, divider.width() - 32, 1}));
    EXPECT_DOUBLE_EQ(divider.height(), 8 + 1 + 8);
}

// An equal label width must leave the evaluation count unchanged; a width 50 larger must
// re-evaluate and shift every control and the label's end by 50.
TEST_F(SettingsForm, ANewLabelWidthMovesEverySectionAndTheSameWidthUpdatesNothing) {
    const CGFloat before = frameOf("a1").minX();
    // seen is only filled once the Probe's body has run; the test needs the configuration it
    // captured to change the width.
    ASSERT_TRUE(*seen);
    const int evaluated = *evaluations;
    (*seen)->setLabelWidth(labelWidth);
    // drain runs the test's virtual main loop so any update the change scheduled is applied before
    // counting.
    drain();
    EXPECT_EQ(*evaluations, evaluated) << "an equal width re-evaluates no section";
    (*seen)->setLabelWidth(labelWidth + 50);
    drain();
    EXPECT_GT(*evaluations, evaluated);
    for (const char* id : {"a1", "b1", "probe"}) EXPECT_DOUBLE_EQ(frameOf(id).minX(), before + 50) << id;
    EXPECT_DOUBLE_EQ(textFrame("Swing").maxX(), formX + Form::margin + labelWidth + 50);
}

// A section's label is its own text, even where the strings table has it as a key; a key given to
// a Text in the same form is translated.
using SettingsLabels = TestSupport::VirtualTimeTest;
TEST_F(SettingsLabels, ShowAsWrittenWhereTheStringsTableTranslatesThem) {
    const auto table = Foundation::StringsTable::parse(Foundation::dataFromString(R"(
        "Swing" = "Schwung";
        "Seed" = "Saat";
        "Steps" = "Schritte";
    )"));
    // Returns the key unchanged when the table lacks it, so untranslated text still shows.
    Text::setLocalizer([table](const std::string& key) {
        const auto it = table.find(key);
        return it == table.end() ? key : it->second;
    });
    // Clears the process-wide localizer at scope exit, even when an ASSERT below returns early, so
    // later tests see untranslated Text.
    struct Restore {
        ~Restore() { Text::setLocalizer(nullptr); }
    } restore;
    ViewGraph g(AnyView(PobbleSettings(100, 400, [] {
                    return AnyView(Group({AnyView(PobbleSettingsSection("Swing", [] { return AnyView(Text("Steps")); })),
                                          AnyView(PobbleSettingsSection("Seed", [] { return block(40, 20, "seed"); }))}));
                })),
                {600, 200});
    // Proves the localizer is active: the Text's key is replaced by its translation.
    ASSERT_TRUE(g.renderTree().findText("Schritte")) << "the table translates the keys it holds";
    struct Label {
        const char* text;
        const char* translation;
    };
    // Each label must appear as written, and its translation must appear nowhere.
    for (const Label label : {Label{"Swing", "Schwung"}, Label{"Seed", "Saat"}}) {
        EXPECT_TRUE(g.renderTree().findText(label.text)) << label.text;
        EXPECT_FALSE(g.renderTree().findText(label.translation)) << label.text;
    }
}

// EXPECT_DEATH runs the block in a child process and matches the message as a regular expression;
// the section is only evaluated once update() runs.
TEST(SettingsFormDeathTest, ASectionOutsideAFormStopsWithAMessageSayingSo) {
    EXPECT_DEATH(
        {
            ViewGraph g(AnyView(PobbleSettingsSection("Tempo", [] { return block(10, 10, "x"); })), {200, 40});
            g.update();
        },
        "PobbleSettingsSection \"Tempo\" is not inside a PobbleSettings form");
}

}  // namespace
