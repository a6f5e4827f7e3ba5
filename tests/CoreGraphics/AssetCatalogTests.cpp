#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "CoreGraphics/AssetCatalog.hpp"
#include "CoreGraphics/CGContext.hpp"
#include "CoreGraphics/FontRegistry.hpp"
#include "CoreGraphics/FontSamples.hpp"
#include "CoreGraphics/TextEngine.hpp"
#include "CoreGraphics/TextLayout.hpp"
#include "Foundation/Bundle.hpp"
#include "Foundation/ResourceFile.hpp"
#include "TestSupport/FifoGuard.hpp"
#include "TestSupport/ScratchDirectory.hpp"

using namespace CoreGraphics;
using CoreGraphicsTests::copyFontRenamed;
namespace fs = std::filesystem;

namespace {
const std::string sampleDir = VZ_CG_SAMPLE_DIR;
const std::string bundle = sampleDir + "/CGSample_CGSample.bundle";

std::string read(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A scratch Assets directory, a new path each time: catalogues are remembered by path.
struct ScratchAssets {
    static inline int made = 0;
    fs::path dir = fs::temp_directory_path() / ("vz-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    ScratchAssets() { fs::create_directories(dir / "Assets"); }
    ~ScratchAssets() { fs::remove_all(dir); }
    void write(const std::string& file, const std::string& text) const { std::ofstream(dir / "Assets" / file) << text; }
};

// How many faces the application added to fontconfig, in all or of `family` only.
int applicationFonts(const std::string& family = {}) {
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    int n = 0;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        n += family.empty() ||
             (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch && family == reinterpret_cast<const char*>(name));
    }
    return n;
}

// A file of the system's fonts.
fs::path systemFontFile() {
    FcInit();
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetSystem);
    FcChar8* path = nullptr;
    if (!fonts || fonts->nfont == 0 || FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &path) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(path);
}
}  // namespace

TEST(Bundles, BuildLaysOutAppExtensionAndResourceBundles) {
    fs::path app = sampleDir + "/CGSample.app/Contents";
    EXPECT_TRUE(fs::is_regular_file(app / "MacOS" / "CGSampleApp"));
    EXPECT_TRUE(fs::is_directory(app / "Resources"));
    fs::path appex = app / "PlugIns" / "CGSample_Extension.appex" / "Contents";
    EXPECT_TRUE(fs::is_regular_file(appex / "MacOS" / "CGSampleExtension.so"));
    EXPECT_TRUE(fs::is_directory(appex / "Resources"));
    EXPECT_TRUE(fs::is_directory(app / "Resources" / "CGSample_CGSample.bundle" / "Resources" / "Assets"));

    std::string info = read(app / "Info.plist");
    EXPECT_NE(info.find("<key>CFBundleExecutable</key>\n\t<string>CGSampleApp</string>"), std::string::npos);
    EXPECT_NE(info.find("<key>CFBundleShortVersionString</key>\n\t<string>1.0.0</string>"), std::string::npos);
    EXPECT_NE(info.find("<string>org.vantrel.tests.cgsample-app</string>"), std::string::npos);
    std::string ext = read(appex / "Info.plist");
    EXPECT_NE(ext.find("<string>CGSampleExtension.so</string>"), std::string::npos);
    EXPECT_NE(ext.find("<string>SamplePrincipal</string>"), std::string::npos);

    EXPECT_TRUE(fs::is_regular_file(bundle + "/Info.plist"));
    EXPECT_TRUE(fs::is_regular_file(bundle + "/Resources/Rocket.ttf"));
    EXPECT_TRUE(fs::is_regular_file(bundle + "/Resources/Assets/knobs/sample-dial-03@2x.png"));
}

