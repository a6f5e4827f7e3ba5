#include <dlfcn.h>
#include <gtest/gtest.h>
#include <hb.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "CoreGraphics/CGContext.hpp"
#include "CoreGraphics/FontRegistry.hpp"
#include "CoreGraphics/TextEngine.hpp"
#include "CoreGraphics/TextLayout.hpp"
#include "TestSupport/LongText.hpp"

using namespace CoreGraphics;

namespace {
const std::string resources = std::string(VZ_CG_SAMPLE_DIR) + "/CGSample_CGSample.bundle/Resources";

void registerSampleFonts() {
    static int n = FontRegistry::registerFonts(resources);
    ASSERT_EQ(n, 3) << "fonts.txt of " << resources;
}

// The area of painted (non-clear) pixels, in points.
CGRect paintedBounds(const CGImage& img, CGFloat scale) {
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.argb(x, y) >> 24) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return {};
    return {x0 / scale, y0 / scale, (x1 + 1 - x0) / scale, (y1 + 1 - y0) / scale};
}
}  // namespace

TEST(Fonts, BundleFontsAnswerToTheirNamesAndMissingOnesFallBack) {
    registerSampleFonts();
    auto rocket = FontRegistry::resolve(Font::named("Rocket", 12));
    EXPECT_FALSE(rocket.fallback);
    EXPECT_EQ(rocket.family, "Play");
    auto medium = FontRegistry::resolve(Font::named("Dosis-Medium", 12));
    EXPECT_EQ(medium.family, "Dosis");
    EXPECT_EQ(medium.style, "Medium");
    auto missing = FontRegistry::resolve(Font::named("NoSuchFace-Bold", 12));
    EXPECT_TRUE(missing.fallback);
    EXPECT_EQ(missing.family, FontRegistry::fallbackFamily);
    EXPECT_FALSE(FontRegistry::registerFontFile("/nonexistent/font.ttf", "Nothing"));

    // Different faces measure differently; the same text in a missing face measures as the fallback.
    auto w = [](const char* name) { return TextLayout::size(AttributedText("RESET 123", Font::named(name, 14))).width; };
    EXPECT_NE(w("Rocket"), w("Dosis-Light"));
    EXPECT_EQ(w("NoSuchFace-Bold"), TextLayout::size(AttributedText("RESET 123", Font::system(14))).width);
}

TEST(Text, InkLiesInsideTheMeasuredBoundsAtEveryScale) {
    registerSampleFonts();
    for (const char* face : {"Rocket", "Dosis-Medium", "Dosis-Light"}) {
        for (CGFloat scale : {1.0, 2.0}) {
            AttributedText text("Delay 12.0 ms", Font::named(face, 16), CGColor::white());
            CGSize size = TextLayout::size(text);
            CGRect box{10, 6, std::ceil(size.width), std::ceil(size.height)};
            CGContext ctx({box.maxX() + 10, box.maxY() + 6}, true, scale);
            ctx.drawText(text, box);
            auto painted = paintedBounds(*ctx.makeImage(), scale);
            auto measured = TextLayout::boundingRect(text, box);
            SCOPED_TRACE(testing::Message() << face << " @" << scale);
            ASSERT_FALSE(painted.isEmpty());
            EXPECT_TRUE(measured.insetBy(-1, -1).contains(painted));
            auto ink = TextLayout::inkRect(text, box);
            EXPECT_NEAR(painted.minX(), ink.minX(), 1.0);
            EXPECT_NEAR(painted.maxX(), ink.maxX(), 1.0);
            EXPECT_EQ(measured.size, size);
        }
    }
}

TEST(Text, YUpContextsDrawUprightFromTheTopOfTheBox) {
    AttributedText text("Ag", Font::system(20), CGColor::black());
    CGSize s = TextLayout::size(text);
    CGContext up({60, 100});  // y-up: the box's top is its maxY
    up.drawText(text, {0, 50, 60, 50});
    auto painted = paintedBounds(*up.makeImage(), 1);
    // In pixels (y-down) the text sits in the upper half, starting at its top.
    EXPECT_LT(painted.maxY(), 50 + 1);
    EXPECT_LT(painted.minY(), s.height);
}

TEST(Text, AlignmentAndTailTruncation) {
    Font f = Font::named("Rocket", 13);
    AttributedText centred("AB", f, CGColor::black(), {TextAlignment::center, LineBreakMode::byWordWrapping});
    CGFloat w = TextLayout::size(centred).width;
    auto r = TextLayout::boundingRect(centred, {0, 0, 100, 20});
    EXPECT_NEAR(r.minX(), (100 - w) / 2, 0.01);
    AttributedText right("AB", f, CGColor::black(), {TextAlignment::right, LineBreakMode::byClipping});
    EXPECT_NEAR(TextLayout::boundingRect(right, {0, 0, 100, 20}).maxX(), 100, 0.01);

    AttributedText longText("More Quorvane Plugins\u2026 and more", f, CGColor::black(),
                            {TextAlignment::left, LineBreakMode::byTruncatingTail});
    CGFloat full = TextLayout::size(longText).width;
    CGFloat lineHeight = TextLayout::size(longText).height;
    EXPECT_TRUE(TextLayout::isTruncated(longText, full / 2));
    EXPECT_FALSE(TextLayout::isTruncated(longText, full + 1));
    CGSize cut = TextLayout::size(longText, full / 2);
    EXPECT_LE(cut.width, full / 2);
    EXPECT_EQ(cut.height, lineHeight);  // still one line

    AttributedText wrapped("one two three four five six", f);
    EXPECT_GT(TextLayout::size(wrapped, 40).height, 2 * TextLayout::metrics(f).lineHeight - 0.01);
}

