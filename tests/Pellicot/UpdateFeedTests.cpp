#include <gtest/gtest.h>

#include "Foundation/FeedText.hpp"
#include "Pellicot/SimpleSparklerChecker.hpp"
#include "Pellicot/UpdateAvailableDetails.hpp"
#include "Pellicot/VersionWeight.hpp"

namespace {

using Pellicot::SimpleSparklerChecker;

// The kit reads versions by the one rule (Foundation's DottedVersion): one whose part, term or
// sum goes past 64 bits is not read; the largest that fit are.
TEST(VersionWeight, AVersionPastSixtyFourBitsIsNotRead) {
    struct Case {
        const char* version;
        bool read;
    } cases[] = {
        {"99999999999999999999", false},   {"1.99999999999999999999", false}, {"922337203685478", false},
        {"0.92233720368547759", false},    {"0.0.9223372036854775807.1", false}, {"922337203685477", true},
        {"0.92233720368547758", true},     {"922337203685477.0.5807", true},  {"1.2.3", true},
    };
    for (const auto& c : cases) EXPECT_EQ(Pellicot::canReadVersion(c.version), c.read) << c.version;
}

std::string feed(const std::string& items) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel><title>Feed</title>" +
           items + "</channel></rss>";
}
std::string item(const std::string& version) {
    return "<item><title>v</title><sparkle:shortVersionString>" + version + "</sparkle:shortVersionString>"
           "<enclosure url=\"https://example.com/x.zip\"/></item>";
}

std::optional<std::string> latest(const std::string& document) {
    SimpleSparklerChecker checker;
    checker.parse(Foundation::dataFromString(document));
    return checker.latestVersion();
}

TEST(SimpleSparklerChecker, PicksTheHeaviestVersionAndTheFirstOfEqualWeights) {
    EXPECT_EQ(latest(feed(item("1.0") + item("1.2") + item("1.1"))), "1.2");
    EXPECT_EQ(latest(feed(item("2.0") + item("2.0.0"))), "2.0");
    EXPECT_EQ(latest(feed(item("2.0.0") + item("2.0"))), "2.0.0");
    EXPECT_EQ(latest(feed(item("1.9") + item("1.10"))), "1.10");
    EXPECT_EQ(latest(feed(item("beta"))), "beta");
    EXPECT_EQ(latest(feed("<item><title>no version</title></item>")), std::nullopt);
    EXPECT_EQ(latest(""), std::nullopt);
}

TEST(SimpleSparklerChecker, CollectsTrimmedElementTextOnlyInDocumentOrder) {
    SimpleSparklerChecker checker;
    checker.parse(Foundation::dataFromString(feed(
        "<item><sparkle:shortVersionString>\n   1.3\t\n</sparkle:shortVersionString></item>"
        "<item><enclosure sparkle:shortVersionString=\"9.0\"/></item>"
        "<item><sparkle:shortVersionString>\xC2\xA0" "1.4\xE2\x80\x83</sparkle:shortVersionString></item>")));
    // Every end tag that follows a version's end tag with no start tag in between collects the
    // version again (here those of item, and of channel and rss after the last one).
    EXPECT_EQ(checker.versions(), (std::vector<std::string>{"1.3", "1.3", "1.4", "1.4", "1.4", "1.4"}));
    EXPECT_EQ(checker.latestVersion(), "1.4");
}

TEST(SimpleSparklerChecker, AMalformedOrTruncatedDocumentKeepsWhatCameBefore) {
    std::string good = feed(item("1.1") + item("1.5"));
    SimpleSparklerChecker truncated;
    truncated.parse(Foundation::dataFromString(good.substr(0, good.find("1.5") + 2)));
    EXPECT_EQ(truncated.versions(), (std::vector<std::string>{"1.1"}));

    EXPECT_EQ(latest("<rss><sparkle:shortVersionString>1.7</sparkle:shortVersionString><a></b></rss>"), "1.7");
    EXPECT_EQ(latest("\x01\x02 not xml"), std::nullopt);
}

TEST(SimpleSparklerChecker, VersionsAccumulateOverParses) {
    SimpleSparklerChecker checker;
    checker.parse(Foundation::dataFromString(feed(item("1.0"))));
    checker.parse(Foundation::dataFromString(feed(item("3.0"))));
    EXPECT_EQ(checker.latestVersion(), "3.0");
    EXPECT_EQ(checker.versions().front(), "1.0");
}

TEST(SimpleSparklerChecker, HostileVersionsNeitherStopNorCrashTheReader) {
    EXPECT_EQ(latest(feed(item("99999999999999999999999.1") + item("9223372036854775807.9") + item("1.0"))),
              "9223372036854775807.9");
    EXPECT_EQ(latest(feed(item("-9223372036854775808.-9223372036854775808") + item("0.0.1"))), "0.0.1");
}

// A version is kept to the bound of a feed's text as it is read, whatever the feed holds: one
// longer is kept cut with an ellipsis, so that it cannot be read and nothing is announced from
// it, though the weights would read the whole. One as long as the bound is read.
TEST(SimpleSparklerChecker, AVersionLongerThanAFeedsTextIsKeptCutAndCannotBeRead) {
    constexpr std::size_t longest = Foundation::FeedText::longest;
    const auto dotted = [](std::size_t size) {  // "1.1.1...2" of `size` bytes
        std::string version;
        while (version.size() + 1 < size) version += "1.";
        return version.substr(0, size - 1) + "2";
    };
    const std::string huge = dotted(128u << 10), fits = dotted(longest);
    ASSERT_TRUE(Pellicot::canReadVersion(huge)) << "the whole would be read";
    SimpleSparklerChecker checker;
    checker.parse(Foundation::dataFromString(feed(item(huge) + item(fits))));
    ASSERT_EQ(checker.versions().size(), 2u);
    EXPECT_EQ(checker.versions()[0], huge.substr(0, longest) + "\u2026");
    EXPECT_FALSE(Pellicot::canReadVersion(checker.versions()[0]));
    EXPECT_EQ(checker.versions()[1], fits);
    EXPECT_TRUE(Pellicot::canReadVersion(fits));
    const auto newest = checker.latestVersion();
    ASSERT_TRUE(newest);
    EXPECT_LE(newest->size(), longest + 3);
}

TEST(UpdateAvailableDetails, CarriesTheNewVersionByValue) {
    Pellicot::UpdateAvailableDetails details{"1.4"};
    auto copy = details;
    details.newVersion = "9";
    EXPECT_EQ(copy.newVersion, "1.4");
}

}  // namespace
