/*
 * Checks the include layering of the Platform source tree by reading the files on disk, not by
 * compiling them. The one test first requires the top-level folders under Platform to match the
 * bottom-up list exactly. It then reads every .h, .hpp and .cpp file line by line and takes the
 * first path component of each include. That folder must not be a product folder, and it must not
 * sit higher in the order than the file's own folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Every layer includes only what lies below it: the platform's folders, from the bottom up, each
// include only their own and those before them (so the framework stand-ins never reach the
// programs' layer, Host), and the platform never knows the product.
TEST(Layering, NoFileIncludesALayerAboveIt) {
    // A folder's position in this list is its height: it may include its own height or anything
    // lower, so a new folder must be inserted here at its place.
    const std::vector<std::string> bottomUp = {"Runtime",      "Dispatch",   "Observation", "Combine", "Foundation", "OutputFiles",
                                               "AudioToolbox", "CoreGraphics", "Metal",     "QuartzCore", "AppKit",   "MetalKit",
                                               "CoreAudioKit", "SwiftUI",    "Sparkle",     "Host"};
    const std::vector<std::string> product = {"Pellicot", "Vantrel_Zellow_Extension", "Vantrel_Zellow", "Orrindle", "TessikShaders"};
    const std::filesystem::path platform = std::string(VZ_SOURCE_DIR) + "/Platform";

    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(platform))
        if (entry.is_directory()) folders.push_back(entry.path().filename().string());
    std::sort(folders.begin(), folders.end());
    std::vector<std::string> known = bottomUp;
    std::sort(known.begin(), known.end());
    // Comparing the sorted lists fails both on a folder missing from the order and on a listed
    // folder that no longer exists.
    ASSERT_EQ(folders, known) << "every folder of the platform has its place in the order";

    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(platform)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".hpp" && ext != ".cpp" && ext != ".h")) continue;
        ++files;
        // The first component below Platform names the file's layer, e.g.
        // Platform/Foundation/Text/X.hpp gives Foundation.
        const std::string layer = entry.path().lexically_relative(platform).begin()->string();
        const auto height = std::find(bottomUp.begin(), bottomUp.end(), layer);
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::size_t hash = line.find_first_not_of(" \t");
            if (hash == std::string::npos || line[hash] != '#' || line.find("include", hash) == std::string::npos) continue;
            // For #include "AppKit/View.hpp" the folder is AppKit; includes with no slash, such as
            // <vector>, are skipped.
            const std::size_t open = line.find_first_of("\"<", hash);
            const std::size_t slash = line.find('/', open);
            if (open == std::string::npos || slash == std::string::npos) continue;
            const std::string folder = line.substr(open + 1, slash - open - 1);
            const std::string where = entry.path().string() + ":" + std::to_string(number) + ": " + line;
            EXPECT_EQ(std::find(product.begin(), product.end(), folder), product.end()) << where;
            const auto included = std::find(bottomUp.begin(), bottomUp.end(), folder);
            if (included != bottomUp.end()) {
                // E.g. a file in Foundation (height 4) that includes Metal/... (height 8) fails
                // here.
                EXPECT_LE(included - bottomUp.begin(), height - bottomUp.begin()) << where;
            }
        }
    }
    // Keeps a wrong source path from passing with almost nothing checked.
    EXPECT_GT(files, 100u);
}
