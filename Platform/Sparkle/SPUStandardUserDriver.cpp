/*
 * Builds the alerts a check ends in, naming the host application and its version from the host
 * bundle's Info dictionary. It keeps one alert window at a time: show() closes a visible earlier
 * one before putting up the next, and alertWindow() gives the current window only while it is on
 * screen.
 */
#include "Sparkle/SPUStandardUserDriver.hpp"

#include "Foundation/QuotedText.hpp"

namespace Sparkle {

namespace {
std::string infoString(const Foundation::Bundle* bundle, const char* key) {
    const Foundation::PropertyList* value = bundle ? bundle->objectForInfoDictionaryKey(key) : nullptr;
    const std::string* s = value ? value->string() : nullptr;
    return s ? *s : std::string();
}
}  // namespace

// The display name comes first, then the bundle name; when both are empty or missing, the fixed
// text stands in.
std::string SPUStandardUserDriver::hostName() const {
    std::string name = infoString(host_.get(), "CFBundleDisplayName");
    if (name.empty()) name = infoString(host_.get(), "CFBundleName");
    return name.empty() ? "This application" : name;
}

std::string SPUStandardUserDriver::hostVersion() const { return infoString(host_.get(), "CFBundleShortVersionString"); }

void SPUStandardUserDriver::showUpdateFound(const SUAppcastItem& item) {
    // With no version in the bundle, the clause naming the running version is left out. The
    // release-notes sentence appears only when the item has a notes URL that the alert window will
    // open.
    const std::string name = hostName(), current = hostVersion();
    // The feed's version is shown short, as every message shows text from elsewhere.
    show(UpdateAlertWindow::make("A new version of " + name + " is available!",
                                 name + " " + Foundation::shortenedText(item.displayVersionString) + " is now available" +
                                     (current.empty() ? "." : " \xE2\x80\x94 you have " + current + ".") +
                                     (item.releaseNotesURL && UpdateAlertWindow::opensReleaseNotes(*item.releaseNotesURL)
                                          ? " Its release notes tell what is new."
                                          : ""),
                                 item.releaseNotesURL));
}

void SPUStandardUserDriver::showUpdateNotFound(const SUAppcastItem&) {
    const std::string current = hostVersion();
    show(UpdateAlertWindow::make("You\xE2\x80\x99re up to date!", hostName() + (current.empty() ? "" : " " + current) +
                                                                       " is currently the newest version available."));
}

void SPUStandardUserDriver::showUpdaterError(const Foundation::NSError& error) {
    show(UpdateAlertWindow::make("Update Error!", error.localizedDescription()));
}

UpdateAlertWindow::Ptr SPUStandardUserDriver::alertWindow() const {
    return window_ && window_->isVisible() ? window_ : nullptr;
}

// Expects a non-null window, since it is centred and brought to the front at once.
void SPUStandardUserDriver::show(UpdateAlertWindow::Ptr window) {
    if (window_ && window_->isVisible()) window_->close();
    window_ = std::move(window);
    window_->center();
    window_->makeKeyAndOrderFront();
}

}  // namespace Sparkle