TEST(Text, MetricsAndRuns) {
    auto m = TextLayout::metrics(Font::named("Dosis-Medium", 20));
    EXPECT_GT(m.ascent, 0);
    EXPECT_GT(m.descent, 0);
    EXPECT_NEAR(m.lineHeight, m.ascent + m.descent, 0.01);
    EXPECT_NEAR(TextLayout::firstBaseline(AttributedText("x", Font::named("Dosis-Medium", 20))), m.ascent, 0.01);

    AttributedText two;
    two.append({"12.0", Font::named("Rocket", 14), CGColor::white(), std::nullopt});
    two.append({" MS", Font::named("Dosis-Light", 10), CGColor::gray(0.5), std::nullopt});
    EXPECT_EQ(two.string(), "12.0 MS");
    CGFloat a = TextLayout::size(AttributedText("12.0", Font::named("Rocket", 14))).width;
    CGFloat b = TextLayout::size(AttributedText(" MS", Font::named("Dosis-Light", 10))).width;
    EXPECT_NEAR(TextLayout::size(two).width, a + b, 0.5);
    EXPECT_EQ(TextLayout::size(AttributedText()).width, 0);
}

TEST(Text, OutlandishSizesNeitherCrashNorMisreport) {
    AttributedText text("x", Font::named("Rocket", NAN));
    EXPECT_GT(TextLayout::size(text).height, 0);
    AttributedText wide("wide", Font::named("Rocket", 12), CGColor::black(), {TextAlignment::left, LineBreakMode::byTruncatingTail});
    EXPECT_FALSE(TextLayout::isTruncated(wide, 1e12));
    EXPECT_EQ(TextLayout::size(wide, 1e12).width, TextLayout::size(wide).width);
}

// Measurements are remembered; each pair differs in one thing that shapes the text, and the
// second of a pair must not be answered with the first's size.
TEST(Text, EveryDifferenceThatShapesTextIsMeasuredAnew) {
    registerSampleFonts();
    const Font rocket = Font::named("Rocket", 14);
    AttributedText split;
    split.append({"RESET", rocket, CGColor::black(), std::nullopt});
    split.append({" 123", Font::named("Dosis-Light", 14), CGColor::black(), std::nullopt});
    const ParagraphStyle truncating{TextAlignment::left, LineBreakMode::byTruncatingTail};
    struct Case {
        const char* what;
        AttributedText first;
        CGFloat firstWidth;
        AttributedText second;
        CGFloat secondWidth;
    };
    const Case cases[] = {
        {"text", AttributedText("RESET 123", rocket), 0, AttributedText("RESET 1234", rocket), 0},
        {"face", AttributedText("RESET 123", rocket), 0, AttributedText("RESET 123", Font::named("Dosis-Light", 14)), 0},
        {"size", AttributedText("RESET 123", rocket), 0, AttributedText("RESET 123", Font::named("Rocket", 15)), 0},
        {"weight", AttributedText("RESET 123", Font::system(14)), 0,
         AttributedText("RESET 123", Font::system(14, FontWeight::bold)), 0},
        {"runs", AttributedText("RESET 123", rocket), 0, split, 0},
        {"width", AttributedText("one two three four", rocket), 0, AttributedText("one two three four", rocket), 40},
        {"line breaks", AttributedText("one two three four", rocket), 40,
         AttributedText("one two three four", rocket, CGColor::black(), truncating), 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CGSize first = TextLayout::size(c.first, c.firstWidth);
        EXPECT_NE(TextLayout::size(c.second, c.secondWidth), first);
        EXPECT_EQ(TextLayout::size(c.first, c.firstWidth), first);
    }
    // Placement in a box follows the box, measured or not.
    AttributedText centred("AB", rocket, CGColor::black(), {TextAlignment::center, LineBreakMode::byClipping});
    EXPECT_NEAR(TextLayout::boundingRect(centred, {0, 0, 100, 20}).midX(), 50, 0.01);
    EXPECT_NEAR(TextLayout::boundingRect(centred, {0, 0, 60, 20}).midX(), 30, 0.01);
}

// A name that fell back to the default face measures as the font registered under it later.
TEST(Fonts, AFaceRegisteredLaterIsMeasuredInItsOwnShape) {
    registerSampleFonts();
    const std::string name = "LateFace-Measured";
    auto width = [](const Font& f) { return TextLayout::size(AttributedText("RESET 123", f)).width; };
    EXPECT_EQ(width(Font::named(name, 14)), width(Font::system(14)));
    ASSERT_TRUE(FontRegistry::registerFontFile(resources + "/Rocket.ttf", name));
    EXPECT_EQ(width(Font::named(name, 14)), width(Font::named("Rocket", 14)));
}

// Measuring from several threads at once gives what one thread measures.
TEST(Text, MeasuringFromManyThreadsAgreesWithOne) {
    registerSampleFonts();
    auto text = [](int i) { return AttributedText("Value " + std::to_string(i % 97), Font::named("Rocket", 10 + i % 5)); };
    std::vector<CGSize> expected;
    for (int i = 0; i < 400; ++i) expected.push_back(TextLayout::size(text(i)));
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 400; ++i) {
                const int k = (i * 7 + t * 13) % 400;
                if (TextLayout::size(text(k)) != expected[std::size_t(k)]) ++mismatches;
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(mismatches, 0);
}

// Drawn text is laid out once and drawn again from memory: a new colour or a face registered
// since must still show.
TEST(Text, DrawingAgainShowsTheNewColourAndTheFaceRegisteredSince) {
    registerSampleFonts();
    auto draw = [](const AttributedText& text) {
        CGContext ctx({80, 24}, true);
        ctx.drawText(text, {2, 2, 76, 20});
        return ctx.makeImage();
    };
    auto dominant = [](const CGImage& img) {
        double r = 0, b = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                auto p = img.pixel(x, y);
                r += p.r * p.a;
                b += p.b * p.a;
            }
        return r > b ? 'r' : 'b';
    };
    const Font rocket = Font::named("Rocket", 16);
    EXPECT_EQ(dominant(*draw(AttributedText("RESET", rocket, CGColor::sRGB(1, 0, 0)))), 'r');
    EXPECT_EQ(dominant(*draw(AttributedText("RESET", rocket, CGColor::sRGB(0, 0, 1)))), 'b');

    const std::string name = "LateFace-Drawn";
    const AttributedText late("RESET", Font::named(name, 16));
    const auto fallback = draw(late);
    ASSERT_TRUE(FontRegistry::registerFontFile(resources + "/Rocket.ttf", name));
    const auto registered = draw(late);
    EXPECT_FALSE(*registered == *fallback);
    EXPECT_TRUE(*registered == *draw(AttributedText("RESET", rocket)));
}