TEST(AssetCatalog, ImagesAndColoursAreSeparateNamespaces) {
    auto cat = AssetCatalog::forDirectory(bundle);
    EXPECT_EQ(cat, AssetCatalog::forDirectory(bundle + "/Resources/Assets"));  // one shared catalogue
    auto opened = Foundation::Bundle::withPath(bundle);
    ASSERT_TRUE(opened);
    EXPECT_EQ(AssetCatalog::forBundle(*opened), cat);

    auto bg = cat->image("background");
    EXPECT_EQ(bg->name(), "background");
    EXPECT_EQ(bg->size(), (CGSize{64, 32}));
    ASSERT_EQ(bg->representations().size(), 2u);
    EXPECT_EQ(bg->bestBitmap(2)->width(), 128);
    EXPECT_EQ(bg->bestBitmap(1)->width(), 64);
    EXPECT_EQ(cat->color("background"), CGColor::hex(0x1e2024));
    EXPECT_EQ(cat->color("accent"), CGColor::displayP3(1, 0.3, 0.1));
    EXPECT_EQ(cat->color("labelText"), CGColor::gray(0.9));
    EXPECT_EQ(cat->findImage("accent"), nullptr);
    EXPECT_EQ(cat->findColor("button"), std::nullopt);
    EXPECT_TRUE(cat->image("mask-dot")->isTemplate());
    EXPECT_FALSE(cat->image("button")->isTemplate());
    EXPECT_EQ(cat->image("knobs/sample-dial-01"), cat->image("knobs/sample-dial-01"));  // cached
    EXPECT_TRUE(cat->problems().empty());

    auto seq = cat->imageSequence("knobs/sample-dial-", 5);
    ASSERT_EQ(seq.size(), 5u);
    EXPECT_EQ(seq[4]->name(), "knobs/sample-dial-05");
    EXPECT_FALSE(seq[4]->isEmpty());
    auto names = cat->imageNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "knobs/sample-dial-03"), 1);
    EXPECT_EQ(cat->colorNames(), (std::vector<std::string>{"accent", "background", "labelText"}));
}

TEST(AssetCatalog, DialFramesShowTheirValue) {
    auto cat = AssetCatalog::forDirectory(bundle);
    // The value arc is lit at 7 o'clock in every frame past the first, never in the first.
    auto lit = [&](int frame) {
        auto bmp = cat->image("knobs/sample-dial-0" + std::to_string(frame))->bestBitmap(1);
        auto p = bmp->pixel(4, 30);
        return p.b > 0.6 && p.r < 0.5;
    };
    EXPECT_FALSE(lit(1));
    EXPECT_TRUE(lit(3));
    EXPECT_TRUE(lit(5));
}

TEST(AssetCatalog, MissingNamesGiveAnEmptyImageOrClear) {
    auto cat = AssetCatalog::forDirectory(bundle);
    auto img = cat->image("knobs/no-such-01");
    ASSERT_TRUE(img);
    EXPECT_TRUE(img->isEmpty());
    EXPECT_EQ(img->name(), "knobs/no-such-01");
    EXPECT_EQ(cat->color("noSuchColour"), CGColor::clear());
    EXPECT_TRUE(cat->image("../Info")->isEmpty());  // names never leave the catalogue
    auto nowhere = AssetCatalog::forDirectory("/nonexistent/Some.bundle");
    EXPECT_TRUE(nowhere->image("background")->isEmpty());
    EXPECT_TRUE(nowhere->imageNames().empty());

    // Drawing an empty image records it and paints nothing.
    CGContext ctx({10, 10}, true);
    ctx.draw(img, {0, 0, 10, 10});
    EXPECT_EQ(ctx.displayList().imageNames(), std::vector<std::string>{"knobs/no-such-01"});
    EXPECT_EQ(ctx.makeImage()->argb(5, 5), 0u);
}

TEST(AssetCatalog, RegisteredImagesAndColoursWinUntilRemoved) {
    auto cat = AssetCatalog::forDirectory(bundle);
    cat->registerImage("button", {120, 30});
    cat->registerImage("test/only", {7, 9}, true);
    cat->registerColor("background", CGColor::sRGB(1, 0, 0));
    EXPECT_EQ(cat->image("button")->size(), (CGSize{120, 30}));
    EXPECT_EQ(cat->image("test/only")->size(), (CGSize{7, 9}));
    EXPECT_TRUE(cat->image("test/only")->isTemplate());
    EXPECT_EQ(cat->color("background"), CGColor::sRGB(1, 0, 0));
    EXPECT_EQ(cat->image("background")->size(), (CGSize{64, 32}));  // the image namespace is untouched
    cat->removeRegistrations();
    EXPECT_EQ(cat->image("button")->size(), (CGSize{88, 27}));
    EXPECT_EQ(cat->findImage("test/only"), nullptr);

    auto mem = AssetCatalog::inMemory();
    mem->registerImage("x", {3, 4});
    EXPECT_EQ(mem->image("x")->size(), (CGSize{3, 4}));
    EXPECT_TRUE(mem->image("y")->isEmpty());
}

