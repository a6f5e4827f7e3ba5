#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace TestSupport {

// A table of a source folder's main-thread checks: one row per check, grouped by file.
//
// A row names the function its own check stands in, as the compiler names it (unqualified;
// "operator()" in a lambda; words after a space are a note for the reader), and a call that
// reaches that check:
//  - an entry point's row is called on another thread, where the first check it meets stops
//    it: that check must be its own, so a check beneath it cannot stand in for it;
//  - a helper's row is for a check that no caller can reach first (it sits beneath an entry
//    point's own check): called on the main thread, the row must pass through it.
// No two rows may meet the same check, and every check written in the folder must have its
// row, so taking a check away makes its row meet another row's check or none, and adding one
// asks for a row.
struct MainThreadRow {
    enum class Kind { entryPoint, helper };
    std::string function;
    std::function<void()> call;
    Kind kind = Kind::entryPoint;
};
struct MainThreadFile {
    std::string file;  // below the table's folder
    std::vector<MainThreadRow> rows;
};
using MainThreadTable = std::vector<MainThreadFile>;

inline constexpr MainThreadRow::Kind helper = MainThreadRow::Kind::helper;

// Runs every row and fails the calling test for each row that does not meet its own check, and
// for each check written below `folder` without a row. `folder` is a module's folder as the
// code includes it ("Orrindle/Buttons", "AppKit"), found below the source root or Platform/.
void expectEachRowMeetsItsOwnCheck(const std::string& folder, const MainThreadTable& table);

// A check written in the sources: its file as the code includes it ("AppKit/NSMenu.cpp") and its
// line.
struct WrittenCheck {
    std::string file;
    unsigned line;
    auto operator<=>(const WrittenCheck&) const = default;
};
// Every `assertMainActor()` written in the C++ sources below a module's folder.
std::set<WrittenCheck> checksWrittenIn(const std::string& folder);

}  // namespace TestSupport