// Fully transparent text paints nothing, alone or beside a run that shows; its background too.
TEST(Text, AFullyTransparentColourPaintsNothing) {
    auto painted = [](const AttributedText& text) {
        CGContext ctx({80, 24}, true);
        ctx.drawText(text, {2, 2, 76, 20});
        return paintedBounds(*ctx.makeImage(), 1);
    };
    EXPECT_TRUE(painted(AttributedText("Hidden", Font::system(14), CGColor::clear())).isEmpty());
    EXPECT_TRUE(painted(AttributedText("Hidden", Font::system(14), CGColor::sRGB(1, 0, 0, 0))).isEmpty());
    AttributedText mixed("Shown", Font::system(14), CGColor::black());
    mixed.append({" hidden", Font::system(14), CGColor::clear(), CGColor::clear()});
    const auto both = painted(mixed);
    EXPECT_FALSE(both.isEmpty());
    EXPECT_LE(both.maxX(), 2 + TextLayout::size(AttributedText("Shown", Font::system(14))).width + 1);
}

// Wrapped text keeps an address whole on one line wherever it fits. One wider than the line
// breaks only after a '/' of its path, its scheme kept with its host; a part of it wider still,
// or a word wider than the line, breaks anywhere, and no break adds a hyphen to an address. At
// every width each line lies inside it, in left-to-right and right-to-left paragraphs alike
// (where an address followed by text is measured by its own width), and nothing of the text is
// lost.
TEST(Text, WrappingKeepsAddressesReadableAndEveryLineInsideTheWidth) {
    const Font f = Font::system(11);
    const std::string longAddress = "https://updates.example.com/feeds/vantrel-zellow/stable/appcast-with-a-rather-long-name.xml";
    const std::string longHost = "https://mirror-of-the-updates-of-vantrel-zellow.updates.example.com";
    const std::string longPart = TestSupport::lettersOnly(96);  // one part of a path
    struct Case {
        std::string text;
        std::vector<std::string> addresses;
    } cases[] = {
        {"The update feed could not be loaded: Could not resolve host: updates.example.com "
         "(https://updates.example.com/appcast.xml)",
         {"(https://updates.example.com/appcast.xml)"}},
        {"See https://example.com/help/vantrelzellow/welcome/ and ftp://files.example.com/pub/x.tar.gz for more.",
         {"https://example.com/help/vantrelzellow/welcome/", "ftp://files.example.com/pub/x.tar.gz"}},
        {"Not found: " + longAddress + ".", {longAddress + "."}},
        {"Unreachable: " + longHost + "/feed.xml", {longHost + "/feed.xml"}},
        {"Read file:///usr/share/vantrel-zellow/examples/demo-song-with-a-long-name.mid now", {"file:///usr/share/vantrel-zellow/examples/demo-song-with-a-long-name.mid"}},
        {"A word: " + std::string(60, 'W') + " ends here.", {}},
        {"Not found: https://updates.example.com/" + longPart + "/appcast.xml", {"https://updates.example.com/" + longPart + "/appcast.xml"}},
        {"\u05D4\u05D8\u05E2\u05D9\u05E0\u05D4 \u05E0\u05DB\u05E9\u05DC\u05D4: " + longAddress +
             " \u05DC\u05D0 \u05E0\u05DE\u05E6\u05D0 \u05D1\u05E9\u05E8\u05EA",
         {longAddress}},
        {"\u062A\u0639\u0630\u0631 \u062A\u062D\u0645\u064A\u0644 " + longAddress + " \u0645\u0646 \u0627\u0644\u062E\u0627\u062F\u0645",
         {longAddress}},
    };
    auto width = [&](const std::string& s) { return TextLayout::size(AttributedText(s, f)).width; };
    for (const auto& c : cases) {
        const AttributedText text(c.text, f);
        for (CGFloat line = 60; line < width(c.text); line += 7) {
            SCOPED_TRACE(c.text + " at width " + std::to_string(line));
            const auto lines = TextLayout::drawnLines(text, {0, 0, line, 0});
            std::string joined, shown;
            for (const auto& l : lines) {
                joined += l.text;
                shown += "[" + l.text + "]";
                EXPECT_GE(l.bounds.minX(), -1e-6) << shown;
                EXPECT_LE(l.bounds.maxX(), line + 1e-6) << shown;
            }
            EXPECT_EQ(joined, c.text);
            for (const auto& address : c.addresses) {
                // The address's parts: its scheme and host, then up to each '/' of its path
                // ("file:///" keeps its third '/').
                std::vector<std::size_t> ends;
                for (std::size_t i = address.find("://") + 5; i < address.size(); ++i)
                    if (address[i - 1] == '/') ends.push_back(i);
                ends.push_back(address.size());
                const std::size_t at = c.text.find(address);
                std::size_t end = 0, part = 0;
                for (const auto& l : lines) {
                    end += l.text.size();
                    if (end <= at || end >= at + address.size()) continue;
                    // A line cut inside the address shows its characters and nothing else.
                    EXPECT_NEAR(l.bounds.width(), width(l.text), 0.5) << "[" << l.text << "] in " << shown;
                    // Widths alone and in the text may differ by a hair.
                    const std::size_t cut = end - at;
                    EXPECT_GT(width(address) + 0.5, line) << "cut at " << cut << ": " << shown;
                    while (ends[part] < cut) ++part;
                    const std::size_t partStart = part ? ends[part - 1] : 0;
                    if (ends[part] != cut) {
                        EXPECT_GT(width(address.substr(partStart, ends[part] - partStart)) + 0.5, line) << "cut at " << cut << ": " << shown;
                    }
                }
            }
        }
    }
}

