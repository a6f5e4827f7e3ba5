#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CoreGraphics/CGContext.hpp"
#include "CoreGraphics/FontCopies.hpp"
#include "CoreGraphics/FontRegistry.hpp"
#include "CoreGraphics/FontSamples.hpp"
#include "CoreGraphics/TextLayout.hpp"
#include "Runtime/FileDescriptor.hpp"
#include "TestSupport/FifoGuard.hpp"
#include "TestSupport/MountNamespace.hpp"
#include "TestSupport/ScratchDirectory.hpp"

using namespace CoreGraphics;
namespace fs = std::filesystem;

namespace {
const std::string rocket = std::string(VZ_CG_SAMPLE_DIR) + "/CGSample_CGSample.bundle/Resources/Rocket.ttf";

// Someone the tests are not, for folders of another user's: only root can hand them over.
constexpr uid_t anotherUser = 4242;
bool canHandOver() { return ::geteuid() == 0; }

// A variable of the environment set (or, to "", removed) for the scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* was = std::getenv(name)) was_ = was;
        if (value.empty()) ::unsetenv(name);
        else ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (was_) ::setenv(name_, was_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> was_;
};

// A folder made at `path` with `mode`, `owner`'s: its path.
std::string folderAt(const fs::path& path, mode_t mode, uid_t owner = ::geteuid()) {
    fs::create_directories(path);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    if (owner != ::geteuid()) {
        EXPECT_EQ(::chown(path.c_str(), owner, gid_t(-1)), 0);
    }
    return path.string();
}

// A folder as a program leaves its copies: the user's own, closed to others, marked, with
// `copies`.
void copiesFolderAt(const fs::path& path, const std::vector<std::string>& copies) {
    folderAt(path, 0700);
    std::ofstream(path / FontCopies::mark);
    for (const std::string& copy : copies) std::ofstream(path / copy) << "a copy";
}

std::string copyOf(FontCopies& copies, const std::string& font, std::string& problem) {
    const Runtime::FileDescriptor fd(::open(font.c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_TRUE(fd) << font;
    return copies.copy(fd.get(), font, FontRegistry::largestFontFile, problem).value_or("");
}

class FontCopiesFolders : public TestSupport::ScratchDirectoryTest {};
}  // namespace

// The copies go to the runtime folder only where it is the user's own and closed to others, on
// a path no other user can change; else to the temporary folder, where that is such a path;
// else nowhere, and copy() says why. Their folder is the user's own, closed to others and
// marked, and goes with its owner; nothing is made in a folder not used.
TEST_F(FontCopiesFolders, GoOnlyWhereNoOtherUserCanReachThem) {
    enum class Where { runtime, temporary, nowhere };
    using Make = std::function<std::string(const fs::path& at)>;
    const auto own = [](const std::string& name, mode_t mode) -> Make {
        return [=](const fs::path& at) { return folderAt(at / name, mode); };
    };
    const auto theirs = [](const std::string& name) -> Make {
        return [=](const fs::path& at) { return folderAt(at / name, 0755, anotherUser); };
    };
    const auto linked = [](const std::string& name) -> Make {
        return [=](const fs::path& at) {
            folderAt(at / (name + "-real"), 0700);
            fs::create_symlink(at / (name + "-real"), at / name);
            return (at / name).string();
        };
    };
    const auto inOpenFolder = [](const std::string& name) -> Make {
        return [=](const fs::path& at) {
            folderAt(at / "open", 0777);
            return folderAt(at / "open" / name, 0700);
        };
    };
    const Make none = [](const fs::path&) { return std::string(); };
    struct Case {
        std::string what;
        Make runtime, temporary;
        Where where;
        bool handsOver;
    } cases[] = {
        {"the user's own runtime folder", own("runtime", 0700), own("tmp", 0700), Where::runtime, false},
        {"a runtime folder of another user", theirs("runtime"), own("tmp", 0700), Where::temporary, true},
        {"a runtime folder others may enter", own("runtime", 0755), own("tmp", 0700), Where::temporary, false},
        {"a runtime folder others may write", own("runtime", 0777), own("tmp", 0700), Where::temporary, false},
        {"a link to the user's own runtime folder", linked("runtime"), own("tmp", 0700), Where::temporary, false},
        {"the user's own runtime folder in a folder others may write", inOpenFolder("runtime"), own("tmp", 0700), Where::temporary, false},
        {"no runtime folder", none, own("tmp", 0700), Where::temporary, false},
        {"a relative runtime folder", [](const fs::path&) { return std::string("runtime"); }, own("tmp", 0700), Where::temporary, false},
        {"a sticky temporary folder others may write, as /tmp", none, own("tmp", 01777), Where::temporary, false},
        {"a temporary folder of another user", none, theirs("tmp"), Where::nowhere, true},
        {"a temporary folder in a folder others may write", none, inOpenFolder("tmp"), Where::nowhere, false},
        {"a temporary folder through a link", none, linked("tmp"), Where::nowhere, false},
        {"a temporary folder others may write, not sticky", none, own("tmp", 0777), Where::nowhere, false},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.handsOver && !canHandOver()) {
            std::printf("not tried, as only root can hand a folder over: %s\n", c.what.c_str());
            continue;
        }
        const fs::path at = dir_ / ("case" + std::to_string(++made));
        fs::create_directory(at);
        const std::string runtime = c.runtime(at), temporary = c.temporary(at);
        const ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", runtime), temporaryVariable("TMPDIR", temporary);
        {
            FontCopies copies;
            std::string problem;
            const std::string copy = copyOf(copies, rocket, problem);
            if (c.where == Where::nowhere) {
                EXPECT_EQ(copy, "");
                EXPECT_NE(problem, "");
                EXPECT_EQ(copies.folder(), "");
            } else {
                ASSERT_NE(copy, "") << problem;
                EXPECT_EQ(fs::path(copies.folder()).parent_path(), c.where == Where::runtime ? runtime : temporary);
                struct stat info {};
                ASSERT_EQ(::lstat(copies.folder().c_str(), &info), 0);
                EXPECT_TRUE(S_ISDIR(info.st_mode));
                EXPECT_EQ(info.st_uid, ::geteuid());
                EXPECT_EQ(info.st_mode & 07777, 0700u);
                EXPECT_EQ(TestSupport::namesIn(copies.folder()), (std::vector<std::string>{FontCopies::mark, "1.ttf"}));
                EXPECT_EQ(TestSupport::contentsOf(copy), TestSupport::contentsOf(rocket));
            }
        }
        for (const std::string& folder : {runtime, temporary})
            if (fs::path(folder).is_absolute() && fs::is_directory(folder)) {
                EXPECT_EQ(TestSupport::namesIn(folder), std::vector<std::string>{}) << "left in " << folder;
            }
    }
}

namespace {
// A program of the user's that copies a font into the folder the environment gives, tells the
// folder its copies are in, then ends at once by _exit (as after a lost display) or lives until
// end() kills it: either way it leaves its folder behind.
class CopyingProgram {
public:
    explicit CopyingProgram(bool lives) {
        int told[2];
        if (::pipe2(told, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            FontCopies copies;
            std::string problem;
            const std::string folder = copyOf(copies, rocket, problem).empty() ? "" : copies.folder();
            const std::string line = folder + "\n";
            if (::write(told[1], line.data(), line.size()) < 0) ::_exit(1);
            while (lives) ::pause();
            ::_exit(0);
        }
        ::close(told[1]);
        char c;
        for (ssize_t n; (n = ::read(told[0], &c, 1)) != 0 && c != '\n';)
            if (n > 0) folder_ += c;
        ::close(told[0]);
        if (!lives) end();
    }
    ~CopyingProgram() { end(); }
    CopyingProgram(const CopyingProgram&) = delete;
    CopyingProgram& operator=(const CopyingProgram&) = delete;

    void end() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    const std::string& folder() const { return folder_; }

private:
    pid_t pid_ = -1;
    std::string folder_;
};
}  // namespace

// The first copy of a process sweeps the folder it copies to of the folders the user's
// programs left there: only folders of the user's own, closed to others and marked, that no
// living program holds, and in them only the copies and the mark. A live program's folder,
// the user's own folders of such a name, anything else of that name, and a folder reached
// through a link stay. Run alone: the living program is a child of the test.
TEST_F(FontCopiesFolders, AreSweptOnlyWhereAProgramLeftThem) {
    const std::string base = folderAt(dir_ / "runtime", 0700);
    const ScopedVariable runtime("XDG_RUNTIME_DIR", base);
    const std::string elsewhere = (dir_ / "elsewhere").string();
    copiesFolderAt(elsewhere, {"1.ttf"});
    struct Case {
        std::string what, name;
        std::function<void(const fs::path& at)> plant;
        std::optional<std::vector<std::string>> kept;  // what is left in it; none where it is gone
        bool handsOver = false;
    } cases[] = {
        {"a folder left by a program", "vantrel-fonts-Left01", [](const fs::path& at) { copiesFolderAt(at, {"1.ttf", "2.otf", "3"}); },
         std::nullopt},
        {"a folder left with its hidden name", ".vantrel-fonts-Left02", [](const fs::path& at) { copiesFolderAt(at, {"1.ttf"}); },
         std::nullopt},
        {"a folder left before its first copy", ".vantrel-fonts-Left03", [](const fs::path& at) { copiesFolderAt(at, {}); },
         std::nullopt},
        {"the user's own folder of that name", "vantrel-fonts-backup",
         [](const fs::path& at) {
             folderAt(at, 0700);
             std::ofstream(at / "2024.txt") << "mine";
             std::ofstream(at / "notes.txt") << "mine";
         },
         std::vector<std::string>{"2024.txt", "notes.txt"}},
        {"the user's own folder of the hidden name", ".vantrel-fonts-backup",
         [](const fs::path& at) {
             folderAt(at, 0700);
             std::ofstream(at / "1.ttf") << "mine";
         },
         std::vector<std::string>{"1.ttf"}},
        {"a marked folder that holds a file of the user's too", "vantrel-fonts-shared",
         [](const fs::path& at) {
             copiesFolderAt(at, {"1.ttf"});
             std::ofstream(at / "notes.txt") << "mine";
         },
         std::vector<std::string>{"notes.txt"}},
        {"a marked folder others may enter", "vantrel-fonts-open",
         [](const fs::path& at) {
             copiesFolderAt(at, {"1.ttf"});
             fs::permissions(at, fs::perms(0755));
         },
         std::vector<std::string>{FontCopies::mark, "1.ttf"}},
        {"a marked folder of another user", "vantrel-fonts-theirs",
         [](const fs::path& at) {
             copiesFolderAt(at, {"1.ttf"});
             EXPECT_EQ(::chown(at.c_str(), anotherUser, gid_t(-1)), 0);
         },
         std::vector<std::string>{FontCopies::mark, "1.ttf"}, true},
        {"a link of that name to a marked folder", "vantrel-fonts-link", [&](const fs::path& at) { fs::create_symlink(elsewhere, at); },
         std::vector<std::string>{FontCopies::mark, "1.ttf"}},
        {"a FIFO of that name", "vantrel-fonts-fifo", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         std::vector<std::string>{}},
        {"a file of that name", "vantrel-fonts-file", [](const fs::path& at) { std::ofstream(at) << "mine"; }, std::vector<std::string>{}},
    };
    // Started before anything is planted, as each sweeps at its start: the living one first,
    // whose folder the other's start leaves.
    CopyingProgram living(true), ended(false);
    ASSERT_NE(ended.folder(), "");
    ASSERT_NE(living.folder(), "");
    std::vector<std::string> fifos;
    for (const Case& c : cases) {
        if (c.handsOver && !canHandOver()) continue;
        c.plant(fs::path(base) / c.name);
        fifos.push_back((fs::path(base) / c.name).string());
    }

    FontCopies sweeping;
    std::string problem, copy;
    ASSERT_TRUE(TestSupport::returnsWithoutAWriter(fifos, [&] { copy = copyOf(sweeping, rocket, problem); })) << "opened a FIFO";
    ASSERT_NE(copy, "") << problem;
    EXPECT_FALSE(fs::exists(ended.folder())) << "the folder of a program that ended";
    ASSERT_TRUE(fs::is_directory(living.folder())) << "the folder of a program still living";
    EXPECT_EQ(TestSupport::namesIn(living.folder()), (std::vector<std::string>{FontCopies::mark, "1.ttf"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.handsOver && !canHandOver()) continue;
        const fs::path at = fs::path(base) / c.name;
        if (!c.kept) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(at)));
        } else if (fs::is_directory(fs::symlink_status(at))) {
            EXPECT_EQ(TestSupport::namesIn(at), *c.kept);
        } else {
            EXPECT_TRUE(fs::exists(fs::symlink_status(at)));
        }
    }
    EXPECT_EQ(TestSupport::namesIn(elsewhere), (std::vector<std::string>{FontCopies::mark, "1.ttf"})) << "through the link";

