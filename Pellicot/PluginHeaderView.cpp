/*
 * Builds the plugin window's header from three layers stacked on one another: a logo button on the
 * left, tabs centred across the full width, and, on the right, either the plugin version or an
 * update badge followed by an optional menu. The tabs come from tabParameter's value strings, and
 * the parameter's value is the index of the selected tab. Clicking a tab writes that index back to
 * the parameter.
 */
#include "Pellicot/PluginHeaderView.hpp"

#include "AppKit/NSWorkspace.hpp"
#include "Foundation/Locale.hpp"
#include "Foundation/QuotedText.hpp"
#include "Foundation/Strings.hpp"
#include "Pellicot/CustomFontModifier.hpp"
#include "Pellicot/KitColor.hpp"
#include "Pellicot/KitImage.hpp"
#include "Pellicot/KitLinks.hpp"
#include "Pellicot/UpdateButtonStyle.hpp"
#include "SwiftUI/Button.hpp"
#include "SwiftUI/Color.hpp"
#include "SwiftUI/Image.hpp"
#include "SwiftUI/Stacks.hpp"
#include "SwiftUI/Text.hpp"

namespace Pellicot {

// The menu builder is called once, here, and its view is stored; an empty function yields an empty
// AnyView.
PluginHeaderView::PluginHeaderView(Foundation::URL appUpdateURL, std::string pluginVersion,
                                   std::shared_ptr<AudioParameter> tabParameter, PelliFont font,
                                   std::optional<UpdateAvailableDetails> updateDetails,
                                   const std::function<SwiftUI::AnyView()>& menu)
    : appUpdateURL(std::move(appUpdateURL)), pluginVersion(std::move(pluginVersion)), tabParameter(std::move(tabParameter)),
      updateDetails(std::move(updateDetails)), font(font), menu(menu ? menu() : SwiftUI::AnyView()) {}

// Delegates with no menu builder, so this header has no menu.
PluginHeaderView::PluginHeaderView(Foundation::URL appUpdateURL, std::string pluginVersion,
                                   std::shared_ptr<AudioParameter> tabParameter, PelliFont font,
                                   std::optional<UpdateAvailableDetails> updateDetails)
    : PluginHeaderView(std::move(appUpdateURL), std::move(pluginVersion), std::move(tabParameter), font,
                       std::move(updateDetails), nullptr) {}

SwiftUI::AnyView PluginHeaderView::body() const {
    using namespace SwiftUI;
    // One plain style is shared by the logo and every tab button.
    auto plain = std::make_shared<PlainButtonStyle>();

    auto logo = AnyView(Button([] { AppKit::NSWorkspace::shared().open(KitLinks::quorvaneSite()); },
                               AnyView(Image(KitImage::quorvaneLogo()))))
                    .buttonStyle(plain);

    AnyView tabs;
    // A parameter without value strings leaves tabs an empty view, so no tabs are shown.
    if (const auto& titles = tabParameter->valueStrings()) {
        const float selected = tabParameter->value();
        // The indices 0 to n-1 are both the tab ids and the values the tabs write.
        std::vector<int> indices(titles->size());
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = int(i);
        auto param = tabParameter;
        const PelliFont face = font;
        // titleOf owns a copy of the titles. For example, titles A, B, A give the ids "A", "B" and
        // "A#2".
        auto titleOf = [titles = *titles](int i) {
            // Tabs are identified by title; a repeated title is told apart by its place.
            for (int j = 0; j < i; ++j)
                if (titles[std::size_t(j)] == titles[std::size_t(i)]) return titles[std::size_t(i)] + "#" + std::to_string(i);
            return titles[std::size_t(i)];
        };
        tabs = HStack(VerticalAlignment::center, 24,
                      {ForEach(indices, titleOf, [&, param, face](int i) {
                          const auto& title = (*titles)[std::size_t(i)];
                          // The comparison is exact, so a value between indices, such as 1.5,
                          // selects no tab.
                          const bool isSelected = selected == float(i);
                          auto label = pelliFont(Text(Foundation::uppercased(title, Foundation::Locale::current())), face, 16)
                                           .foregroundColor(Color(isSelected ? KitColor::tabSelected() : KitColor::tabUnselected()));
                          // Each button writes its own index, marked as a UI change.
                          return AnyView(Button([param, i] { param->setValue(float(i), ParameterEditor::ui, ParameterEditorState::change); },
                                                label))
                              .buttonStyle(plain);
                      })});
    }

    AnyView versionOrUpdate;
    if (updateDetails) {
        auto url = appUpdateURL;
        // A feed's version may be a kilobyte long: quoted short, as the update alert does, and
        // shorter still, so that the badge keeps to two lines beside the tabs, inside the header.
        constexpr std::size_t longestVersion = 16;
        const std::string version = Foundation::shortenedText(updateDetails->newVersion, longestVersion);
        versionOrUpdate = AnyView(Button([url] { AppKit::NSWorkspace::shared().open(url); },
                                         AnyView(Text(Foundation::uppercased(version + " Available")))))
                              .buttonStyle(UpdateButtonStyle());
    } else {
        // With no update details, the plain version string is shown instead of a button.
        versionOrUpdate = pelliFont(Text(pluginVersion), font, 13).foregroundColor(Color(KitColor::versionInfo()));
    }

    AnyView::FrameSpec fixedHeight;
    // The frame uses the height member rather than the content, so the badge cannot make the
    // header taller.
    fixedHeight.height = height;
    // Because each layer spans the full width, the tabs stay centred on the header whatever the
    // widths of the logo and the right side.
    return AnyView(ZStack(Alignment::center(),
                          {HStack({logo, Spacer()}),
                           HStack({Spacer(), tabs, Spacer()}),
                           HStack({Spacer(), HStack({Spacer(), versionOrUpdate}), menu})}))
        .padding(Edges::leading(), 8)
        .padding(Edges::trailing(), 16)
        .frame(fixedHeight)
        .background(Color(KitColor::background()), Edges::all());
}

}  // namespace Pellicot