namespace {
// The lines of `text` wrapped `width` wide, each checked to lie inside the width, and all of
// them together to hold the whole text.
std::vector<TextLayout::Line> linesInside(const AttributedText& text, CGFloat width) {
    const auto lines = TextLayout::drawnLines(text, {0, 0, width, 0});
    std::string joined;
    for (const auto& l : lines) {
        joined += l.text;
        EXPECT_GE(l.bounds.minX(), -1e-6) << l.text;
        EXPECT_LE(l.bounds.maxX(), width + 1e-6) << l.text;
    }
    EXPECT_EQ(joined, text.string());
    return lines;
}
}  // namespace

// An address of thousands of parts, or thousands of addresses, as a server may send them: the
// text keeps a bounded number of pieces together (pango goes over the paragraph for each), and
// still wraps inside its width with nothing lost; an address's first lines are cut after a '/'.
TEST(Text, ThousandsOfAddressPartsWrapInBoundedPieces) {
    std::string address = "http://x.invalid";
    for (int i = 0; i < 2000; ++i) address += "/a";
    std::string mirrors = "Mirrors:";
    for (int i = 0; i < 2000; ++i) mirrors += " https://m" + std::to_string(i % 10) + ".example.com/a";
    struct Case {
        std::string text;
        bool cutAfterSlashes;  // its first lines
    } cases[] = {
        {"The update feed could not be loaded: the redirect to " + address + " is not followed", true},
        {mirrors, false},
    };
    const CGFloat line = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const AttributedText wrapped(c.text, Font::system(11));
        // Counted where the text is shown: a layout of part of a long text holds the start of
        // the next too.
        int kept = 0;
        const StackedLayout layout = TextEngine::makeLayout(wrapped, line);
        for (const auto& piece : layout.pieces()) {
            const PangoLayoutLine* next = pango_layout_get_line_readonly(piece.layout, piece.lines);
            const guint shownEnd = next ? guint(next->start_index) : G_MAXUINT;
            GSList* attributes = pango_attr_list_get_attributes(pango_layout_get_attributes(piece.layout));
            for (GSList* a = attributes; a; a = a->next) {
                const auto* attribute = static_cast<PangoAttribute*>(a->data);
                kept += attribute->klass->type == PANGO_ATTR_ALLOW_BREAKS && attribute->start_index < shownEnd;
            }
            g_slist_free_full(attributes, reinterpret_cast<GDestroyNotify>(pango_attribute_destroy));
        }
        EXPECT_GT(kept, 0);
        EXPECT_LE(kept, TextEngine::mostAddressPieces);

        const auto lines = linesInside(wrapped, line);
        ASSERT_GT(lines.size(), 3u);
        for (std::size_t i = 1; i < 3 && c.cutAfterSlashes; ++i) EXPECT_EQ(lines[i].text.back(), '/') << lines[i].text;
    }
}

