#pragma once
#include <gtest/gtest.h>

#include <string>

#include "ControlTestSupport.hpp"
#include "TestSupport/FatalErrorCapture.hpp"
#include "TestSupport/MainThreadTable.hpp"

namespace OrrindleTest {

using TestSupport::helper;
using TestSupport::MainThreadTable;

// The kit's main-thread checks, one test per folder of the kit, named after the folder: each
// row of the table meets its own check, and every check of the folder has its row.
class KitOffTheMainThread : public ControlTest {
protected:
    static void expectEachRowMeetsItsOwnCheck(const MainThreadTable& table) {
        TestSupport::expectEachRowMeetsItsOwnCheck(std::string("Orrindle/") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                                   table);
    }
    static constexpr CGRect frame{0, 0, 80, 24};
};

}  // namespace OrrindleTest
