/*
 * Parses a feed with an event-driven XML parser whose delegate tracks element depth to collect the
 * direct children of each outermost <item>. It keeps one SUAppcastItem per item that has a short
 * version string; bestItem() then picks the item whose version weighs most.
 */
#include "Sparkle/SUAppcast.hpp"

#include "Foundation/FeedText.hpp"
#include "Foundation/XMLParser.hpp"
#include "Sparkle/SUErrors.hpp"
#include "Sparkle/SUStandardVersionComparator.hpp"

namespace Sparkle {

namespace {

// Collects the items: the text of each element directly inside an <item>, bounded as it comes.
class ItemReader : public Foundation::XMLParserDelegate {
public:
    std::vector<SUAppcastItem> items;

    void parserDidStartElement(Foundation::XMLParser&, const std::string& name, const std::optional<std::string>&,
                               const std::optional<std::string>&, const std::map<std::string, std::string>&) override {
        ++depth_;
        // An <item> inside another is not a new item, and its children, one level deeper, are
        // ignored.
        if (name == "item" && !inItem_) {
            inItem_ = true;
            itemDepth_ = depth_;
            current_ = {};
            link_ = {};
            notesLink_ = {};
        }
        // Text is cleared at every start and end tag, so an element keeps only the text after its
        // last child: <title>A<b>B</b>C</title> yields "C".
        text_.clear();
    }
    void parserFoundCharacters(Foundation::XMLParser&, const std::string& s) override { text_.append(s); }
    void parserDidEndElement(Foundation::XMLParser&, const std::string& name, const std::optional<std::string>&,
                             const std::optional<std::string>&) override {
        if (inItem_ && depth_ == itemDepth_ + 1) {
            const std::string value = text_.trimmed();
            if (name == "title") current_.title = value;
            else if (name == "sparkle:shortVersionString") current_.displayVersionString = value;
            else if (name == "sparkle:version") current_.versionString = value;
            else if (name == "sparkle:releaseNotesLink") notesLink_ = {value, text_.wasCut()};
            else if (name == "link") link_ = {value, text_.wasCut()};
        }
        if (inItem_ && depth_ == itemDepth_ && name == "item") {
            inItem_ = false;
            // A link cut short leads somewhere else: there is none.
            const Link& notes = notesLink_.text.empty() ? link_ : notesLink_;
            if (!notes.cut) current_.releaseNotesURL = Foundation::URL::fromString(notes.text);
            // Text that parses without a scheme counts as no link.
            if (current_.releaseNotesURL && !current_.releaseNotesURL->scheme()) current_.releaseNotesURL.reset();
            // Items with no short version string are dropped, so bestItem never compares an empty
            // one.
            if (!current_.displayVersionString.empty()) items.push_back(current_);
        }
        text_.clear();
        --depth_;
    }

private:
    struct Link {
        std::string text;
        bool cut = false;
    };
    int depth_ = 0, itemDepth_ = 0;
    bool inItem_ = false;
    SUAppcastItem current_;
    Foundation::FeedText text_;
    Link link_, notesLink_;
};

}  // namespace

SUAppcast SUAppcast::parse(const Foundation::Data& data) {
    ItemReader reader;
    Foundation::XMLParser parser(data);
    parser.setDelegate(&reader);
    // A malformed document fails the whole feed, even if some items were already read.
    if (!parser.parse()) {
        const auto& error = parser.parserError();
        throw Foundation::NSError(SUSparkleErrorDomain, SUAppcastParseError,
                                  "The update feed is not a well-formed document" +
                                      (error ? std::string(" (") + error->what() + ")" : std::string()) + ".");
    }
    SUAppcast appcast;
    appcast.items_ = std::move(reader.items);
    return appcast;
}

std::optional<SUAppcastItem> SUAppcast::bestItem() const {
    if (items_.empty()) return std::nullopt;
    const SUAppcastItem* best = &items_.front();
    // Starts from the first item and replaces it only on a strictly greater weight, so among equal
    // weights the earliest wins.
    for (const auto& item : items_)
        if (SUStandardVersionComparator::compareVersions(item.displayVersionString, best->displayVersionString) > 0) best = &item;
    return *best;
}

}  // namespace Sparkle