// The seams at the edges of pango, seen while a test watches: what pango hands HarfBuzz to
// shape, and what the text engine adds to pango's attribute lists. Both calls go from one
// shared library to another, so the program's own definitions stand in for them.
namespace {
std::atomic<bool> watching{false};
std::atomic<long> shapedCharacters{0}, addedBeforeOthers{0};

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" void hb_shape(hb_font_t* font, hb_buffer_t* buffer, const hb_feature_t* features, unsigned int count) {
    static const auto shape = next<void (*)(hb_font_t*, hb_buffer_t*, const hb_feature_t*, unsigned int)>("hb_shape");
    if (watching) shapedCharacters += long(hb_buffer_get_length(buffer));
    shape(font, buffer, features, count);
}

// Pango looks for the place of an attribute from the start of its list unless it goes last.
extern "C" void pango_attr_list_insert(PangoAttrList* list, PangoAttribute* attribute) {
    static const auto insert = next<void (*)(PangoAttrList*, PangoAttribute*)>("pango_attr_list_insert");
    if (watching) {
        GSList* all = pango_attr_list_get_attributes(list);
        for (GSList* a = all; a; a = a->next) {
            auto* there = static_cast<PangoAttribute*>(a->data);
            if (there->start_index > attribute->start_index) {
                ++addedBeforeOthers;
                break;
            }
        }
        g_slist_free_full(all, reinterpret_cast<GDestroyNotify>(pango_attribute_destroy));
    }
    insert(list, attribute);
}

namespace {
// Watches the seams for the scope.
struct Watch {
    Watch() {
        shapedCharacters = 0;
        addedBeforeOthers = 0;
        watching = true;
    }
    ~Watch() { watching = false; }
};

// A text from outside in each shape that once cost its length times its lines: pango shapes
// what is left of an item at every line it breaks, and looks for an attribute's place in its
// list from the start.
struct Shape {
    std::string what, text;
};
std::vector<Shape> outsideTexts() {
    std::string address = "http://x.invalid", dotted, mirrors = "Mirrors:";
    for (int i = 0; i < 4000; ++i) address += "/a";
    while (dotted.size() < 16000) dotted += "1.";
    for (int i = 0; i < 600; ++i) mirrors += " https://m" + std::to_string(i % 10) + ".example.com/a";
    return {
        {"a long address", "The redirect to " + address + " is not followed"},
        {"a long word", "The word " + TestSupport::lettersOnly(16000) + " ends here"},
        {"a long dotted number", "Vantrel Zellow " + dotted + "2 is now available"},
        {"a long word of Hebrew letters", std::string("\u05D4\u05D8\u05E2") + [] {
             std::string w;
             for (int i = 0; i < 3000; ++i) w += "\u05D9\u05E0\u05D4";
             return w;
         }()},
        {"many short addresses", mirrors},
    };
}
}  // namespace

// Each character of a wrapped text is shaped a few times at most, whatever its shape: a word
// or a number longer than a line is cut into short items as a long sentence is. Each line lies
// inside the width (where a word cut into items breaks at an item's end too) and nothing is
// lost.
TEST(Text, WrappingShapesEachCharacterAFewTimesWhateverTheTextsShape) {
    const CGFloat line = 300;
    for (const Shape& shape : outsideTexts()) {
        SCOPED_TRACE(shape.what);
        const AttributedText text(shape.text, Font::system(11));
        const long characters = long(g_utf8_strlen(shape.text.c_str(), -1));
        {
            Watch watch;
            TextLayout::size(text, line);
            ASSERT_GT(shapedCharacters, 0) << "the seam sees no shaping";
            EXPECT_LE(shapedCharacters, 10 * characters);
        }
        EXPECT_GT(linesInside(text, line).size(), 10u);
    }
}

// Every attribute of a layout goes last in its list, whatever the text: one added before
// others costs pango a walk through the list, so a text of many addresses would cost their
// number times the text.
TEST(Text, AttributesGoToPangoInTheOrderOfTheText) {
    for (const Shape& shape : outsideTexts()) {
        SCOPED_TRACE(shape.what);
        const AttributedText text(shape.text, Font::system(11));
        Watch watch;
        TextEngine::makeLayout(text, 300);
        EXPECT_EQ(addedBeforeOthers, 0);
    }
}

