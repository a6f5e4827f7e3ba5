#include <gtest/gtest.h>

#include "Sparkle/SPUStandardUpdaterController.hpp"
#include "SparkleTestSupport.hpp"
#include "TestSupport/MainThreadTable.hpp"

namespace {

// The update framework's entry points, called from another thread, stop at their own check
// before they change anything; every check of the module has its row.
TEST(UpdaterOffTheMainThread, StopsAtTheEntryPointsOwnCheck) {
    auto updater = Sparkle::SPUUpdater::make(nullptr, nullptr, nullptr);

    TestSupport::expectEachRowMeetsItsOwnCheck(
        "Sparkle", {
                       {"SPUStandardUpdaterController.cpp",
                        {{"make", [] { (void)Sparkle::SPUStandardUpdaterController::make(false, nullptr, nullptr); }}}},
                       {"SPUUpdater.cpp",
                        {
                            {"startUpdater", [&] { (void)updater->startUpdater(); }},
                            {"checkForUpdates", [&] { updater->checkForUpdates(); }},
                        }},
                   });

    // Nothing was changed on the way.
    EXPECT_FALSE(updater->isStarted());
    EXPECT_EQ(updater->checkCount(), 0u);
}

}  // namespace