TEST(AssetCatalog, ColourNamesMayHoldBlanks) {
    ScratchAssets s;
    s.write("colors.txt",
            "Grey 85% 0.85 0.85 0.85 1\n"
            "Highlight/System 0.2 0.5 1 1 display-p3\n"
            "Dim Grey 0.3 1 gray\n"
            "1 2 3 4\n");
    auto cat = AssetCatalog::forDirectory(s.dir.string());
    EXPECT_EQ(cat->color("Grey 85%"), CGColor::sRGB(0.85, 0.85, 0.85, 1));
    EXPECT_EQ(cat->color("Highlight/System"), CGColor::displayP3(0.2, 0.5, 1, 1));
    EXPECT_EQ(cat->color("Dim Grey"), CGColor::gray(0.3, 1));
    ASSERT_EQ(cat->problems().size(), 1u) << "four numbers leave no name";
    EXPECT_NE(cat->problems()[0].find("colors.txt:4"), std::string::npos);
}

TEST(AssetCatalog, BadManifestLinesAreReportedAndSkipped) {
    ScratchAssets s;
    s.write("colors.txt",
            "# comment\n"
            "good 0.5 0.25 1 1\n"
            "short 1 2\n"
            "word 1 x 0 1\n"
            "space 1 0 0 1 cmyk\n"
            "grey 0.5 1 gray  # trailing comment\n");
    s.write("slices.txt",
            "# name axes left top right bottom\n"
            "broken horizontal 1 0 1\n"
            "broken diagonal 1 0 1 0\n"
            "broken both 1 -2 1 0\n");
    std::ofstream(s.dir / "Assets" / "broken.png") << "not a png";
    auto cat = AssetCatalog::forDirectory(s.dir.string());
    EXPECT_EQ(cat->color("good"), CGColor::sRGB(0.5, 0.25, 1, 1));
    EXPECT_EQ(cat->color("grey"), CGColor::gray(0.5, 1));
    EXPECT_EQ(cat->findColor("short"), std::nullopt);
    EXPECT_EQ(cat->findColor("word"), std::nullopt);
    EXPECT_TRUE(cat->image("broken")->isEmpty());
    auto problems = cat->problems();
    ASSERT_EQ(problems.size(), 7u);
    EXPECT_NE(problems[0].find("colors.txt:3"), std::string::npos);
    EXPECT_NE(problems[2].find("cmyk"), std::string::npos);
    EXPECT_NE(problems[3].find("slices.txt:2"), std::string::npos);
    EXPECT_NE(problems[4].find("slices.txt:3"), std::string::npos);
    EXPECT_NE(problems[5].find("slices.txt:4"), std::string::npos);
    EXPECT_NE(problems[6].find("broken.png"), std::string::npos);
}

// Catalogues are remembered per bundle path: each bundle keeps its own, and a bundle that had
// no Assets folder when first asked finds the one made afterwards.
TEST(AssetCatalog, EachBundlePathFindsItsOwnCatalogueAndOneMadeLater) {
    const fs::path root = fs::temp_directory_path() / ("vz-catalogues-" + std::to_string(::getpid()));
    struct Cleanup {
        fs::path p;
        ~Cleanup() { fs::remove_all(p); }
    } cleanup{root};
    auto makeBundle = [&](const std::string& name, const std::string& colour) {
        fs::create_directories(root / name / "Resources" / "Assets");
        std::ofstream(root / name / "Resources" / "Assets" / "colors.txt") << "tone " << colour << "\n";
        return (root / name).string();
    };
    const std::string red = makeBundle("Red.bundle", "1 0 0 1"), blue = makeBundle("Blue.bundle", "0 0 1 1");
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(AssetCatalog::forDirectory(red)->color("tone"), CGColor::sRGB(1, 0, 0, 1));
        EXPECT_EQ(AssetCatalog::forDirectory(blue)->color("tone"), CGColor::sRGB(0, 0, 1, 1));
    }
    EXPECT_EQ(AssetCatalog::forDirectory(red), AssetCatalog::forDirectory(red + "/Resources/Assets"));

    const std::string late = (root / "Late.bundle").string();
    fs::create_directories(late);
    EXPECT_EQ(AssetCatalog::forDirectory(late)->findColor("tone"), std::nullopt);
    makeBundle("Late.bundle", "0 1 0 1");
    EXPECT_EQ(AssetCatalog::forDirectory(late)->color("tone"), CGColor::sRGB(0, 1, 0, 1));
}

