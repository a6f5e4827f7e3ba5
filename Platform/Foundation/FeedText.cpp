#include "Foundation/FeedText.hpp"

#include "Foundation/QuotedText.hpp"
#include "Foundation/Strings.hpp"

namespace Foundation {

namespace {
constexpr std::string_view spaces = " \t\n\r\f\v";
bool isSpace(char c) { return spaces.find(c) != std::string_view::npos; }
}  // namespace

void FeedText::append(std::string_view characters) {
    // Pretty-printed feeds indent their elements: white space before the text or past the bound
    // is trimmed anyway and counts for nothing.
    if (kept_.empty())
        while (!characters.empty() && isSpace(characters.front())) characters.remove_prefix(1);
    // One byte past the bound, to tell where the last whole character ends.
    const std::size_t room = longest + 1 - kept_.size();
    kept_.append(characters.substr(0, room));
    if (cut_ || kept_.size() <= longest) return;
    const std::string_view past = characters.size() > room ? characters.substr(room) : std::string_view();
    cut_ = !isSpace(kept_[longest]) || past.find_first_not_of(spaces) != std::string_view::npos;
}

void FeedText::clear() {
    kept_.clear();
    cut_ = false;
}

std::string FeedText::trimmed() const {
    if (!cut_) return trimmingWhitespaceAndNewlines(kept_);
    return trimmingWhitespaceAndNewlines(leadingText(kept_, longest)) + "\xE2\x80\xA6";
}

}  // namespace Foundation