    // Once the program is gone, the next start sweeps its folder, and leaves this process's.
    living.end();
    {
        FontCopies next;
        ASSERT_NE(copyOf(next, rocket, problem), "") << problem;
        EXPECT_FALSE(fs::exists(living.folder())) << "the folder of a program killed";
        EXPECT_TRUE(fs::exists(sweeping.folder())) << "the folder of a copier still living";
    }
}

// A copy is only ever a new file: a FIFO or a link at the name the next copy takes refuses that
// copy, without waiting on the FIFO or writing through the link.
TEST_F(FontCopiesFolders, AreNeverWrittenThroughAFifoOrALinkAtTheirName) {
    const ScopedVariable runtime("XDG_RUNTIME_DIR", folderAt(dir_ / "runtime", 0700));
    const fs::path outside = dir_ / "outside.ttf";
    std::ofstream(outside) << "not a copy";
    FontCopies copies;
    std::string problem;
    ASSERT_NE(copyOf(copies, rocket, problem), "") << problem;  // 1.ttf
    struct Case {
        std::string what;
        std::function<void(const fs::path& at)> plant;
    } cases[] = {
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a link to a file outside", [&](const fs::path& at) { fs::create_symlink(outside, at); }},
    };
    int next = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path at = fs::path(copies.folder()) / (std::to_string(++next) + ".ttf");
        c.plant(at);
        std::string copy;
        EXPECT_TRUE(TestSupport::returnsWithoutAWriter({at.string()}, [&] { copy = copyOf(copies, rocket, problem); }))
            << "opened the FIFO";
        EXPECT_EQ(copy, "");
        EXPECT_EQ(problem, std::strerror(EEXIST));
        EXPECT_EQ(TestSupport::contentsOf(outside.string()), "not a copy");
    }
}