// A list or a font of a bundle that is a FIFO, or far larger than such a file can be (sparse,
// 400 MB), is refused at once with its path and the reason, and what else the bundle holds is
// still read: opening the catalogue neither waits for a writer nor reads the file whole.
class AssetCatalogFiles : public TestSupport::ScratchDirectoryTest {};

TEST_F(AssetCatalogFiles, ListsAndFontsThatAreNoSaneFilesAreRefusedWithoutWaiting) {
    const std::string atMost = "at most " + std::to_string(4 << 20) + ").",
                      fontAtMost = "at most " + std::to_string(FontRegistry::largestFontFile) + ").";
    struct Case {
        std::string file;  // in the bundle's Resources folder
        bool fifo;
        std::string why;
    } cases[] = {
        {"Assets/colors.txt", true, "could not be read: it is a FIFO, not a regular file."},
        {"Assets/colors.txt", false, "is too large to be a colour list (419430400 bytes; " + atMost},
        {"Assets/templates.txt", true, "could not be read: it is a FIFO, not a regular file."},
        {"Assets/templates.txt", false, "is too large to be a template list (419430400 bytes; " + atMost},
        {"Assets/slices.txt", true, "could not be read: it is a FIFO, not a regular file."},
        {"Assets/slices.txt", false, "is too large to be a slice list (419430400 bytes; " + atMost},
        {"fonts.txt", true, "could not be read: it is a FIFO, not a regular file."},
        {"fonts.txt", false, "is too large to be a font list (419430400 bytes; " + atMost},
        {"Hostile.ttf", true, "could not be read: it is a FIFO, not a regular file."},
        {"Hostile.ttf", false, "is too large to be a font (419430400 bytes; " + fontAtMost},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (c.fifo ? " as a FIFO" : " of 400 MB"));
        const fs::path resources = dir_ / ("Case" + std::to_string(++made) + ".bundle") / "Resources";
        fs::create_directories(resources / "Assets");
        std::ofstream(resources / "Assets/colors.txt") << "tone 1 0 0 1\n";
        std::ofstream(resources / "fonts.txt") << "Hostile-Face Hostile.ttf\n";
        const fs::path hostile = resources / c.file;
        fs::remove(hostile);
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(hostile.c_str(), 0600), 0);
        } else {
            std::ofstream{hostile};
            fs::resize_file(hostile, std::uintmax_t(400) << 20);
        }

        std::vector<std::string> problems;
        std::optional<CGColor> tone;
        EXPECT_TRUE(TestSupport::returnsWithoutAWriter({hostile.string()}, [&] {
            const auto cat = AssetCatalog::forDirectory(resources.parent_path().string());
            problems = cat->problems();
            tone = cat->findColor("tone");
        })) << "waited on the FIFO";
        const std::string refusal = "The file \"" + hostile.string() + "\" " + c.why;
        EXPECT_NE(std::find(problems.begin(), problems.end(), refusal), problems.end())
            << refusal << "\nnot among\n" << testing::PrintToString(problems);
        if (c.file != "Assets/colors.txt") {
            EXPECT_EQ(tone, CGColor::sRGB(1, 0, 0, 1)) << "the other lists are still read";
        }
    }
}