// What pango is handed to lay out, seen while a test watches: the longest paragraph of any
// text a layout is given.
namespace {
std::atomic<long> longestParagraph{0};
}  // namespace

extern "C" void pango_layout_set_text(PangoLayout* layout, const char* text, int length) {
    static const auto set = next<void (*)(PangoLayout*, const char*, int)>("pango_layout_set_text");
    if (watching) {
        const std::string_view s(text, length < 0 ? std::strlen(text) : std::size_t(length));
        for (std::size_t from = 0; from <= s.size();) {
            std::size_t end = std::min({s.find('\n', from), s.find('\r', from), s.find("\u2029", from)});
            if (end == std::string_view::npos) end = s.size();
            longestParagraph = std::max<long>(longestParagraph, long(end - from));
            from = end + 1;
        }
    }
    set(layout, text, length);
}

// However long a paragraph a text holds, wrapping it hands pango no paragraph longer than the
// text engine's window, whether it is measured, drawn or read line by line: pango finds where
// a paragraph may break in time that grows faster than its length.
TEST(Text, WrappingHandsPangoNoParagraphLongerThanAWindow) {
    for (const Shape& shape : outsideTexts()) {
        SCOPED_TRACE(shape.what);
        ASSERT_GT(shape.text.size(), TextEngine::wrapWindow);
        const AttributedText text(shape.text, Font::system(11));
        Watch watch;
        longestParagraph = 0;
        TextLayout::size(text, 300);
        TextLayout::lines(text, 301);
        CGContext ctx({302, 40});
        ctx.drawText(text, {0, 0, 302, 40});
        ctx.makeImage();
        EXPECT_GT(longestParagraph, 0) << "the seam sees no layout";
        EXPECT_LE(longestParagraph, long(TextEngine::wrapWindow));
    }
}

namespace {
// The lines of a layout as drawn from the top left of a box: their text and logical bounds.
std::vector<TextLayout::Line> linesOf(const StackedLayout& layout) {
    std::vector<TextLayout::Line> out;
    layout.forEachLine([&](const PangoLayoutLine* line, const PangoRectangle&, const PangoRectangle& r, int) {
        out.push_back({std::string(pango_layout_get_text(line->layout) + line->start_index, std::size_t(line->length)),
                       CGRect{double(r.x) / PANGO_SCALE, double(r.y) / PANGO_SCALE, double(r.width) / PANGO_SCALE, double(r.height) / PANGO_SCALE}});
    });
    return out;
}

// The first line where two layouts differ, shown with its neighbours; empty where none does.
std::string firstDifference(const std::vector<TextLayout::Line>& windowed, const std::vector<TextLayout::Line>& whole) {
    const auto shown = [](const std::vector<TextLayout::Line>& lines, std::size_t i) {
        std::ostringstream out;
        for (std::size_t j = i > 0 ? i - 1 : 0; j < std::min(lines.size(), i + 2); ++j) {
            const CGRect& r = lines[j].bounds;
            out << "  " << j << " [" << lines[j].text << "] at " << r.minX() << "," << r.minY() << " " << r.width() << "x" << r.height() << "\n";
        }
        return out.str();
    };
    for (std::size_t i = 0; i < std::max(windowed.size(), whole.size()); ++i)
        if (i >= windowed.size() || i >= whole.size() || windowed[i].text != whole[i].text || windowed[i].bounds != whole[i].bounds)
            return "line " + std::to_string(i) + " of " + std::to_string(windowed.size()) + " in windows:\n" + shown(windowed, i) +
                   "of " + std::to_string(whole.size()) + " in one layout:\n" + shown(whole, i);
    return {};
}

// `count` words of `letters`, each followed by `between`.
std::string repeated(const std::string& word, const std::string& between, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += word + (i % 7 == 6 ? "," : "") + between;
    return out;
}
}  // namespace