// One process copies at most its bound of bytes; a copy the font library did not take gives its
// bytes back.
TEST_F(FontCopiesFolders, CopyNoMoreBytesThanTheirBound) {
    const ScopedVariable runtime("XDG_RUNTIME_DIR", folderAt(dir_ / "runtime", 0700));
    const std::size_t size = fs::file_size(rocket);
    FontCopies copies(2 * size + size / 2);
    std::string problem;
    const std::string first = copyOf(copies, rocket, problem);
    ASSERT_NE(first, "") << problem;
    ASSERT_NE(copyOf(copies, rocket, problem), "") << problem;
    EXPECT_EQ(copyOf(copies, rocket, problem), "");
    EXPECT_NE(problem.find("copies at most " + std::to_string(2 * size + size / 2)), std::string::npos) << problem;
    EXPECT_EQ(TestSupport::namesIn(copies.folder()), (std::vector<std::string>{FontCopies::mark, "1.ttf", "2.ttf"}));
    copies.remove(first);
    EXPECT_NE(copyOf(copies, rocket, problem), "") << problem;
}

namespace {
// What "RESET 123" in `font` looks like, as a digest of its pixels.
std::string pictureOf(const std::string& font) {
    CGContext ctx({120, 30});
    ctx.drawText(AttributedText("RESET 123", Font::named(font, 16), CGColor::black()), {4, 4, 112, 22});
    const auto image = ctx.makeImage();
    std::string pixels;
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) pixels += std::to_string(image->argb(x, y)) + ",";
    return std::to_string(std::hash<std::string>()(pixels));
}

