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
#include "OutputFiles/Seams.hpp"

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
};

void PrintTo(const FailedCase& c, std::ostream* out) { printName(c, out); }

const FailedCase failedCases[] = {
    {"a hard link", "linked.txt", false},
    {"a closed folder", "closed/out.txt", true},
};

}  // namespace

class AFailedWriteOver : public OutputFileTest, public testing::WithParamInterface<FailedCase> {};

// Written over, the file keeps its old content until the new is complete: a write that fails
// on the way, whether its temporary is beside the file or (the folder being closed) elsewhere,
// leaves the file as it was.
TEST_P(AFailedWriteOver, LeavesTheFileAsItWas) {
    const FailedCase& c = GetParam();
    const std::string temporaries = openToEveryone();
    write("linked.txt", "old");
    ASSERT_EQ(::link(path("linked.txt").c_str(), path("other.txt").c_str()), 0);
    std::filesystem::create_directory(path("closed"));
    write("closed/out.txt", "old");
    ::chmod(path("closed/out.txt").c_str(), 0666);
    ::chmod(path("closed").c_str(), 0555);

    EXPECT_EQ(inChildAs(c.asNobody, temporaries,
                        [&] {
                            OutputFile::write(path(c.file), [](const std::string& p) {
                                std::ofstream(p) << "half";
                                throw std::runtime_error("render failed");
                            });
                        }),
              "render failed");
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