// A font list names files of its own bundle only: a name that leads outside its folder is
// refused with the name, and nothing is registered for it.
TEST_F(AssetCatalogFiles, AFontListNamesOnlyFilesInsideItsFolder) {
    const fs::path outside = dir_ / "Outside.ttf";
    std::ofstream(outside) << "not read";
    for (const std::string& named : {outside.string(), std::string("../Outside.ttf"), std::string("Fonts/../../Outside.ttf")}) {
        SCOPED_TRACE(named);
        const fs::path resources = dir_ / "Named.bundle" / "Resources";
        fs::create_directories(resources);
        std::ofstream(resources / "fonts.txt") << "Hostile-Face " << named << "\n";
        std::vector<std::string> problems;
        EXPECT_EQ(FontRegistry::registerFonts(resources.string(), &problems), 0);
        const std::string refusal = "The font list of \"" + resources.string() + "\" names \"" + named +
                                    "\", which is not a file inside its folder.";
        EXPECT_EQ(problems, std::vector<std::string>{refusal});
    }
}

// A file a list names on many lines, under any spelling or link, is added to fontconfig once,
// and every name answers with its face; so is a file named again later. The text engine
// starts afresh once for the whole list.
TEST_F(AssetCatalogFiles, AFontFileNamedManyTimesIsAddedOnce) {
    const fs::path resources = dir_ / "Many.bundle" / "Resources";
    fs::create_directories(resources / "Fonts");
    copyFontRenamed(bundle + "/Resources/Rocket.ttf", resources / "Fonts/Face.ttf", "Play", "Mani");
    fs::create_symlink("Fonts/Face.ttf", resources / "Alias.ttf");
    const std::string spellings[] = {"Fonts/Face.ttf", "./Fonts/Face.ttf", "Fonts//Face.ttf", "Alias.ttf"};
    std::ofstream list(resources / "fonts.txt");
    for (int i = 0; i < 100; ++i) list << "Many-Face-" << i << " " << spellings[i % 4] << "\n";
    list.close();

    std::vector<std::string> problems;
    const unsigned long generation = TextEngine::fontGeneration();
    EXPECT_EQ(FontRegistry::registerFonts(resources.string(), &problems), 100);
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_EQ(TextEngine::fontGeneration(), generation + 1);
    EXPECT_EQ(applicationFonts("Mani"), 1);
    ASSERT_TRUE(FontRegistry::registerFontFile((resources / "Alias.ttf").string(), "Many-Face-Later"));
    EXPECT_EQ(applicationFonts("Mani"), 1);
    for (const std::string name : {"Many-Face-0", "Many-Face-3", "Many-Face-99", "Many-Face-Later"}) {
        SCOPED_TRACE(name);
        const auto resolved = FontRegistry::resolve(Font::named(name, 12));
        EXPECT_FALSE(resolved.fallback);
        EXPECT_EQ(resolved.family, "Mani");
    }
}

// A list registers at most its first mostFontsPerList fonts; the rest are not looked at, and
// are reported once, with the list.
TEST_F(AssetCatalogFiles, AFontListRegistersNoMoreThanItsBound) {
    const fs::path resources = dir_ / "Long.bundle" / "Resources";
    fs::create_directories(resources);
    fs::copy_file(bundle + "/Resources/Rocket.ttf", resources / "Face.ttf");
    constexpr std::size_t bound = FontRegistry::mostFontsPerList;
    std::ofstream list(resources / "fonts.txt");
    list << "# comments and blank lines name no font\n\n";
    for (std::size_t i = 1; i <= bound; ++i) list << "Long-Face-" << i << " Face.ttf\n";
    // Past the bound, not even refused.
    for (std::size_t i = bound + 1; i <= bound + 3; ++i) list << "Long-Face-" << i << " ../Outside.ttf\n";
    list << "Long-Face-Last Face.ttf\n";
    list.close();

    std::vector<std::string> problems;
    EXPECT_EQ(FontRegistry::registerFonts(resources.string(), &problems), int(bound));
    EXPECT_EQ(problems, std::vector<std::string>{"The font list of \"" + resources.string() + "\" names " + std::to_string(bound + 4) +
                                                 " fonts, more than the " + std::to_string(bound) +
                                                 " one list may name; the last 4 are not registered."});
    struct Case {
        std::string name;
        bool registered;
    } cases[] = {{"Long-Face-1", true}, {"Long-Face-" + std::to_string(bound), true}, {"Long-Face-" + std::to_string(bound + 1), false},
                 {"Long-Face-Last", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FontRegistry::resolve(Font::named(c.name, 12)).fallback, !c.registered);
    }
}

