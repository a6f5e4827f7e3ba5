/*
 * Builds and runs a small update alert window. make stores the message, the informative text and a
 * release-notes link, keeping the link only when it is an http or https URL with a host. build
 * then lays out an icon, two wrapped texts and right-aligned buttons. AlertContentView draws the
 * icon and texts at the heights build measured, so build must run before the view draws. The OK
 * button, Return and Escape all reach dismiss; the Release Notes button appears only when a link
 * was kept, and classActions registers the two selectors the buttons send.
 */
#include "Sparkle/UpdateAlertWindow.hpp"

#include <algorithm>

#include "AppKit/NSApplication.hpp"
#include "AppKit/NSColor.hpp"
#include "AppKit/NSEvent.hpp"
#include "AppKit/NSFont.hpp"
#include "AppKit/NSImage.hpp"
#include "AppKit/NSWorkspace.hpp"
#include "CoreGraphics/CGContext.hpp"
#include "CoreGraphics/TextLayout.hpp"
#include "Foundation/Strings.hpp"

namespace Sparkle {

namespace {

using CoreGraphics::CGFloat;
using CoreGraphics::CGRect;

// The window width is fixed; build derives the height from the measured text, the icon and the
// buttons.
constexpr CGFloat width = 440, margin = 20, iconSide = 64, gap = 8, buttonHeight = 28, buttonGap = 12;

// Both build and draw measure or draw through this helper with the same fonts and word wrapping,
// so the heights measured in build match what draw lays out.
CoreGraphics::AttributedText text(const std::string& s, const AppKit::NSFont::Ptr& font) {
    CoreGraphics::ParagraphStyle wrapped{CoreGraphics::TextAlignment::left, CoreGraphics::LineBreakMode::byWordWrapping};
    return CoreGraphics::AttributedText(s, font->font(), AppKit::NSColor::labelColor()->cgColor(), wrapped);
}

// Icon and texts, top to bottom (flipped); Return is OK and Escape closes.
class AlertContentView : public AppKit::NSView {
    VZ_OBJECT(AlertContentView, AppKit::NSView)
public:
    UpdateAlertWindow* window = nullptr;
    AppKit::NSImage::Ptr icon;
    CGFloat textLeft = margin, messageHeight = 0, informativeHeight = 0;

