#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "TestSupport/MainThreadTable.hpp"

namespace {

namespace fs = std::filesystem;

// Main-thread checks stand only in the modules whose tests hold a table of them (the kit's, one
// per folder; the platform's AppKit and Sparkle; the application's), so a check added anywhere
// asks for its row.
TEST(MainThreadChecks, StandOnlyInModulesWithATable) {
    const std::set<std::string> tabled = {"Orrindle", "AppKit", "Sparkle", "Vantrel_Zellow"};
    const fs::path root = VZ_SOURCE_DIR;
    std::set<std::string> modules;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name != "Platform" && name != "tests" && !name.starts_with("build") && !name.starts_with("."))
            modules.insert(name);
    }
    for (const auto& entry : fs::directory_iterator(root / "Platform"))
        if (entry.is_directory()) modules.insert(entry.path().filename().string());

    std::set<std::string> withChecks;
    for (const auto& module : modules)
        if (!TestSupport::checksWrittenIn(module).empty()) withChecks.insert(module);
    EXPECT_EQ(withChecks, tabled);
}

}  // namespace
