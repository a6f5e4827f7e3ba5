#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>

#include "OutputFileFixture.hpp"
#include "OutputFiles/OutputFile.hpp"
#include "OutputFiles/detail/Seams.hpp"

using namespace OutputFilesTests;
using OutputFiles::OutputFile;

namespace {

const Identity rootUser{0, 0}, nobodyUser{nobody, nogroup}, nobodyInRootsGroup{nobody, 0};

struct KeptCase {
    const char* name;
    bool othersFiles;  // files or folders of another user than the writer, which only root can set up
    bool asNobody;     // written by "nobody" where the test runs as root
    bool linked;  // a second hard link to the file
    mode_t folderMode;
    Identity folderOwner;  // where the test may give files away (as root)
    mode_t fileMode;
    Identity fileOwner;
    bool writtenOver;  // else replaced by a rename
};

const KeptCase keptCases[] = {
    {"a file with a second hard link", false, false, true, 0755, rootUser, 0644, rootUser, true},
    {"a writable file in a folder the user may not write", false, true, false, 0555, rootUser, 0666, nobodyUser, true},
    {"another's writable file in a sticky folder anyone may write", true, true, false, 01777, rootUser, 0666, rootUser, true},
    {"another's writable file in a folder anyone may write", true, true, false, 0777, rootUser, 0666, rootUser, true},
    {"the user's own file, of a group the user is not in", true, true, false, 0755, nobodyUser, 0664, nobodyInRootsGroup, true},
    {"the user's own file in the user's own folder", false, true, false, 0755, nobodyUser, 0640, nobodyUser, false},
    {"the user's own file in a sticky folder anyone may write", true, true, false, 01777, rootUser, 0640, nobodyUser, false},
    {"another's file, written by root", true, false, false, 0755, rootUser, 0640, nobodyUser, false},
    {"the user's own file", false, false, false, 0755, rootUser, 0600, rootUser, false},
};

template <class Case>
void printName(const Case& c, std::ostream* out) {
    *out << c.name;
}

void PrintTo(const KeptCase& c, std::ostream* out) { printName(c, out); }

// A test name from a case's description.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name;
    bool upper = true;
    for (const char* p = info.param.name; *p; ++p) {
        if (*p == '\'') continue;
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            name += upper ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

}  // namespace

class WhatARenameWouldLose : public OutputFileTest, public testing::WithParamInterface<KeptCase> {};

// Where a rename would lose what `cp` keeps, the file is written over as `cp` writes it: the
// content its other hard links share, a place in a folder the user may not change (or, sticky,
// may not replace another's file in), an owner or group the user cannot give. Elsewhere the
// file is still replaced whole by a rename.
TEST_P(WhatARenameWouldLose, IsKeptByWritingOver) {
    const KeptCase& c = GetParam();
    // Any other user writes as itself, in files and folders of its own.
    if (c.othersFiles && !root()) GTEST_SKIP() << "only root may set up files of other users";
    const std::string temporaries = openToEveryone();
    const std::string fresh = "new\n";
    const std::string folder = path("case"), file = folder + "/out.txt", link = path("case-link.txt");
    std::filesystem::create_directory(folder);
    write("case/out.txt", "old content\n");
    ::chmod(file.c_str(), c.fileMode);
    if (root()) ::chown(file.c_str(), c.fileOwner.uid, c.fileOwner.gid);
    if (c.linked) {
        ASSERT_EQ(::link(file.c_str(), link.c_str()), 0);
    }
    if (root()) ::chown(folder.c_str(), c.folderOwner.uid, c.folderOwner.gid);
    ::chmod(folder.c_str(), c.folderMode);
    const ino_t inode = inodeOf(file);
    const Identity owner = identityOf(file);

    EXPECT_EQ(inChildAs(c.asNobody, temporaries, [&] { OutputFile::writeText(file, fresh); }), "");
    EXPECT_EQ(contentsOf(file), fresh);
    EXPECT_EQ(inodeOf(file) == inode, c.writtenOver) << (c.writtenOver ? "replaced" : "written over");
    EXPECT_EQ(modeOf(file), c.fileMode);
    EXPECT_EQ(identityOf(file).uid, owner.uid);
    EXPECT_EQ(identityOf(file).gid, owner.gid);
    if (c.linked) {
        EXPECT_EQ(contentsOf(link), fresh);
    }
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(namesIn(temporaries), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Destinations, WhatARenameWouldLose, testing::ValuesIn(keptCases), caseName<KeptCase>);

namespace {

struct FailedCase {
    const char* name;
    const char* file;
    bool asNobody;  // the folder is closed to the user (as root, who may write anywhere, "nobody")
    const char* temporaries;  // a file system of the case's own there (tmpfs options, "ro" read-only), or none
    const char* message;      // after "cannot write FILE: ", where it is not the fill's own
};

void PrintTo(const FailedCase& c, std::ostream* out) { printName(c, out); }

const FailedCase failedCases[] = {
    {"a hard link", "linked.txt", false, nullptr, nullptr},
    {"a closed folder", "closed/out.txt", true, nullptr, nullptr},
    {"a closed folder, the temporary folder full", "closed/out.txt", true, "size=16k", "No space left on device"},
    {"a closed folder, the temporary folder read-only", "closed/out.txt", true, "ro",
     "its staged copy cannot be made in TEMPORARIES: Read-only file system"},
};

}  // namespace

class AFailedWriteOver : public OutputFileTest, public testing::WithParamInterface<FailedCase> {};

// Written over, the file keeps its old content until the new is complete: a write that fails
// on the way, whether its temporary is beside the file or (the folder being closed) elsewhere,
// leaves the file as it was; so does a temporary folder with no room, or one that takes no file.
TEST_P(AFailedWriteOver, LeavesTheFileAsItWas) {
    const FailedCase& c = GetParam();
    if (c.temporaries && !mayMount()) GTEST_SKIP() << "this process may not mount a file system of its own";
    const std::string temporaries = openToEveryone();
    write("linked.txt", "old");
    ASSERT_EQ(::link(path("linked.txt").c_str(), path("other.txt").c_str()), 0);
    std::filesystem::create_directory(path("closed"));
    write("closed/out.txt", "old");
    ::chmod(path("closed/out.txt").c_str(), 0666);
    ::chmod(path("closed").c_str(), 0555);

    std::string expected = "render failed";
    if (c.message) {
        expected = "cannot write " + path(c.file) + ": " + c.message;
        if (const std::size_t at = expected.find("TEMPORARIES"); at != std::string::npos) expected.replace(at, 11, temporaries);
    }
    EXPECT_EQ(inChildAs(
                  c.asNobody, temporaries,
                  [&] {
                      OutputFile::write(path(c.file), [&](int fd) {
                          try {
                              put(fd, std::string(64 * 1024, 'h'));
                          } catch (const std::runtime_error& e) {
                              throw OutputFile::CannotWrite("cannot write " + path(c.file) + ": " + e.what());
                          }
                          throw std::runtime_error("render failed");
                      });
                  },
                  [&] {
                      if (!c.temporaries) return true;
                      const bool readOnly = c.temporaries == std::string("ro");
                      return ownMountNamespace() && ::mount("tmpfs", temporaries.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0,
                                                            readOnly ? "mode=1777" : (std::string(c.temporaries) + ",mode=1777").c_str()) == 0;
                  }),
              expected);
    EXPECT_EQ(contentsOf(path(c.file)), "old");
    EXPECT_EQ(read("other.txt"), "old");
    EXPECT_EQ(namesIn(temporaries), std::vector<std::string>{});
    ::chmod(path("closed").c_str(), 0755);
    EXPECT_EQ(namesIn(path("closed")), std::vector<std::string>{"out.txt"});
    EXPECT_EQ(files(), (std::vector<std::string>{"closed", "linked.txt", "other.txt", "tmp"}));
}

INSTANTIATE_TEST_SUITE_P(Destinations, AFailedWriteOver, testing::ValuesIn(failedCases), caseName<FailedCase>);

namespace {

// A file system that reserves no room ahead (ext2, many FUSE and older network mounts) and
// reports the free blocks a case chooses, in blocks of the size it chooses.
struct Disk {
    static inline fsblkcnt_t available = 0, free = 0;
    static inline unsigned long unit = 4096;
    static int reserve(int, off_t) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static int freeSpace(int, struct statvfs* info) {
        *info = {};
        info->f_bsize = info->f_frsize = unit;
        info->f_blocks = 1 << 20;
        info->f_bfree = free;
        info->f_bavail = available;
        return 0;
    }
};

enum class Who { root, unprivileged };

struct RoomCase {
    const char* name;
    std::size_t oldSize, newSize;
    unsigned long unit;
    fsblkcnt_t available, free;
    Who who;
    bool written;
};

void PrintTo(const RoomCase& c, std::ostream* out) { printName(c, out); }

constexpr std::size_t KiB = 1024, MiB = 1024 * KiB;

// Where the old file is empty it gives back nothing, so that the free blocks a case reports are
// all the room there is: 8 MiB in 4 KiB blocks is 2,048 blocks and 3 that map them (one single-
// and two double-indirect); 65 MiB in 1 KiB blocks is 66,560 and 263 (1 single-indirect, 257 of
// the double-indirect tree, 5 of the triple).
const RoomCase roomCases[] = {
    {"room for the new content", 4 * KiB, MiB, 4 * KiB, 1024, 1024, Who::unprivileged, true},
    {"less room than the new content", 4 * KiB, MiB, 4 * KiB, 64, 64, Who::unprivileged, false},
    {"the old content's blocks count as room", MiB, MiB, 4 * KiB, 64, 64, Who::unprivileged, true},
    {"growing by more than the room", MiB, 2 * MiB, 4 * KiB, 64, 64, Who::unprivileged, false},
    {"blocks kept for root, as root", 4 * KiB, MiB, 4 * KiB, 0, 1024, Who::root, true},
    {"blocks kept for root, as another user", 4 * KiB, MiB, 4 * KiB, 0, 1024, Who::unprivileged, false},
    {"room for the data but not for the blocks that map it", 0, 8 * MiB, 4 * KiB, 2050, 2050, Who::unprivileged, false},
    {"room for the data and exactly the blocks that map it", 0, 8 * MiB, 4 * KiB, 2051, 2051, Who::unprivileged, true},
    {"past 64 MiB in 1 KiB blocks, one map block short", 0, 65 * MiB, KiB, 66822, 66822, Who::unprivileged, false},
    {"past 64 MiB in 1 KiB blocks, room exactly", 0, 65 * MiB, KiB, 66823, 66823, Who::unprivileged, true},
};

}  // namespace

class RoomToWriteOver : public OutputFileTest, public testing::WithParamInterface<RoomCase> {};

// Where the file system cannot reserve room, a file is written over only where the free space it
// reports (what the user may take of it) holds the new content beside the blocks the old one
// gives back; otherwise the write is refused before the file is touched.
TEST_P(RoomToWriteOver, IsMadeSureOfFirst) {
    const RoomCase& c = GetParam();
    if (c.who == Who::root && !root()) GTEST_SKIP() << "only root may use the blocks kept for root";
    const std::string temporaries = openToEveryone();
    const std::string old = noise(c.oldSize, 1), fresh = noise(c.newSize, 2);
    const std::string file = write("out.bin", old);
    ::chmod(file.c_str(), 0666);
    ASSERT_EQ(::link(file.c_str(), path("other.bin").c_str()), 0);
    Disk::available = c.available;
    Disk::free = c.free;
    Disk::unit = c.unit;
    const SwappedSeam reserve(&OutputFiles::detail::Seams::reserve, &Disk::reserve);
    const SwappedSeam freeSpace(&OutputFiles::detail::Seams::freeSpace, &Disk::freeSpace);

    const std::string message = inChildAs(c.who == Who::unprivileged, temporaries, [&] { OutputFile::writeText(file, fresh); });
    EXPECT_EQ(message, c.written ? "" : "cannot write " + file + ": No space left on device");
    EXPECT_TRUE(contentsOf(file) == (c.written ? fresh : old)) << "holds " << contentsOf(file).size() << " bytes";
    EXPECT_TRUE(read("other.bin") == contentsOf(file));
    EXPECT_EQ(files(), (std::vector<std::string>{"other.bin", "out.bin", "tmp"}));
    EXPECT_EQ(namesIn(temporaries), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Disks, RoomToWriteOver, testing::ValuesIn(roomCases), caseName<RoomCase>);

namespace {

// Whether the file system reserves room ahead of a file's end, tried on `probe`.
bool reservesRoom(const std::string& probe) {
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool reserves = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 4096) == 0;
    ::close(fd);
    ::unlink(probe.c_str());
    return reserves;
}

// The blocks the file holds as writing over it begins.
struct Held {
    static inline off_t bytes = -1;
    static void record(int fd) {
        struct stat info;
        bytes = ::fstat(fd, &info) == 0 ? off_t(info.st_blocks) * 512 : -1;
    }
};

}  // namespace

// Where the file system reserves room, the room stays the file's while it is written over, so
// that nobody who writes meanwhile can take it; and the file ends at the new content's length,
// shorter or longer than the old.
TEST_F(OutputFileTest, TheRoomReservedStaysTheFilesWhileItIsWrittenOver) {
    if (!reservesRoom(path("probe.bin"))) GTEST_SKIP() << "the file system here reserves no room";
    const SwappedSeam writingOver(&OutputFiles::detail::Seams::writingOver, &Held::record);
    for (const auto& [oldSize, newSize] : {std::pair{std::size_t(4096), std::size_t(1 << 20)}, std::pair{std::size_t(1 << 20), std::size_t(4096)}}) {
        SCOPED_TRACE(std::to_string(oldSize) + " bytes written over with " + std::to_string(newSize));
        const std::string old = noise(oldSize, 1), fresh = noise(newSize, 2);
        const std::string file = write("out.bin", old);
        ASSERT_EQ(::link(file.c_str(), path("other.bin").c_str()), 0);
        Held::bytes = -1;
        OutputFile::writeText(file, fresh);
        EXPECT_GE(Held::bytes, off_t(newSize));
        EXPECT_TRUE(contentsOf(file) == fresh) << "holds " << contentsOf(file).size() << " bytes";
        EXPECT_TRUE(read("other.bin") == fresh);
        std::filesystem::remove(path("other.bin"));
    }
}

namespace {

// A write over the file that fails before its first byte is in: the staged copy's flush, or
// the first write.
struct UnwrittenCase {
    const char* name;
    bool flushFails;
};

void PrintTo(const UnwrittenCase& c, std::ostream* out) { printName(c, out); }

const UnwrittenCase unwrittenCases[] = {
    {"the staged copy's flush failing", true},
    {"the first write failing", false},
};

struct Failing {
    static int flush(int) {
        errno = EIO;
        return -1;
    }
    static ssize_t writeAt(int, const void*, size_t, off_t) {
        errno = EIO;
        return -1;
    }
};

off_t blocksOf(const std::string& file) {
    struct stat info;
    return ::stat(file.c_str(), &info) == 0 ? off_t(info.st_blocks) : -1;
}

}  // namespace

class AWriteOverThatNeverBegins : public OutputFileTest, public testing::WithParamInterface<UnwrittenCase> {};

// Room is reserved for the new content before the file is touched; where none of it goes in,
// the room goes back with the old content, rather than the file holding the new content's
// blocks past its end for good.
TEST_P(AWriteOverThatNeverBegins, GivesBackTheRoomItReserved) {
    if (!reservesRoom(path("probe.bin"))) GTEST_SKIP() << "the file system here reserves no room";
    const std::string old = noise(4096, 1);
    const std::string file = write("out.bin", old);
    ASSERT_EQ(::link(file.c_str(), path("other.bin").c_str()), 0);
    const off_t before = blocksOf(file);
    {
        const SwappedSeam flush(&OutputFiles::detail::Seams::flush, GetParam().flushFails ? &Failing::flush : OutputFiles::detail::seams.flush);
        const SwappedSeam writeAt(&OutputFiles::detail::Seams::writeAt,
                                  GetParam().flushFails ? OutputFiles::detail::seams.writeAt : &Failing::writeAt);
        EXPECT_THROW(OutputFile::writeText(file, noise(4 << 20, 2)), OutputFile::CannotWrite);
    }
    EXPECT_TRUE(contentsOf(file) == old);
    EXPECT_EQ(blocksOf(file), before) << "the file holds blocks reserved for content it never got";
}

INSTANTIATE_TEST_SUITE_P(Failures, AWriteOverThatNeverBegins, testing::ValuesIn(unwrittenCases), caseName<UnwrittenCase>);

namespace {

struct LockCase {
    const char* name;
    short type;  // F_RDLCK or F_WRLCK
    bool openFile;  // an open file description's lock, as the writer takes; else a POSIX one
    int heldMilliseconds;  // -1: until the write is over (at most 10 s: a writer that waits for ever is seen writing late)
    bool written;
    const char* said;  // the line said while waiting, where it must be; PROGRAM and FILE stand for themselves
};

void PrintTo(const LockCase& c, std::ostream* out) { printName(c, out); }

constexpr long patience = 1000;  // how long the writer waits for a lock that is no writer's

const LockCase lockCases[] = {
    {"another writer's, held longer than one that is no writer's is waited for", F_WRLCK, true, 1500, true,
     "PROGRAM: waiting for another writer of FILE to finish\n"},
    {"a reader's, let go within the wait", F_RDLCK, false, 100, true, nullptr},
    {"a program's own POSIX write lock, held on", F_WRLCK, false, -1, false,
     "PROGRAM: waiting up to 1 s for another program's lock on FILE\n"},
};

// Replaces PROGRAM and FILE in `text`.
std::string filledIn(std::string text, const std::string& file) {
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"PROGRAM", program_invocation_short_name}, {"FILE", file}})
        if (const std::size_t at = text.find(name); at != std::string::npos) text.replace(at, name.size(), value);
    return text;
}

}  // namespace