    bool isFlipped() const override { return true; }
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(const AppKit::NSEvent& event) override {
        if (event.keyCode() == AppKit::KeyCode::returnKey || event.keyCode() == AppKit::KeyCode::escape)
            window->dismiss();
        else
            AppKit::NSView::keyDown(event);
    }
    void draw(CGRect) override {
        auto* ctx = CoreGraphics::CGContext::current();
        if (!ctx) return;
        if (icon) icon->draw({margin, margin, iconSide, iconSide});
        // Since build sizes the frame to `width`, this equals the room build used for measuring,
        // so the text wraps the same way in both places.
        const CGFloat room = bounds().size.width - textLeft - margin;
        ctx->drawText(text(window->messageText(), AppKit::NSFont::boldSystemFont(13)), {textLeft, margin, room, messageHeight});
        ctx->drawText(text(window->informativeText(), AppKit::NSFont::systemFont(11)),
                      {textLeft, margin + messageHeight + gap, room, informativeHeight});
    }

protected:
    using AppKit::NSView::NSView;
};

}  // namespace

std::vector<std::pair<Runtime::Selector, Runtime::ClassInfo::Action>> UpdateAlertWindow::classActions() {
    return {Runtime::action("dismiss:", &UpdateAlertWindow::dismiss),
            Runtime::action("showReleaseNotes:", &UpdateAlertWindow::showReleaseNotes)};
}

UpdateAlertWindow::Ptr UpdateAlertWindow::make(std::string messageText, std::string informativeText,
                                               std::optional<Foundation::URL> releaseNotesURL) {
    // The height 150 is only a starting value; build replaces it with setContentSize.
    auto w = Runtime::make<UpdateAlertWindow>(CGRect{0, 0, width, 150}, AppKit::StyleMask::titled() | AppKit::StyleMask::closable());
    w->message_ = std::move(messageText);
    w->informative_ = std::move(informativeText);
    // A link that fails opensReleaseNotes is dropped, so releaseNotes_ stays empty and build adds
    // no Release Notes button.
    if (releaseNotesURL && opensReleaseNotes(*releaseNotesURL)) w->releaseNotes_ = std::move(releaseNotesURL);
    w->build();
    return w;
}

void UpdateAlertWindow::build() {
    setTitle("Software Update");
    auto view = Runtime::make<AlertContentView>();
    view->window = this;
    view->icon = AppKit::NSApplication::shared().applicationIconImage();
    // With an icon the text starts at 20 + 64 + 16 = 100, leaving 440 - 100 - 20 = 320 points of
    // room.
    view->textLeft = view->icon ? margin + iconSide + 16 : margin;
    const CGFloat room = width - view->textLeft - margin;
    // Rounding the heights up keeps the drawing rects from coming up a fraction short and clipping
    // the last line.
    view->messageHeight = std::ceil(CoreGraphics::TextLayout::size(text(message_, AppKit::NSFont::boldSystemFont(13)), room).height);
    view->informativeHeight = std::ceil(CoreGraphics::TextLayout::size(text(informative_, AppKit::NSFont::systemFont(11)), room).height);
    const CGFloat textBottom = margin + view->messageHeight + gap + view->informativeHeight;
    // The buttons sit 20 below whichever is lower, the text or the icon (bottom at 84). For
    // example, message 16 and informative 28 give textBottom 72, max 84, buttonsTop 104 and a
    // height of 152.
    const CGFloat buttonsTop = std::max(textBottom, view->icon ? margin + iconSide : 0.0) + 20;
    const CGFloat height = buttonsTop + buttonHeight + margin;
    setContentSize({width, height});
    view->setFrame({0, 0, width, height});

    // Each button's target is this window as a shared pointer; the lambda captures `self` by
    // reference, so it must not outlive this call.
    auto self = sharedAs<UpdateAlertWindow>();
    auto button = [&](const std::string& title, const char* action) {
        auto b = Runtime::make<AppKit::NSButton>(CGRect{0, 0, 10, buttonHeight});
        b->setTitle(title);
        b->setTarget(self);
        b->setAction(Runtime::Selector(action));
        // Buttons are at least 90 wide; otherwise the title's width plus 24 points of padding.
        const CGFloat w = std::max<CGFloat>(90, std::ceil(b->intrinsicContentSize().width) + 24);
        b->setFrameSize({w, buttonHeight});
        buttons_.push_back(b);
    };
    // OK is pushed first and so placed rightmost; Release Notes goes to its left, with 12 points
    // between them.
    button("OK", "dismiss:");
    if (releaseNotes_) button("Release Notes", "showReleaseNotes:");
    CGFloat right = width - margin;
    for (auto& b : buttons_) {
        b->setFrameOrigin({right - b->frame().size.width, buttonsTop});
        right -= b->frame().size.width + buttonGap;
        view->addSubview(b);
    }
    setContentView(view);
    // The content view takes first responder so that its keyDown receives Return and Escape.
    setInitialFirstResponder(view);
    makeFirstResponder(view);
}

bool UpdateAlertWindow::opensReleaseNotes(const Foundation::URL& url) {
    // A missing scheme becomes empty and is rejected; the comparison ignores case, so "HTTPS"
    // passes.
    const std::string scheme = Foundation::lowercased(url.scheme().value_or(""));
    return (scheme == "https" || scheme == "http") && url.host();
}

void UpdateAlertWindow::dismiss(Runtime::NSObject*) { close(); }

void UpdateAlertWindow::showReleaseNotes(Runtime::NSObject*) {
    // The feed's link: said short if no browser takes it.
    if (releaseNotes_) (void)AppKit::NSWorkspace::shared().open(*releaseNotes_, AppKit::NSWorkspace::LinkSource::outside);
}

}  // namespace Sparkle
