#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Every layer includes only what lies below it: the platform never knows the product, and the
// framework stand-ins never reach the programs' layer (Host) built on them.
TEST(Layering, NoFileIncludesALayerAboveIt) {
    struct Rule {
        const char* name;
        const char* skipped;  // a folder below Platform/ the rule does not hold for, or ""
        std::vector<std::string> above;
    };
    const Rule rules[] = {
        {"the platform and the product", "", {"Pellicot/", "Vantrel_Zellow_Extension/", "Vantrel_Zellow/", "Orrindle/", "TessikShaders/"}},
        {"the framework stand-ins and the programs' host", "Host", {"Host/"}},
    };
    const std::filesystem::path platform = std::string(VZ_SOURCE_DIR) + "/Platform";
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.name);
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(platform)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".hpp" && ext != ".cpp" && ext != ".h" && ext != ".mm")) continue;
            if (*rule.skipped && *entry.path().lexically_relative(platform).begin() == rule.skipped) continue;
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const std::size_t hash = line.find_first_not_of(" \t");
                if (hash == std::string::npos || line[hash] != '#' || line.find("include", hash) == std::string::npos) continue;
                const std::size_t open = line.find_first_of("\"<", hash);
                if (open == std::string::npos) continue;
                const std::string target = line.substr(open + 1);
                for (const std::string& folder : rule.above)
                    EXPECT_NE(target.rfind(folder, 0), 0u) << entry.path().string() << ":" << number << ": " << line;
            }
        }
        EXPECT_GT(files, 100u);
    }
}