// A long wrapped text laid out a window at a time shows the very lines one layout of all of
// it shows, each in the same place, and measures the same, whatever its shape and width: a
// line ends where the next thing it could hold does not fit, which a window tells as the whole
// does for all but its last lines. Windows far smaller than the engine's put many seams into
// texts short enough to lay out whole.
TEST(Text, WrappingInWindowsShowsTheLinesOfOneWholeLayout) {
    registerSampleFonts();
    const Font f = Font::system(11);
    const std::string sentence = "The update feed could not be loaded (the server answered 503); try again later. ";
    const std::string thai = "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u0E07\u0E48\u0E32\u0E22\u0E19\u0E34\u0E14\u0E40\u0E14\u0E35\u0E22\u0E27"
                             "\u0E41\u0E15\u0E48\u0E2D\u0E48\u0E32\u0E19\u0E22\u0E32\u0E01\u0E21\u0E32\u0E01";
    const std::string hebrew = "\u05D4\u05D8\u05E2\u05D9\u05E0\u05D4 \u05E0\u05DB\u05E9\u05DC\u05D4 \u05D1\u05E9\u05E8\u05EA ";
    std::string mirrors = "Mirrors:", address = "http://x.invalid", dotted, hebrewWithAddresses, paragraphs;
    for (int i = 0; i < 300; ++i) mirrors += " https://m" + std::to_string(i % 10) + ".example.com/a";
    for (int i = 0; i < 1500; ++i) address += "/a" + std::string(i % 5 == 0 ? "bc" : "");
    while (dotted.size() < 5000) dotted += "1.";
    for (int i = 0; i < 100; ++i) hebrewWithAddresses += hebrew + (i % 3 ? "" : "https://updates.example.com/feeds/" + std::to_string(i) + "/appcast.xml ");
    for (int i = 0; i < 60; ++i)
        paragraphs += (i % 4 == 0 ? repeated("paragraph", " ", i) : i % 4 == 1 ? hebrew + hebrew : i % 4 == 2 ? "12345 67890" : "") + "\n";
    AttributedText mixed;
    for (int i = 0; i < 200; ++i) {
        const Font font = i % 3 == 0 ? Font::named("Rocket", 14) : i % 3 == 1 ? Font::named("Dosis-Light", 11) : Font::system(9, FontWeight::bold);
        mixed.append({"run " + std::to_string(i) + " of mixed faces, ", font, i % 2 ? CGColor::black() : CGColor::white(),
                      i % 5 == 0 ? std::optional(CGColor::white()) : std::nullopt});
    }
    const auto aligned = [&](std::string s, TextAlignment a) { return AttributedText(std::move(s), f, CGColor::black(), {a, LineBreakMode::byWordWrapping}); };
    struct Case {
        std::string what;
        AttributedText text;
    } cases[] = {
        {"sentences", AttributedText(repeated(sentence, "", 80), f)},
        {"a long word cut where it does not fit", AttributedText("The word " + TestSupport::lettersOnly(6000) + " ends here. " + sentence, f)},
        {"many short addresses", AttributedText(mirrors, f)},
        {"a long address", AttributedText("The redirect to " + address + " is not followed. " + sentence, f)},
        {"a long dotted number", AttributedText("Vantrel Zellow " + dotted + "2 is now available. " + sentence, f)},
        {"mixed faces and colours", mixed},
        {"right aligned", aligned(repeated(sentence, "", 60), TextAlignment::right)},
        {"centred", aligned(repeated(sentence, "", 60), TextAlignment::center)},
        {"justified", aligned(repeated(sentence, "", 60), TextAlignment::justified)},
        {"right to left with addresses", AttributedText(hebrewWithAddresses, f)},
        {"paragraphs of either direction", AttributedText(paragraphs, f)},
        {"Thai, broken where its words end", AttributedText(repeated(thai, " ", 60), f)},
        {"cut by characters", AttributedText(repeated(sentence, "", 60), f, CGColor::black(), {TextAlignment::natural, LineBreakMode::byCharWrapping})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const CGFloat width : {41.3, 97.0, 300.0, 611.3}) {
            SCOPED_TRACE("at width " + std::to_string(width));
            std::lock_guard g(TextEngine::lock());
            const StackedLayout whole = TextEngine::makeLayout(c.text, width, std::string::npos);
            ASSERT_EQ(whole.pieces().size(), 1u);
            const auto wholeLines = linesOf(whole);
            ASSERT_GT(wholeLines.size(), 8u);
            for (const std::size_t window : {std::size_t(700), std::size_t(1500)}) {
                SCOPED_TRACE("in windows of " + std::to_string(window));
                const StackedLayout windowed = TextEngine::makeLayout(c.text, width, window);
                EXPECT_GT(windowed.pieces().size(), 2u);
                EXPECT_EQ(firstDifference(linesOf(windowed), wholeLines), "");
            }
            // As the text engine lays it out for measuring, drawing and reading its lines.
            EXPECT_EQ(firstDifference(TextLayout::drawnLines(c.text, {0, 0, width, 0}), wholeLines), "");
            PangoRectangle ink, logical;
            whole.extents(&ink, &logical);
            const CGSize size = TextLayout::size(c.text, width);
            EXPECT_EQ(size, (CGSize{double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE}));
            EXPECT_EQ(TextLayout::firstBaseline(c.text, width), double(whole.baseline()) / PANGO_SCALE);
            EXPECT_EQ(TextLayout::inkRect(c.text, {0, 0, width, 0}),
                      (CGRect{double(ink.x) / PANGO_SCALE, double(ink.y) / PANGO_SCALE, double(ink.width) / PANGO_SCALE, double(ink.height) / PANGO_SCALE}));
        }
    }
}

