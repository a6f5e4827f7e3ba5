/*
 * Checks a table of main-thread rows against the assertMainActor() calls written in a module's
 * sources. The sources are scanned line by line for written checks. Each row is then run, off the
 * main thread for an entry point or on it for a helper, with fatal errors captured and every met
 * check recorded, and the check it meets is matched to a written one. Failures go through gtest
 * without stopping the test: one for each row that misses its check and one for each check that no
 * row claims.
 */
#include "TestSupport/MainThreadTable.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "TestSupport/FatalErrorCapture.hpp"

namespace TestSupport {

namespace {

namespace fs = std::filesystem;

// The fatal error an entry point must stop with when called off the main thread; any other text,
// or none, fails its row.
constexpr const char* offMainThread = "this code must run on the main actor";

// A module's folder in the source tree: the kits at the root, the platform's below Platform/.
fs::path folderInSources(const std::string& folder) {
    // VZ_SOURCE_DIR is a macro giving the source tree's root.
    const fs::path root = VZ_SOURCE_DIR;
    return fs::is_directory(root / folder) ? root / folder : root / "Platform" / folder;
}

// The compiler names a file as it reached it: from the source folder, through the build tree's
// include links, or relative to where it ran; each ends with the path the code includes.
bool names(const std::string& compiled, const std::string& file) {
    // The character before the match must be '/', so "build/include/AppKit/NSMenu.cpp" names
    // "AppKit/NSMenu.cpp" but "XAppKit/NSMenu.cpp" does not.
    return compiled == file || (compiled.size() > file.size() && compiled.ends_with(file) && compiled[compiled.size() - file.size() - 1] == '/');
}

// Text from the first space on is the reader's note: "draw (second pass)" compares as "draw", and
// a name without a space is kept whole.
std::string functionOf(const MainThreadRow& row) { return row.function.substr(0, row.function.find(' ')); }

std::string describe(const MetCheck& check) { return check.file + ":" + std::to_string(check.line) + " in " + check.function + "()"; }

}  // namespace

std::set<WrittenCheck> checksWrittenIn(const std::string& folder) {
    std::set<WrittenCheck> checks;
    const fs::path dir = folderInSources(folder);
    // recursive_directory_iterator throws when the folder does not exist, so a wrong folder does
    // not read as a folder without checks.
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
        // Recorded as the code includes it, the folder plus the path below it: "AppKit" and
        // Sub/X.cpp give "AppKit/Sub/X.cpp", the form names() matches against.
        const std::string file = folder + "/" + entry.path().lexically_relative(dir).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        for (unsigned line = 1; std::getline(in, text); ++line) {
            const auto at = text.find("assertMainActor()");
            // A line where "//" appears at or before the call is taken as commented out: "//
            // assertMainActor()" counts for nothing, while a call followed by a trailing comment
            // still counts.
            if (at != std::string::npos && text.rfind("//", at) == std::string::npos) checks.insert({file, line});
        }
    }
    return checks;
}

void expectEachRowMeetsItsOwnCheck(const std::string& folder, const MainThreadTable& table) {
    const std::set<WrittenCheck> written = checksWrittenIn(folder);
    std::map<WrittenCheck, std::string> rowOf;

    for (const auto& group : table) {
        const std::string file = folder + "/" + group.file;
        for (const auto& row : group.rows) {
            const std::string name = group.file + " " + row.function;
            // A met check is the row's own when it lies in the row's file and in the function the
            // row names, whatever its line.
            const auto own = [&](const MetCheck& check) { return names(check.file, file) && check.function == functionOf(row); };
            std::optional<MetCheck> met;
            if (row.kind == MainThreadRow::Kind::entryPoint) {
                // On a fresh thread the first check met ends the call with a fatal error, so the
                // checks recorded stop at that one.
                const auto result = callOnAnotherThread(row.call);
                // Both are needed, a recorded check and the off-main-thread error; a row that
                // returns normally, or stops for another reason, fails here.
                if (result.checks.empty() || result.fatalError != offMainThread) {
                    ADD_FAILURE() << name << ": off the main thread, reported \"" << result.fatalError << "\" and met "
                                  << result.checks.size() << " checks, instead of stopping at its own";
                    continue;
                }
                // If the first check met belongs to another function, the call stopped there
                // before reaching its own.
                if (!own(result.checks.front())) {
                    ADD_FAILURE() << name << ": off the main thread, the first check met is " << describe(result.checks.front())
                                  << ", not its own";
                    continue;
                }
                met = result.checks.front();
            } else {
                // On the main thread no check fails; capture turns any other fatal error into an
                // exception, and the recorder collects every check the call passes.
                CaptureFatalErrors capture;
                RecordMainActorChecks recorder;
                try {
                    row.call();
                } catch (const std::exception& e) {
                    // The row is still examined after an exception, using the checks met before
                    // it.
                    ADD_FAILURE() << name << ": on the main thread, stopped with \"" << e.what() << "\"";
                }
                // Distinct lines are counted, so passing the same check several times counts once
                // while two different own checks fail the row; met ends as the last own check
                // seen.
                std::set<unsigned> lines;
                for (const auto& check : RecordMainActorChecks::metOnThisThread()) {
                    if (own(check)) {
                        lines.insert(check.line);
                        met = check;
                    }
                }
                if (lines.size() != 1) {
                    ADD_FAILURE() << name << ": on the main thread, passed through " << lines.size() << " checks of its own, not one";
                    continue;
                }
            }
            // met is set here: every branch that leaves it empty has already continued.
            const WrittenCheck check{file, met->line};
            // The met line must be one the scan found, so a row cannot be satisfied by a check the
            // scan ignored.
            if (!written.contains(check)) {
                ADD_FAILURE() << name << ": met " << describe(*met) << ", which is not written at " << file << ":" << met->line;
            } else if (const auto [other, added] = rowOf.emplace(check, name); !added) {
                ADD_FAILURE() << name << ": meets the same check as " << other->second << " (" << file << ":" << met->line << ")";
            }
        }
    }
    // Any written check that no row claimed fails, so adding a check demands a row; a check whose
    // row failed earlier is reported here too.
    for (const auto& check : written) {
        if (!rowOf.contains(check)) ADD_FAILURE() << "the check at " << check.file << ":" << check.line << " has no row";
    }
}

}  // namespace TestSupport