// A file met again, by its path or under a number another file had before it (the system
// hands out the numbers of removed files again), is taken for what it holds now: a file changed
// in place, or made anew where one was removed, answers with its own face, and is added then.
TEST_F(AssetCatalogFiles, AFontFileMetAgainIsTakenForWhatItHoldsNow) {
    struct Case {
        const char* what;
        bool madeAnew;
        std::string before, after;  // families, as long as "Play"
    } cases[] = {{"changed in place", false, "Bfor", "Aftr"}, {"removed and made anew", true, "Rmvd", "Anew"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path resources = dir_ / (c.before + ".bundle") / "Resources", file = resources / "Face.ttf";
        fs::create_directories(resources);
        copyFontRenamed(bundle + "/Resources/Rocket.ttf", file, "Play", c.before);
        std::ofstream(resources / "fonts.txt") << c.before << "-Face Face.ttf\n";
        ASSERT_EQ(FontRegistry::registerFonts(resources.string()), 1);
        ASSERT_EQ(FontRegistry::resolve(Font::named(c.before + "-Face", 12)).family, c.before);
        if (c.madeAnew) fs::remove(file);
        copyFontRenamed(bundle + "/Resources/Rocket.ttf", file, "Play", c.after);
        std::ofstream(resources / "fonts.txt") << c.after << "-Face Face.ttf\n";
        ASSERT_EQ(FontRegistry::registerFonts(resources.string()), 1);
        EXPECT_EQ(FontRegistry::resolve(Font::named(c.after + "-Face", 12)).family, c.after);
        EXPECT_EQ(FontRegistry::resolve(Font::named(c.before + "-Face", 12)).family, c.before) << "the earlier name keeps its face";
        EXPECT_EQ(applicationFonts(c.after), 1);
    }
}

namespace {
// How many descriptors the process holds.
long openDescriptors() {
    long n = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) n += entry.exists();
    return n;
}

// Lists open the files they name by the walk that follows no link, for the scope.
struct WithoutOpenat2 {
    WithoutOpenat2() { Foundation::ResourceFile::walkBeneathForTesting(true); }
    ~WithoutOpenat2() { Foundation::ResourceFile::walkBeneathForTesting(false); }
};
}  // namespace

// A name that leads out of the list's folder through a link is refused as one that names an
// outside file; links that stay inside are followed. Inside means the folder the list is in:
// the rest of its bundle is outside too. Where the system has no openat2, a list follows no
// link at all, inside or out, and still opens the files it names by their own names.
TEST_F(AssetCatalogFiles, AFontListsLinksAreFollowedOnlyInsideItsFolder) {
    const fs::path system = systemFontFile();
    ASSERT_FALSE(system.empty()) << "no system font";
    struct Case {
        std::string what, named;
        std::vector<std::pair<std::string, fs::path>> links;  // link, where it leads
        bool kept, keptByTheWalk;
    } cases[] = {
        {"a link to a system font", "System.ttf", {{"System.ttf", system}}, false, false},
        {"a link to a system font folder", "Fonts/" + system.filename().string(), {{"Fonts", system.parent_path()}}, false, false},
        {"a link to a /proc file", "Status.ttf", {{"Status.ttf", "/proc/self/status"}}, false, false},
        {"a link to the bundle beside the folder", "Beside.ttf", {{"Beside.ttf", "../Beside.ttf"}}, false, false},
        {"a chain of links inside", "First.ttf", {{"First.ttf", "Second.ttf"}, {"Second.ttf", "Real/Face.ttf"}}, true, false},
        {"a folder link inside", "Linked/Face.ttf", {{"Linked", "Real"}}, true, false},
        {"a file in a folder", "Real/./Face.ttf", {}, true, true},
    };
    int made = 0;
    for (const bool walk : {false, true}) {
        std::optional<WithoutOpenat2> without;
        if (walk) without.emplace();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what + (walk ? " (by the walk)" : ""));
            const bool kept = walk ? c.keptByTheWalk : c.kept;
            const std::string name = "Linked-Face-" + std::to_string(++made);
            const fs::path resources = dir_ / ("Case" + std::to_string(made) + ".bundle") / "Resources";
            fs::create_directories(resources / "Real");
            fs::copy_file(bundle + "/Resources/Rocket.ttf", resources / "Real/Face.ttf");
            fs::copy_file(bundle + "/Resources/Rocket.ttf", resources.parent_path() / "Beside.ttf");
            for (const auto& [link, target] : c.links) fs::create_symlink(target, resources / link);
            std::ofstream(resources / "fonts.txt") << name << " " << c.named << "\n";

            std::vector<std::string> problems;
            const int before = applicationFonts();
            EXPECT_EQ(FontRegistry::registerFonts(resources.string(), &problems), kept ? 1 : 0);
            const auto resolved = FontRegistry::resolve(Font::named(name, 12));
            if (kept) {
                EXPECT_EQ(problems, std::vector<std::string>{});
                EXPECT_EQ(resolved.family, "Play");
            } else {
                EXPECT_EQ(problems, std::vector<std::string>{"The font list of \"" + resources.string() + "\" names \"" + c.named +
                                                             "\", which is not a file inside its folder."});
                EXPECT_TRUE(resolved.fallback);
                EXPECT_EQ(applicationFonts(), before) << "added to the application's fonts";
            }
        }
    }
}