// A tmpfs at `path`, in this process's own mount namespace; false where none can be made.
bool mountTmpfs(const fs::path& path, const std::string& options, unsigned long flags = 0) {
    fs::create_directories(path);
    return ::mount("tmpfs", path.c_str(), "tmpfs", flags, options.c_str()) == 0;
}

using TestSupport::ownMountNamespace;

// Whether a child can have mounts of its own.
bool mountsCanBeMade(const fs::path& scratch) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(ownMountNamespace() && mountTmpfs(scratch / "probe", "size=4k") ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A tmpfs at `path` with no room left.
bool fullTmpfs(const fs::path& path) {
    if (!mountTmpfs(path, "size=16k,mode=0700")) return false;
    const Runtime::FileDescriptor filler(::open((path / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    const std::string page(4096, 'x');
    while (filler && Runtime::writeAll(filler.get(), page.data(), page.size()) == 0) {
    }
    return bool(filler);
}
}  // namespace

// Where no copy can be made - the temporary folder full or read-only, the runtime folder not
// writable or another user's, a file-size limit, past the bytes a process copies - a bundle's
// font is read in place: it answers to its name with its face, and text in it looks the same
// as where it is copied; unless another user could put something in its place, and then it is
// refused with why. Each row is a program of its own (a death test starts the test binary
// afresh), with mounts of its own where it needs them.
TEST(FontCopiesRoom, FontsAreReadInPlaceWhereNoCopyCanBeMade) {
    // Set up once, by the test's own process: the programs it starts run this again and find it.
    const bool starter = !std::getenv("VZ_TEST_FONT_ROOM");
    if (starter) {
        std::string made = (fs::temp_directory_path() / "vz-font-room-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(made.data()));
        const fs::path scratch = made;
        for (const std::string bundle : {"Plain", "Large", "open/Open"}) fs::create_directories(scratch / (bundle + ".bundle/Resources"));
        // Renamed, so that no face of the system's answers in its place.
        CoreGraphicsTests::copyFontRenamed(rocket, scratch / "Plain.bundle/Resources/Plain.ttf", "Play", "Plai");
        std::ofstream(scratch / "Plain.bundle/Resources/fonts.txt") << "Plain-Face Plain.ttf\n";
        // The same where another user may put something in its place.
        fs::copy(scratch / "Plain.bundle/Resources", scratch / "open/Open.bundle/Resources");
        fs::permissions(scratch / "open", fs::perms::all);
        // Two fonts that the bytes a process copies do not hold both: the second is read in place.
        const fs::path large = scratch / "Large.bundle/Resources";
        fs::copy_file(std::string(VZ_CG_SAMPLE_DIR) + "/CGSample_CGSample.bundle/Resources/Dosis-Light.otf", large / "First.otf");
        fs::copy_file(scratch / "Plain.bundle/Resources/Plain.ttf", large / "Plain.ttf");
        for (const std::string file : {"First.otf", "Plain.ttf"}) fs::resize_file(large / file, FontCopies::mostBytes / 2 + 4096);
        std::ofstream(large / "fonts.txt") << "First-Face First.otf\nPlain-Face Plain.ttf\n";
        // What the face looks like, copied.
        ASSERT_EQ(FontRegistry::registerFonts((scratch / "Plain.bundle/Resources").string()), 1);
        ::setenv("VZ_TEST_FONT_PICTURE", pictureOf("Plain-Face").c_str(), 1);
        ::setenv("VZ_TEST_FONT_MOUNTS", mountsCanBeMade(scratch) ? "1" : "", 1);
        ::setenv("VZ_TEST_FONT_ROOM", scratch.c_str(), 1);
    }
    const fs::path scratch = std::getenv("VZ_TEST_FONT_ROOM");
    const bool mounts = *std::getenv("VZ_TEST_FONT_MOUNTS") != 0;

    struct Case {
        std::string what, bundle;
        bool hasRuntime;  // a runtime folder of the user's own, closed to others, else none
        // In the program, before its first font: false where it cannot be set up.
        std::function<bool(const fs::path& runtime, const fs::path& temporary)> setUp;
        bool needsMounts, handsOver;
        // Once the fonts are registered: what is wrong, if anything.
        std::function<std::string(const fs::path& runtime, const fs::path& temporary)> check = nullptr;
        // Where the font is refused rather than read in place: the end of why.
        std::string refusal = "";
    } cases[] = {
        {"the temporary folder full", "Plain", false, [](const fs::path&, const fs::path& temporary) { return fullTmpfs(temporary); }, true,
         false},
        {"the temporary folder read-only", "Plain", false,
         [](const fs::path&, const fs::path& temporary) { return mountTmpfs(temporary, "mode=0700", MS_RDONLY); }, true, false},
        {"the runtime folder read-only, the temporary one full", "Plain", true,
         [](const fs::path& runtime, const fs::path& temporary) {
             return mountTmpfs(runtime, "mode=0700", MS_RDONLY) && fullTmpfs(temporary);
         },
         true, false},
        {"the runtime folder read-only", "Plain", true,
         [](const fs::path& runtime, const fs::path&) { return mountTmpfs(runtime, "mode=0700", MS_RDONLY); }, true, false,
         [](const fs::path&, const fs::path& temporary) {
             return fs::path(FontCopies::shared().folder()).parent_path() == temporary ? "" : "not copied to the temporary folder";
         }},
        {"a runtime folder of another user", "Plain", true,
         [](const fs::path& runtime, const fs::path&) { return ::chown(runtime.c_str(), anotherUser, gid_t(-1)) == 0; }, false, true,
         [](const fs::path& runtime, const fs::path&) { return TestSupport::namesIn(runtime).empty() ? "" : "made in their folder"; }},
        {"a file-size limit below the font's size", "Plain", true,
         [](const fs::path&, const fs::path&) {
             const rlimit eightKilobytes{8 << 10, 8 << 10};
             return ::setrlimit(RLIMIT_FSIZE, &eightKilobytes) == 0;
         },
         false, false},
        {"a file-size limit, the bundle in a folder others may write", "open/Open", true,
         [](const fs::path&, const fs::path&) {
             const rlimit eightKilobytes{8 << 10, 8 << 10};
             return ::setrlimit(RLIMIT_FSIZE, &eightKilobytes) == 0;
         },
         false, false, nullptr, "(File too large), nor read in place: another user can change " + (scratch / "open").string() + "/"},
        {"past the bytes a process copies", "Large", true, [](const fs::path&, const fs::path&) { return true; }, false, false,
         [](const fs::path&, const fs::path&) {
             return TestSupport::namesIn(FontCopies::shared().folder()) == std::vector<std::string>{FontCopies::mark, "1.otf"}
                        ? ""
                        : "not the first font alone copied";
         }},
    };
    const auto drawInPlace = [&](const Case& c, const fs::path& runtime, const fs::path& temporary) {
        const auto fail = [](const std::string& why) {
            std::fprintf(stderr, "%s\n", why.c_str());
            std::_Exit(1);
        };
        if ((c.needsMounts && !ownMountNamespace()) || !c.setUp(runtime, temporary)) fail("not set up");
        if (c.hasRuntime) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("TMPDIR", temporary.c_str(), 1);
        std::vector<std::string> problems;
        const int fonts = !c.refusal.empty() ? 0 : c.bundle == "Large" ? 2 : 1;
        const int registered = FontRegistry::registerFonts((scratch / (c.bundle + ".bundle/Resources")).string(), &problems);
        if (registered != fonts) fail(std::to_string(registered) + " registered: " + testing::PrintToString(problems));
        const auto face = FontRegistry::resolve(Font::named("Plain-Face", 16));
        if (!c.refusal.empty()) {
            if (problems.size() != 1 || problems[0].find(c.refusal) == std::string::npos || !face.fallback)
                fail("not refused so: " + testing::PrintToString(problems));
            std::exit(0);
        }
        if (face.fallback || face.family != "Plai") fail("resolved to " + face.family);
        if (pictureOf("Plain-Face") != std::getenv("VZ_TEST_FONT_PICTURE")) fail("drawn otherwise");
        if (c.check)
            if (const std::string wrong = c.check(runtime, temporary); !wrong.empty()) fail(wrong);
        std::exit(0);
    };
    int made = 0;
    for (const Case& c : cases) {
        ++made;
        if ((c.needsMounts && !mounts) || (c.handsOver && !canHandOver())) {
            if (starter) std::printf("not tried, as this user cannot %s: %s\n", c.needsMounts ? "mount" : "hand a folder over", c.what.c_str());
            continue;
        }
        const fs::path at = scratch / ("case" + std::to_string(made));
        if (starter) {
            folderAt(at / "runtime", 0700);
            folderAt(at / "tmp", 0700);
        }
        EXPECT_EXIT(drawInPlace(c, at / "runtime", at / "tmp"), testing::ExitedWithCode(0), "") << c.what;
    }

    if (starter) {
        fs::remove_all(scratch);
        for (const char* variable : {"VZ_TEST_FONT_ROOM", "VZ_TEST_FONT_PICTURE", "VZ_TEST_FONT_MOUNTS"}) ::unsetenv(variable);
    }
}

// A program that ends removes its copies' folder; one that ends abruptly (a lost display, a
// crash) leaves it, and the next program to copy fonts removes it, leaving the folder of a
// program still running. Each run is a program of its own.
TEST(FontCopiesRoom, GoWithTheirProgramOrAtTheNextStart) {
    // Set up once, by the test's own process: the programs it starts run this again and find it.
    const bool starter = !std::getenv("VZ_TEST_FONT_COPIES");
    std::optional<FontCopies> running;  // this process, still running
    if (starter) {
        std::string made = (fs::temp_directory_path() / "vz-font-copies-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(made.data()));
        ::setenv("VZ_TEST_FONT_COPIES", made.c_str(), 1);
    }
    const fs::path runtime = std::getenv("VZ_TEST_FONT_COPIES");
    const ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", runtime.string());
    if (starter) {
        running.emplace();
        std::string problem;
        ASSERT_NE(copyOf(*running, rocket, problem), "") << problem;
        ::setenv("VZ_TEST_FONT_RUNNING", running->folder().c_str(), 1);
    }
    // The programs run the checks between them too, up to their own.
    const fs::path runningFolder = std::getenv("VZ_TEST_FONT_RUNNING");
    const auto copyAndEnd = [&](bool abruptly) {
        if (!FontRegistry::registerFontFile(rocket, "Copied-Face")) std::_Exit(3);
        if (abruptly) std::_Exit(0);
        std::exit(0);
    };
    const auto others = [&] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(runtime))
            if (entry.path() != runningFolder) found.push_back(entry.path());
        return found;
    };

    EXPECT_EXIT(copyAndEnd(true), testing::ExitedWithCode(0), "");
    const auto left = others();
    ASSERT_EQ(left.size(), 1u) << testing::PrintToString(left);
    EXPECT_EQ(left[0].filename().string().rfind(FontCopies::folderPrefix, 0), 0u) << left[0];
    EXPECT_EQ(TestSupport::namesIn(left[0]), (std::vector<std::string>{FontCopies::mark, "1.ttf"}));

    EXPECT_EXIT(copyAndEnd(false), testing::ExitedWithCode(0), "");
    EXPECT_EQ(others(), std::vector<fs::path>{}) << "the abandoned folder and the program's own are gone";
    ASSERT_TRUE(fs::is_directory(runningFolder)) << "the folder of a program still running";
    EXPECT_EQ(TestSupport::namesIn(runningFolder), (std::vector<std::string>{FontCopies::mark, "1.ttf"}));

    running.reset();
    EXPECT_EQ(TestSupport::namesIn(runtime), std::vector<std::string>{});
    fs::remove_all(runtime);
    ::unsetenv("VZ_TEST_FONT_COPIES");
    ::unsetenv("VZ_TEST_FONT_RUNNING");
}