// A word wider than its line breaks inside with nothing added to it: every line is as wide as
// its own characters (pango would add a hyphen that is in no text), whether the text is short,
// long enough to be laid out in items, or wrapped by characters.
TEST(Text, AWordBrokenInsideShowsOnlyItsOwnCharacters) {
    const Font f = Font::system(11);
    std::string version;
    while (version.size() < 40) version += "1.";
    const std::string sentence = "The update feed could not be loaded (the server answered 503); try again later. ";
    struct Case {
        std::string what;
        AttributedText text;
    } cases[] = {
        {"a short word", AttributedText("A word: " + std::string(60, 'W') + " ends here.", f)},
        {"a long version", AttributedText("Vantrel Zellow " + version + "2 is now available.", f)},
        {"a word longer than an item", AttributedText("The word " + TestSupport::lettersOnly(3000) + " ends here.", f)},
        {"by characters", AttributedText(sentence + sentence + "Done.", f, CGColor::black(), {TextAlignment::natural, LineBreakMode::byCharWrapping})},
    };
    // A line's width leaves out the spaces a break leaves at its end.
    const auto alone = [&](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return TextLayout::size(AttributedText(s, f)).width;
    };
    for (const Case& c : cases) {
        for (const CGFloat width : {97.0, 151.3}) {
            SCOPED_TRACE(c.what + " at width " + std::to_string(width));
            const auto lines = linesInside(c.text, width);
            ASSERT_GT(lines.size(), 2u);
            for (const auto& l : lines) EXPECT_NEAR(l.bounds.width(), alone(l.text), 0.5) << "[" << l.text << "]";
        }
    }
}

namespace {
// `count` combining acute accents: a letter before them makes one character of them all.
std::string accents(int count) {
    std::string marks;
    for (int i = 0; i < count; ++i) marks += "\u0301";
    return marks;
}
}  // namespace

// A letter with thousands of combining marks, longer than an item of the text engine and than
// the windows it is laid out in, is laid out whole, up to the engine's window: no line and no
// run that pango shapes starts inside it, whatever cuts the text into pieces. One longer still
// costs its length squared to shape whole, and is cut where text is cut. Nothing is lost.
TEST(Text, ALetterWithThousandsOfMarksIsNeverCutInside) {
    const Font f = Font::system(11);
    const std::string sentence = "The update feed could not be loaded (the server answered 503); try again later. ";
    std::string many;
    for (int i = 0; i < 24; ++i) many += "x" + accents(300) + (i % 3 ? " " : "");
    struct Case {
        std::string what, text;
        bool whole;  // every character in one piece
    } cases[] = {
        {"a letter alone", "a" + accents(2000), true},
        {"a letter in sentences", sentence + sentence + "W" + accents(2000) + " " + sentence, true},
        {"many letters, some in one word", many, true},
        {"a letter ending a long word", "The word " + TestSupport::lettersOnly(3000) + accents(1500) + " ends here.", true},
        {"a letter longer than a window", sentence + "W" + accents(3000) + " " + sentence, false},
    };
    ASSERT_LE(2 * 2000 + 1, TextEngine::wrapWindow);
    ASSERT_GT(2 * 3000 + 1, TextEngine::wrapWindow);
    for (const Case& c : cases) {
        // Where a character starts, by pango's reading of the whole text.
        const std::string& s = c.text;
        const int characters = int(g_utf8_strlen(s.c_str(), gssize(s.size())));
        std::vector<PangoLogAttr> attrs(std::size_t(characters) + 1);
        pango_get_log_attrs(s.c_str(), int(s.size()), -1, pango_language_get_default(), attrs.data(), characters + 1);
        std::vector<bool> starts(s.size() + 1, false);
        int character = 0;
        for (const char* p = s.c_str(); character <= characters; p = g_utf8_next_char(p), ++character)
            starts[std::size_t(p - s.c_str())] = attrs[std::size_t(character)].is_cursor_position;
        for (const std::size_t window : {TextEngine::wrapWindow, std::size_t(700)})
            for (const CGFloat width : {97.0, 300.0}) {
                SCOPED_TRACE(c.what + " in windows of " + std::to_string(window) + " at width " + std::to_string(width));
                std::lock_guard g(TextEngine::lock());
                const StackedLayout layout = TextEngine::makeLayout(AttributedText(s, f), width, window);
                std::size_t at = 0;
                int cut = 0;
                std::string joined;
                layout.forEachLine([&](const PangoLayoutLine* line, const PangoRectangle&, const PangoRectangle&, int) {
                    EXPECT_TRUE(starts[at] || !c.whole) << "a line starts inside a character, at byte " << at;
                    for (const GSList* r = line->runs; r; r = r->next) {
                        const auto* run = static_cast<const PangoGlyphItem*>(r->data);
                        const std::size_t from = at + std::size_t(run->item->offset - line->start_index);
                        cut += !starts[from];
                    }
                    joined.append(pango_layout_get_text(line->layout) + line->start_index, std::size_t(line->length));
                    at += std::size_t(line->length);
                });
                if (c.whole) {
                    EXPECT_EQ(cut, 0) << "runs shaped from inside a character";
                }
                EXPECT_EQ(joined, s);
            }
    }
}
