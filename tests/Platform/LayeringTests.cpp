#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Every layer uses only what lies below it: the platform's folders, from the bottom up, each
// include and link only their own and those before them (so the framework stand-ins never reach
// the programs' layer, Host), and the platform never knows the product.
namespace {

const std::vector<std::string> bottomUp = {"Runtime",      "Dispatch",     "Observation", "Combine",    "Foundation", "OutputFiles",
                                           "AudioToolbox", "CoreGraphics", "Metal",       "QuartzCore", "AppKit",     "MetalKit",
                                           "CoreAudioKit", "SwiftUI",      "Sparkle",     "Host"};
const std::vector<std::string> product = {"Pellicot", "Vantrel_Zellow_Extension", "Vantrel_Zellow", "Orrindle", "TessikShaders"};
const std::filesystem::path platform = std::string(VZ_SOURCE_DIR) + "/Platform";

// A layer's place from the bottom; past the end for what is no layer.
std::ptrdiff_t heightOf(const std::string& layer) { return std::find(bottomUp.begin(), bottomUp.end(), layer) - bottomUp.begin(); }

// The layer a folder of the source tree belongs to ("Platform/Host/AudioHost": "Host"); empty
// outside Platform/.
std::string layerOf(const std::string& folder) {
    const std::string prefix = "Platform/";
    if (folder.rfind(prefix, 0) != 0) return {};
    return folder.substr(prefix.size(), folder.find('/', prefix.size()) - prefix.size());
}

TEST(Layering, EveryFolderOfThePlatformHasItsPlaceInTheOrder) {
    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(platform))
        if (entry.is_directory()) folders.push_back(entry.path().filename().string());
    std::sort(folders.begin(), folders.end());
    std::vector<std::string> known = bottomUp;
    std::sort(known.begin(), known.end());
    EXPECT_EQ(folders, known);
}

TEST(Layering, NoFileIncludesALayerAboveIt) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(platform)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".hpp" && ext != ".cpp" && ext != ".h")) continue;
        ++files;
        const std::string layer = entry.path().lexically_relative(platform).begin()->string();
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::size_t hash = line.find_first_not_of(" \t");
            if (hash == std::string::npos || line[hash] != '#' || line.find("include", hash) == std::string::npos) continue;
            const std::size_t open = line.find_first_of("\"<", hash);
            const std::size_t slash = line.find('/', open);
            if (open == std::string::npos || slash == std::string::npos) continue;
            const std::string folder = line.substr(open + 1, slash - open - 1);
            const std::string where = entry.path().string() + ":" + std::to_string(number) + ": " + line;
            EXPECT_EQ(std::find(product.begin(), product.end(), folder), product.end()) << where;
            if (heightOf(folder) < std::ptrdiff_t(bottomUp.size())) {
                EXPECT_LE(heightOf(folder), heightOf(layer)) << where;
            }
        }
    }
    EXPECT_GT(files, 100u);
}

// A forward declaration and a link need no include: the links each target under Platform/
// declares, as the build wrote them down, are held to the same order. A target may link its own
// layer, those below it and libraries from outside the project, nothing else of the project.
TEST(Layering, NoTargetLinksALayerAboveItOrTheProduct) {
    const std::string table = std::string(VZ_BINARY_DIR) + "/platform-links.txt";
    std::ifstream in(table);
    ASSERT_TRUE(in) << table;
    std::set<std::string> layersWithTargets;
    std::size_t links = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (line.back() == '\t') fields.emplace_back();
        ASSERT_TRUE(fields.size() == 2 || fields.size() == 4) << table << ": " << line;
        const std::string& target = fields[0];
        const std::string layer = layerOf(fields[1]);
        ASSERT_LT(heightOf(layer), std::ptrdiff_t(bottomUp.size())) << target << " (" << fields[1] << ") is in no layer";
        layersWithTargets.insert(layer);
        if (fields.size() == 2 || fields[3].empty()) continue;
        ++links;
        const std::string what = target + " (" + fields[1] + ") links " + fields[2] + " (" + fields[3] + ")";
        const std::string linkedLayer = layerOf(fields[3]);
        if (linkedLayer.empty()) {
            ADD_FAILURE() << what << ": outside the platform";
        } else {
            EXPECT_LE(heightOf(linkedLayer), heightOf(layer)) << what << ": a layer above it";
        }
    }
    // The table is whole: every layer has its targets, linking those below.
    EXPECT_EQ(layersWithTargets, std::set<std::string>(bottomUp.begin(), bottomUp.end()));
    EXPECT_GT(links, 40u);
}

}  // namespace