namespace {
// What "RESET 123" in `font` looks like, drawn.
std::shared_ptr<CGImage> drawn(const std::string& font) {
    CGContext ctx({120, 30});
    ctx.drawText(AttributedText("RESET 123", Font::named(font, 16), CGColor::black()), {4, 4, 112, 22});
    return ctx.makeImage();
}
}  // namespace

// A font file is opened once and what it held then is read ever after: a FIFO renamed into its
// place once it was registered is never opened, neither to measure text in its face nor to draw
// its glyphs, and the face is still the file's. So for a file given by its path and for one a
// bundle's list names.
TEST_F(AssetCatalogFiles, AFontIsReadThroughTheFileItsCheckOpened) {
    // The same face under a third name, left in place, shows what the others must look like.
    const std::string text = "RESET 123";
    copyFontRenamed(bundle + "/Resources/Rocket.ttf", dir_ / "Kept.ttf", "Play", "Kept");
    ASSERT_TRUE(FontRegistry::registerFontFile((dir_ / "Kept.ttf").string(), "Kept-Face"));
    const auto original = drawn("Kept-Face");
    const CGFloat width = TextLayout::size(AttributedText(text, Font::named("Kept-Face", 16))).width;
    ASSERT_NE(width, TextLayout::size(AttributedText(text, Font::named("No-Such-Face", 16))).width);
    struct Case {
        std::string family;  // of the renamed copy, as long as "Play"
        bool byList;
    } cases[] = {{"Swap", false}, {"Swip", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byList ? "named by a list" : "given by its path");
        const fs::path resources = dir_ / (c.family + ".bundle") / "Resources";
        fs::create_directories(resources);
        const fs::path file = resources / "Face.ttf";
        copyFontRenamed(bundle + "/Resources/Rocket.ttf", file, "Play", c.family);
        const std::string name = c.family + "-Face";
        if (c.byList) {
            std::ofstream(resources / "fonts.txt") << name << " Face.ttf\n";
            ASSERT_EQ(FontRegistry::registerFonts(resources.string()), 1);
        } else {
            ASSERT_TRUE(FontRegistry::registerFontFile(file.string(), name));
        }
        ASSERT_EQ(FontRegistry::resolve(Font::named(name, 16)).family, c.family);

        const fs::path fifo = dir_ / "fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        fs::rename(fifo, file);
        CGFloat measured = 0;
        std::shared_ptr<CGImage> image;
        EXPECT_TRUE(TestSupport::returnsWithoutAWriter({file.string()}, [&] {
            measured = TextLayout::size(AttributedText(text, Font::named(name, 16))).width;
            image = drawn(name);
        })) << "opened the FIFO in the font's place";
        EXPECT_EQ(measured, width);
        ASSERT_TRUE(image && original);
        ASSERT_EQ(image->width(), original->width());
        ASSERT_EQ(image->height(), original->height());
        int differing = 0, painted = 0;
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x) {
                differing += image->argb(x, y) != original->argb(x, y);
                painted += (image->argb(x, y) >> 24) != 0;
            }
        EXPECT_GT(painted, 0);
        EXPECT_EQ(differing, 0) << "not drawn in the file's face";
    }
}


