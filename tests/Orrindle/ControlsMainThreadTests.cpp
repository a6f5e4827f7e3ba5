#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

#include "MainThreadTestSupport.hpp"
#include "Orrindle/Buttons/StyledButton.hpp"

namespace {

using namespace Orrindle;
using namespace OrrindleTest;

// Every folder of the kit that holds a main-thread check has its table: a test of
// KitOffTheMainThread named after the folder.
TEST(KitMainThreadTables, EveryFolderWithChecksHasItsTable) {
    std::set<std::string> tables;
    const auto* unit = ::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit->total_test_suite_count(); ++i) {
        const auto* suite = unit->GetTestSuite(i);
        if (std::string(suite->name()) != "KitOffTheMainThread") continue;
        for (int j = 0; j < suite->total_test_count(); ++j) tables.insert(suite->GetTestInfo(j)->name());
    }
    std::set<std::string> folders;
    for (const auto& check : TestSupport::checksWrittenIn("Orrindle")) {
        const auto slash = check.file.find('/', std::string("Orrindle/").size());
        folders.insert(check.file.substr(std::string("Orrindle/").size(), slash - std::string("Orrindle/").size()));
    }
    EXPECT_FALSE(folders.empty());
    for (const auto& folder : folders) EXPECT_TRUE(tables.contains(folder)) << "Orrindle/" << folder << " has no table";
}

// Without a test's handler the message is printed and the program stops.
TEST_F(KitOffTheMainThread, TheDefaultHandlerStopsTheProgramWithTheMessage) {
    auto styled = place(Runtime::make<StyledButton>(frame));
    EXPECT_DEATH(std::thread([&] { styled->setSelected(true); }).join(), "this code must run on the main actor");
}

}  // namespace
