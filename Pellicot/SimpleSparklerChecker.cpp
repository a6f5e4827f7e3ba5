/*
 * Collects versions from an update feed through XMLParser callbacks and picks the newest. parse
 * registers the checker as delegate; each start tag records the element name and clears the text,
 * character data is appended, and an end tag stores the trimmed text while the recorded name is
 * the version element. latestVersion scans the collected list by weight.
 */
#include "Pellicot/SimpleSparklerChecker.hpp"

#include "Pellicot/VersionWeight.hpp"

namespace Pellicot {

std::optional<std::string> SimpleSparklerChecker::latestVersion() const {
    if (versions_.empty()) return std::nullopt;
    const std::string* best = &versions_.front();
    // Because the scan starts from the first entry and replaces only on a strictly greater weight,
    // the earliest of equal weights is kept.
    std::int64_t bestWeight = convertVersionToWeight(*best);
    for (const auto& version : versions_) {
        const std::int64_t weight = convertVersionToWeight(version);
        if (weight > bestWeight) {
            best = &version;
            bestWeight = weight;
        }
    }
    return *best;
}

void SimpleSparklerChecker::parse(const Foundation::Data& data) {
    Foundation::XMLParser parser(data);
    parser.setDelegate(this);
    (void)parser.parse();
}

void SimpleSparklerChecker::parserDidStartElement(Foundation::XMLParser&, const std::string& elementName,
                                                  const std::optional<std::string>&,
                                                  const std::optional<std::string>& qualifiedName,
                                                  const std::map<std::string, std::string>&) {
    // Falls back to the plain element name when the parser reports no qualified name.
    currentElement_ = qualifiedName.value_or(elementName);
    currentValue_.clear();
}

void SimpleSparklerChecker::parserFoundCharacters(Foundation::XMLParser&, const std::string& string) {
    // A tag's text may arrive in several pieces, so they are appended rather than assigned.
    currentValue_.append(string);
}

void SimpleSparklerChecker::parserDidEndElement(Foundation::XMLParser&, const std::string&,
                                                const std::optional<std::string>&,
                                                const std::optional<std::string>&) {
    if (currentElement_ == "sparkle:shortVersionString")
        versions_.push_back(currentValue_.trimmed());
}

}  // namespace Pellicot