// A list of many fonts leaves the process no descriptor per font, once they are registered
// and once text is laid out and drawn in each: what a bundle lists cannot use up the
// descriptors a program needs to write its files.
TEST_F(AssetCatalogFiles, FontsHoldNoDescriptorOnceRegistered) {
    constexpr int fonts = 64;
    const fs::path resources = dir_ / "Many.bundle" / "Resources";
    fs::create_directories(resources);
    std::ofstream list(resources / "fonts.txt");
    for (int i = 0; i < fonts; ++i) {
        fs::copy_file(bundle + "/Resources/Dosis-Light.otf", resources / ("Face-" + std::to_string(i) + ".otf"));
        list << "Held-Face-" << i << " Face-" << i << ".otf\n";
    }
    list.close();
    const long before = openDescriptors();
    std::vector<std::string> problems;
    ASSERT_EQ(FontRegistry::registerFonts(resources.string(), &problems), fonts) << testing::PrintToString(problems);
    EXPECT_LE(openDescriptors(), before + 2) << "registered";
    for (int i = 0; i < fonts; ++i) {
        const Font face = Font::named("Held-Face-" + std::to_string(i), 14);
        ASSERT_FALSE(FontRegistry::resolve(face).fallback);
        CGContext ctx({100, 24});
        ctx.drawText(AttributedText("RESET 123", face, CGColor::black()), {2, 2, 96, 20});
        (void)ctx.makeImage();
    }
    EXPECT_LE(openDescriptors(), before + 2) << "laid out and drawn";
}

// A font the list names is a link that another program switches, as fast as it can, between a
// font inside the list's folder and a file outside it: reading the list never opens the file
// outside (the system tells each open of it), whatever the timing. With openat2 the link is
// followed while it leads inside; the walk that follows no link refuses it either way.
TEST_F(AssetCatalogFiles, ALinkSwitchedWhileAListIsReadNeverOpensAFileOutside) {
    const fs::path resources = dir_ / "Raced.bundle" / "Resources", outside = dir_ / "Outside.ttf";
    fs::create_directories(resources);
    fs::copy_file(bundle + "/Resources/Dosis-Light.otf", resources / "Real.otf");
    fs::copy_file(bundle + "/Resources/Dosis-Light.otf", outside);
    std::ofstream(resources / "fonts.txt") << "Raced-Face Face.otf\n";
    fs::create_symlink("Real.otf", resources / "Face.otf");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, outside.c_str(), IN_OPEN), 0);
    for (const bool walk : {false, true}) {
        SCOPED_TRACE(walk ? "by the walk" : "with openat2");
        std::optional<WithoutOpenat2> without;
        if (walk) without.emplace();
        std::atomic<bool> done{false};
        std::thread switcher([&] {
            for (long i = 0; !done; ++i) {
                const fs::path next = resources / "next";
                std::error_code ignored;
                fs::remove(next, ignored);
                fs::create_symlink(i % 2 ? outside : fs::path("Real.otf"), next, ignored);
                fs::rename(next, resources / "Face.otf", ignored);
            }
        });
        int registered = 0, refused = 0;
        for (int i = 0; i < 2000; ++i) {
            std::vector<std::string> problems;
            registered += FontRegistry::registerFonts(resources.string(), &problems);
            refused += int(problems.size());
        }
        done = true;
        switcher.join();
        inotify_event events[16];
        EXPECT_LE(::read(watch, events, sizeof events), 0) << "the file outside was opened";
        EXPECT_GT(refused, 0);
        if (walk) {
            EXPECT_EQ(registered, 0);
        } else {
            EXPECT_GT(registered, 0) << "the link was followed while it led inside";
        }
    }
    ::close(watch);
}
