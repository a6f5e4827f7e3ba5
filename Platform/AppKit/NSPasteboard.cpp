/*
 * Keeps the process's pasteboard as a map from type to text. While a desktop clipboard is
 * connected, plain text is also written to it and read only from it. Connection numbers let only
 * the current connector disconnect.
 */
#include "AppKit/NSPasteboard.hpp"

#include "Foundation/QuotedText.hpp"

namespace AppKit {

NSPasteboard& NSPasteboard::general() {
    static NSPasteboard pasteboard;
    return pasteboard;
}

long NSPasteboard::clearContents() {
    items_.clear();
    return ++changeCount_;
}

bool NSPasteboard::setString(const std::string& text, const PasteboardType& type) {
    items_[type] = text;
    ++changeCount_;
    // The local copy is kept as well, so after a disconnect a paste gives the last text written
    // here.
    if (type == typeString && desktop_.write) desktop_.write(text);
    return true;
}

std::optional<std::string> NSPasteboard::stringForType(const PasteboardType& type) const {
    // While connected, plain text comes only from the desktop, even when the desktop has none.
    if (type == typeString && desktop_.read) {
        auto text = desktop_.read(desktopTextLimit);
        // A reader that gave more is cut all the same.
        if (text) text->resize(Foundation::leadingText(*text, desktopTextLimit).size());
        return text;
    }
    auto it = items_.find(type);
    if (it == items_.end()) return std::nullopt;
    return it->second;
}

long NSPasteboard::connect(DesktopClipboard clipboard) {
    // A clipboard missing read or write counts as none. It still replaces the current connection
    // and takes a new number.
    desktop_ = clipboard.read && clipboard.write ? std::move(clipboard) : DesktopClipboard{};
    return connection_ = ++connections_;
}

void NSPasteboard::disconnect(long connection) {
    // A stale number does nothing. For example, connect A gives 1, connect B gives 2, and
    // disconnect(1) leaves B in place.
    if (connection != connection_) return;
    desktop_ = {};
    connection_ = 0;
}

}  // namespace AppKit
