#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "OutputFileFixture.hpp"
#include "OutputFiles/OutputFile.hpp"
#include "OutputFiles/detail/Seams.hpp"

using namespace OutputFilesTests;
using OutputFiles::OutputFile;

TEST_F(OutputFileTest, NamesUpToTheFileSystemsLimitAreWritten) {
    for (std::size_t length : {std::size_t(240), std::size_t(249), std::size_t(255)}) {
        const std::string name = std::string(length - 4, 'n') + ".txt";
        OutputFile::writeText(path(name), "whole\n");
        EXPECT_EQ(read(name), "whole\n") << length;
        std::filesystem::remove(path(name));
    }
    // Cut at a character boundary: the temporary name of a long UTF-8 name is still UTF-8.
    std::string accented;
    while (accented.size() < 250) accented += "\xC3\xA9";  // é
    OutputFile::writeText(path(accented), "x");
    EXPECT_EQ(files(), std::vector<std::string>{accented});
    std::filesystem::remove(path(accented));

    try {
        OutputFile::writeText(path(std::string(256, 'n')), "x");
        ADD_FAILURE() << "a name longer than the file system allows was accepted";
    } catch (const OutputFile::CannotWrite& e) {
        EXPECT_NE(std::string(e.what()).find("File name too long"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(files().empty());
}

// A path as long as the system takes (up to PATH_MAX - 1 bytes) is written however it is
// written: new, replaced or written over, though its staged file's own path is longer than any
// path may be.
TEST_F(OutputFileTest, PathsUpToTheSystemsLimitAreWritten) {
    for (std::size_t length : {std::size_t(4081), std::size_t(4090), std::size_t(PATH_MAX - 1)}) {
        const std::string folder = deepFolder(path("deep"), length), file = folder + "/out.bin";
        ASSERT_EQ(file.size(), length);
        std::filesystem::create_directories(folder);
        for (const char* how : {"new", "replaced", "written over"}) {
            SCOPED_TRACE(std::to_string(length) + " bytes, " + how);
            const std::string fresh = std::string(how) + "\n";
            if (how != std::string("new")) {
                std::ofstream(file) << "old";
            }
            if (how == std::string("written over")) {
                ASSERT_EQ(::link(file.c_str(), path("other.bin").c_str()), 0);
            }
            try {
                OutputFile::writeText(file, fresh);
            } catch (const OutputFile::CannotWrite& e) {
                ADD_FAILURE() << e.what();
            }
            EXPECT_EQ(contentsOf(file), fresh);
            EXPECT_EQ(namesIn(folder), std::vector<std::string>{"out.bin"});
            std::filesystem::remove(file);
            std::filesystem::remove(path("other.bin"));
        }
        removeTree(path("deep"), folder);
    }
}

namespace {

// Puts a link to `target` in the place of the staged file `name` in `folder`, as someone who
// may change the folder can.
struct StagedSwap {
    static inline std::string target;
    static void swap(int folder, const char* name) {
        ::unlinkat(folder, name, 0);
        (void)!::symlinkat(target.c_str(), folder, name);
    }
};

}  // namespace

// Where someone who may change the folder puts a link to another's file in the staged file's
// place, as it appears or once it is filled, the writer neither writes through the link nor puts
// it in place: the new file is refused, with nothing written, and the other's file stays as it
// was. The link is not the writer's to remove.
TEST_F(OutputFileTest, ANewFileIsNeitherWrittenThroughNorReplacedByALinkInItsStagedFilesPlace) {
    const std::string secret = write("secret.txt", "secret"), target = path("folder/new.txt");
    ::chmod(secret.c_str(), 0600);
    std::filesystem::create_directory(path("folder"));
    StagedSwap::target = secret;
    for (const bool asItAppears : {true, false}) {
        SCOPED_TRACE(asItAppears ? "as it appears" : "once it is filled");
        std::optional<SwappedSeam<void (*)(int, const char*)>> swapped;
        if (asItAppears) swapped.emplace(&OutputFiles::detail::Seams::created, &StagedSwap::swap);
        try {
            OutputFile::write(target, [&](int fd) {
                put(fd, "new");
                if (!asItAppears) {
                    const std::filesystem::path at = pathOf(fd);
                    const int folder = ::open(at.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
                    StagedSwap::swap(folder, at.filename().c_str());
                    ::close(folder);
                }
            });
            ADD_FAILURE() << "written";
        } catch (const OutputFile::CannotWrite& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("cannot write " + target + ": its new content's staged copy " + path("folder/new.txt.partial-"), 0), 0u)
                << message;
            EXPECT_NE(message.find(" was replaced while being written"), std::string::npos) << message;
        }
        EXPECT_EQ(contentsOf(secret), "secret");
        EXPECT_EQ(modeOf(secret), 0600u);
        EXPECT_EQ(kindOf(target), Kind::missing);
        const std::vector<std::string> left = partialsIn(path("folder"));
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(kindOf(path("folder/" + left[0])), Kind::link);
        std::filesystem::remove(path("folder/" + left[0]));
    }
}

// Without /proc (a sandbox, a chroot), the same: the fill writes through the staged file's
// descriptor, so a link put at its name as it appears receives nothing. Run in a mount namespace
// of its own, where the test may make one.
TEST_F(OutputFileTest, WithoutProcALinkAtTheStagedNameReceivesNothing) {
    if (!mayMount()) GTEST_SKIP() << "this process may not unmount /proc in a mount namespace of its own";
    const std::string secret = write("secret.txt", "secret"), target = path("folder/new.txt");
    ::chmod(secret.c_str(), 0600);
    std::filesystem::create_directory(path("folder"));
    StagedSwap::target = secret;
    const std::string message = inChildAs(false, dir_.string(), [&] {
        if (!ownMountNamespace() || ::umount2("/proc", MNT_DETACH) != 0) throw std::runtime_error("/proc stays");
        const SwappedSeam swapped(&OutputFiles::detail::Seams::created, &StagedSwap::swap);
        OutputFile::writeText(target, "new");
    });
    EXPECT_EQ(message.rfind("cannot write " + target + ": its new content's staged copy ", 0), 0u) << message;
    EXPECT_EQ(contentsOf(secret), "secret");
    EXPECT_EQ(modeOf(secret), 0600u);
    EXPECT_EQ(kindOf(target), Kind::missing);
}

TEST_F(OutputFileTest, ANewFileGetsTheUsualPermissions) {
    const mode_t mask = ::umask(022);
    OutputFile::writeText(path("out.txt"), "x");
    ::umask(mask);
    EXPECT_EQ(std::filesystem::status(path("out.txt")).permissions(),
              std::filesystem::perms(0644));
}

// What the output path names decides how it is written: a regular file is replaced whole and
// keeps its permissions, a link keeps leading where it led and that file is replaced, a device
// or FIFO is written through, and what cannot be written is refused with nothing changed.
TEST_F(OutputFileTest, EachKindOfDestinationIsWrittenAsCpWouldWriteIt) {
    const std::string fresh = "new\n";
    struct Case {
        const char* name;
        std::function<std::string()> make;  // makes the destination, returns its path
        const char* fails;                  // the end of the message, or nullptr
        Kind staysA;
        std::function<void(const std::string&)> check;
    };
    const Case cases[] = {
        {"no file yet", [&] { return path("none.txt"); }, nullptr, Kind::regular,
         [&](const std::string& p) { EXPECT_EQ(modeOf(p), 0644u); }},
        {"a private file keeps its mode",
         [&] {
             write("private.txt", "old");
             ::chmod(path("private.txt").c_str(), 0600);
             return path("private.txt");
         },
         nullptr, Kind::regular, [&](const std::string& p) { EXPECT_EQ(modeOf(p), 0600u); }},
        {"a group-writable executable keeps its mode",
         [&] {
             write("tool.txt", "old");
             ::chmod(path("tool.txt").c_str(), 0775);
             return path("tool.txt");
         },
         nullptr, Kind::regular, [&](const std::string& p) { EXPECT_EQ(modeOf(p), 0775u); }},
        {"a link to a file replaces the file",
         [&] {
             write("target.txt", "old");
             ::chmod(path("target.txt").c_str(), 0640);
             std::filesystem::create_symlink("target.txt", path("link.txt"));
             return path("link.txt");
         },
         nullptr, Kind::link,
         [&](const std::string& p) {
             EXPECT_EQ(std::filesystem::read_symlink(p), "target.txt");
             EXPECT_EQ(read("target.txt"), fresh);
             EXPECT_EQ(modeOf(path("target.txt")), 0640u);
         }},
        {"a link to a link to a file in another folder",
         [&] {
             std::filesystem::create_directory(path("elsewhere"));
             write("elsewhere/far.txt", "old");
             std::filesystem::create_symlink(path("elsewhere/far.txt"), path("near.txt"));
             std::filesystem::create_symlink("near.txt", path("nearer.txt"));
             return path("nearer.txt");
         },
         nullptr, Kind::link,
         [&](const std::string&) {
             EXPECT_EQ(read("elsewhere/far.txt"), fresh);
             EXPECT_EQ(kindOf(path("near.txt")), Kind::link);
             EXPECT_EQ(std::filesystem::directory_iterator(path("elsewhere"))->path().filename(), "far.txt");
         }},
        {"a link to nothing", [&] {
             std::filesystem::create_symlink("nowhere.txt", path("dangling.txt"));
             return path("dangling.txt");
         },
         ": it is a symbolic link to nothing", Kind::link, [&](const std::string&) { EXPECT_FALSE(exists("nowhere.txt")); }},
        {"an empty path", [] { return std::string(); }, "\"\": the path is empty", Kind::missing, nullptr},
        {"a path ending in a slash", [&] { return path("slash.txt/"); }, ": the path names a folder, not a file", Kind::missing,
         nullptr},
        {"a path ending in \"..\"", [&] { return path("up/.."); }, ": the path names a folder, not a file", Kind::missing,
         nullptr},
        {"/dev/null takes the bytes", [] { return std::string("/dev/null"); }, nullptr, Kind::device, nullptr},
        {"a link to /dev/null",
         [&] {
             std::filesystem::create_symlink("/dev/null", path("null.txt"));
             return path("null.txt");
         },
         nullptr, Kind::link, nullptr},
        {"/dev/full fails the write", [] { return std::string("/dev/full"); }, ": No space left on device", Kind::device, nullptr},
        {"a directory",
         [&] {
             std::filesystem::create_directory(path("folder.txt"));
             return path("folder.txt");
         },
         ": Is a directory", Kind::directory, nullptr},
        {"a socket",
         [&] {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string p = path("socket.txt");
             std::snprintf(address.sun_path, sizeof address.sun_path, "%s", p.c_str());
             EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(s);
             return p;
         },
         ": it is a socket", Kind::socket, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = c.make();
        const auto before = files();
        try {
            OutputFile::writeText(target, fresh);
            EXPECT_EQ(c.fails, nullptr) << "accepted";
        } catch (const OutputFile::CannotWrite& e) {
            const std::string message = e.what();
            ASSERT_NE(c.fails, nullptr) << message;
            EXPECT_EQ(message, "cannot write " + target + c.fails);
            EXPECT_EQ(files(), before) << "something was left";
        }
        EXPECT_EQ(kindOf(target), c.staysA);
        if (!c.fails && std::filesystem::is_regular_file(target)) {
            EXPECT_EQ(contentsOf(target), fresh);
        }
        if (c.check) c.check(target);
        for (const auto& name : files()) EXPECT_EQ(name.find(".partial-"), std::string::npos) << name;
    }
}

// A FIFO with a reader gets the bytes through it and stays a FIFO.
TEST_F(OutputFileTest, AFifoIsWrittenThrough) {
    const std::string fifo = path("pipe.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] { got = read("pipe.txt"); });
    OutputFile::writeText(fifo, "through the pipe\n");
    reader.join();
    EXPECT_EQ(got, "through the pipe\n");
    EXPECT_EQ(kindOf(fifo), Kind::fifo);
}

// A file the user may not write is refused as `cp` refuses it ("Permission denied"); nothing
// changes. Root may write it, as with `cp`, so as root the check runs as the unprivileged user
// "nobody" in a child process.
TEST_F(OutputFileTest, AFileTheUserMayNotWriteIsRefused) {
    const bool root = ::geteuid() == 0;
    std::filesystem::permissions(dir_, std::filesystem::perms(0755));
    write("readonly.txt", "keep");
    ::chmod(path("readonly.txt").c_str(), 0444);
    if (root) {
        ::chown(path("readonly.txt").c_str(), nobody, nobody);
        // As root, `cp` writes over a read-only file; so does the writer.
        OutputFile::writeText(path("readonly.txt"), "root's\n");
        EXPECT_EQ(read("readonly.txt"), "root's\n");
        EXPECT_EQ(modeOf(path("readonly.txt")), 0444u);
        struct stat info {};
        ::stat(path("readonly.txt").c_str(), &info);
        EXPECT_EQ(info.st_uid, nobody) << "the file keeps its owner";
        write("readonly.txt", "keep");
        ::chmod(path("readonly.txt").c_str(), 0444);
        ::chown(path("readonly.txt").c_str(), nobody, nobody);
    }
    const int status = inChild([&] {
        if (root && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(10);
        try {
            OutputFile::writeText(path("readonly.txt"), "replaced\n");
            ::_exit(1);
        } catch (const OutputFile::CannotWrite& e) {
            ::_exit(std::string(e.what()) == "cannot write " + path("readonly.txt") + ": Permission denied" ? 0 : 2);
        }
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written, 2: another message, 10: could not become nobody";
    EXPECT_EQ(read("readonly.txt"), "keep");
    EXPECT_EQ(files(), (std::vector<std::string>{"readonly.txt"}));
}

// A new file is put in place only where nothing is yet: what appears at its name while it is
// being written stays as it is, and the write says so.
TEST_F(OutputFileTest, ANewFileReplacesNothingThatAppearsMeanwhile) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> appear;
        Kind staysA;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, Kind::fifo},
        {"a regular file", [](const std::string& p) { std::ofstream(p) << "someone else's"; }, Kind::regular},
        {"a symbolic link", [](const std::string& p) { std::filesystem::create_symlink("elsewhere.txt", p); }, Kind::link},
        {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }, Kind::directory},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = path("new" + std::to_string(index++) + ".txt");
        try {
            OutputFile::write(target, [&](int fd) {
                put(fd, "whole");
                c.appear(target);
            });
            ADD_FAILURE() << "written";
        } catch (const OutputFile::CannotWrite& e) {
            EXPECT_EQ(std::string(e.what()), "cannot write " + target + ": it appeared while being written");
        }
        EXPECT_EQ(kindOf(target), c.staysA);
        if (c.staysA == Kind::regular) {
            EXPECT_EQ(contentsOf(target), "someone else's");
        }
    }
    for (const auto& name : files()) EXPECT_EQ(name.find(".partial-"), std::string::npos) << name;
}

// The new content is as private as the file it is for until it takes that file's place: a file
// that replaces another (beside it, or in the system's folder where its own takes no new file) is
// made for its owner alone and given the old file's mode once complete; a new file gets the
// permissions any new file gets from the start, as it will keep them.
TEST_F(OutputFileTest, NewContentIsNoMoreOpenThanTheFileItIsFor) {
    const std::string temporaries = openToEveryone();
    std::filesystem::create_directory(path("closed"));
    std::filesystem::permissions(path("closed"), std::filesystem::perms(0777));
    struct Case {
        const char* name;
        const char* file;
        int oldMode;  // -1: no file yet
        bool linked;
        bool unprivileged;  // in a folder the user may not add to: staged in TMPDIR
        mode_t staged;
        mode_t kept;
    };
    const Case cases[] = {
        {"no file yet", "none.txt", -1, false, false, 0644, 0644},
        {"a private file", "private.txt", 0600, false, false, 0600, 0600},
        {"a file anyone may read", "open.txt", 0644, false, false, 0600, 0644},
        {"a private file with a second hard link", "linked.txt", 0640, true, false, 0600, 0640},
        {"a file in a folder that takes no new file", "closed/out.txt", 0606, false, true, 0600, 0606},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.file);
        if (c.oldMode >= 0) {
            write(c.file, "old");
            ::chmod(file.c_str(), mode_t(c.oldMode));
        }
        if (c.linked) {
            ASSERT_EQ(::link(file.c_str(), (file + "-link").c_str()), 0);
        }
        if (c.unprivileged) ::chmod(path("closed").c_str(), 0555);
        EXPECT_EQ(inChildAs(c.unprivileged, temporaries, [&] {
                      ::umask(022);
                      OutputFile::write(file, [&](int fd) {
                          // Where the descriptor the writer hands over leads.
                          const std::string at = pathOf(fd);
                          if (c.unprivileged != (at.rfind(temporaries, 0) == 0)) throw std::runtime_error("staged at " + at);
                          if (modeOf(at) != c.staged) {
                              std::ostringstream mode;
                              mode << "staged " << std::oct << modeOf(at);
                              throw std::runtime_error(mode.str());
                          }
                          put(fd, "new");
                      });
                  }),
                  "");
        ::chmod(path("closed").c_str(), 0777);
        EXPECT_EQ(contentsOf(file), "new");
        EXPECT_EQ(modeOf(file), c.kept);
        EXPECT_TRUE(partialsIn(dir_).empty());
        EXPECT_TRUE(namesIn(temporaries).empty());
    }
}