class ALockOnTheFile : public OutputFileTest, public testing::WithParamInterface<LockCase> {};

// A file written over is locked against another writer, whose lock is waited for as long as it is
// held, said on standard error once the wait is longer than a moment. A lock that is no writer's
// is waited for a bound at most, said too: let go within it, the file is written; held on, the
// write is refused with the file as it was and nothing left behind.
TEST_P(ALockOnTheFile, IsWaitedForAsFarAsItsHolderIsAWriter) {
    const LockCase& c = GetParam();
    const std::string file = write("out.bin", "old");
    ASSERT_EQ(::link(file.c_str(), path("other.bin").c_str()), 0);
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        struct flock whole {};
        whole.l_type = c.type;
        whole.l_whence = SEEK_SET;
        if (::fcntl(fd, c.openFile ? F_OFD_SETLK : F_SETLK, &whole) != 0) ::_exit(1);
        (void)!::write(held[1], "h", 1);
        ::usleep(useconds_t(c.heldMilliseconds < 0 ? 10000 : c.heldMilliseconds) * 1000);
        ::_exit(0);
    }
    ::close(held[1]);
    char byte = 0;
    ASSERT_EQ(::read(held[0], &byte, 1), 1) << "the lock could not be taken";
    ::close(held[0]);

    const std::string said = path("said.txt");
    const int saidFd = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int status = inChild([&] {
        ::dup2(saidFd, STDERR_FILENO);
        const SwappedSeam waitForOthers(&OutputFiles::detail::Seams::othersLockMilliseconds, patience);
        try {
            OutputFile::writeText(file, "new\n");
        } catch (const OutputFile::CannotWrite& e) {
            const std::string message = std::string(e.what()) + "\n";
            (void)!::write(STDERR_FILENO, message.data(), message.size());
            ::_exit(3);
        }
        ::_exit(0);
    });
    ::close(saidFd);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);

    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), c.written ? 0 : 3);
    EXPECT_EQ(read("out.bin"), c.written ? "new\n" : "old");
    EXPECT_EQ(read("other.bin"), read("out.bin"));
    std::string expected = c.said ? filledIn(c.said, file) : "";
    if (!c.written) expected += "cannot write " + file + ": another program holds a lock on it\n";
    if (c.said || !c.written) {
        EXPECT_EQ(read("said.txt"), expected);
    }
    EXPECT_EQ(files(), (std::vector<std::string>{"other.bin", "out.bin", "said.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Holders, ALockOnTheFile, testing::ValuesIn(lockCases), caseName<LockCase>);
