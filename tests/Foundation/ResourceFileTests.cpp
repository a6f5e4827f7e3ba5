#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "TestSupport/FifoGuard.hpp"
#include "Foundation/NSError.hpp"
#include "Foundation/ResourceFile.hpp"
#include "TestSupport/ScratchDirectory.hpp"

using namespace Foundation;
namespace fs = std::filesystem;

namespace {

class ResourceFileTest : public TestSupport::ScratchDirectoryTest {};

// What may sit where a bundle's file is expected: only a regular file within the limit is read;
// the rest is refused at once with the path and the reason, a FIFO without waiting for a writer
// and a huge file (sparse, 400 MB) without being read.
TEST_F(ResourceFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    constexpr std::size_t limit = 1000;
    write("small.txt", "colour 1 0 0 1\n");
    write("at-limit.txt", std::string(limit, 'x'));
    write("past-limit.txt", std::string(limit + 1, 'x'));
    write("huge.txt", "");
    fs::resize_file(path("huge.txt"), std::uintmax_t(400) << 20);
    ASSERT_EQ(::mkfifo(path("fifo.txt").c_str(), 0600), 0);
    fs::create_directory(path("folder.txt"));
    fs::create_symlink(path("small.txt"), path("link.txt"));
    fs::create_symlink(path("fifo.txt"), path("link-to-fifo.txt"));
    fs::create_symlink(path("nowhere.txt"), path("dangling.txt"));

    struct Case {
        const char* name;
        std::optional<std::size_t> reads;  // the bytes read, or refused with
        long code;
        std::string why;
    } cases[] = {
        {"small.txt", 15, 0, ""},
        {"at-limit.txt", limit, 0, ""},
        {"link.txt", 15, 0, ""},
        {"past-limit.txt", std::nullopt, 263, "is too large to be a colour list (1001 bytes; at most 1000)."},
        {"huge.txt", std::nullopt, 263, "is too large to be a colour list (419430400 bytes; at most 1000)."},
        {"fifo.txt", std::nullopt, 260, "could not be read: it is a FIFO, not a regular file."},
        {"link-to-fifo.txt", std::nullopt, 260, "could not be read: it is a FIFO, not a regular file."},
        {"folder.txt", std::nullopt, 260, "could not be read: it is a folder, not a regular file."},
        {"missing.txt", std::nullopt, 260, "could not be read: there is no such file."},
        {"dangling.txt", std::nullopt, 260, "could not be read: there is no such file."},
    };
    // Each way in gives the same answer; reading what may be absent takes nothing there for none.
    // The file opened is read through its descriptor.
    enum Way { reading, readingIfPresent, opening };
    const std::function<std::optional<Data>(const std::string&)> ways[] = {
        [&](const std::string& file) { return std::optional(ResourceFile::read(file, "a colour list", limit)); },
        [&](const std::string& file) { return ResourceFile::readIfPresent(file, "a colour list", limit); },
        [&](const std::string& file) {
            const int fd = ResourceFile::open(file, "a colour list", limit);
            Data data(limit + 1);
            const ssize_t n = ::read(fd, data.data(), data.size());
            ::close(fd);
            data.resize(n > 0 ? std::size_t(n) : 0);
            return std::optional(data);
        }};
    for (const Case& c : cases) {
        for (const Way way : {reading, readingIfPresent, opening}) {
            SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(way));
            const std::string file = path(c.name);
            std::optional<Data> data;
            std::optional<NSError> refused;
            EXPECT_TRUE(TestSupport::returnsWithoutAWriter({path("fifo.txt")}, [&] {
                try {
                    data = ways[way](file);
                } catch (const NSError& error) {
                    refused = error;
                }
            })) << "waited on a FIFO";
            if (way == readingIfPresent && c.why == "could not be read: there is no such file.") {
                EXPECT_FALSE(refused) << refused->what();
                EXPECT_FALSE(data);
            } else if (c.reads) {
                ASSERT_TRUE(data) << (refused ? refused->what() : "");
                EXPECT_EQ(data->size(), *c.reads);
            } else {
                ASSERT_TRUE(refused) << "read " << (data ? data->size() : 0) << " bytes";
                EXPECT_EQ(refused->domain(), NSCocoaErrorDomain);
                EXPECT_EQ(refused->code(), c.code);
                EXPECT_EQ(refused->localizedDescription(), "The file \"" + file + "\" " + c.why);
            }
        }
    }
}

// A file that holds more than its size said when it was opened is refused, never taken cut
// short at the limit. A /proc file says it is empty and holds a page of text, as a file that
// grows while it is read would.
TEST_F(ResourceFileTest, AFileThatGrowsWhileReadIsRefusedRatherThanCut) {
    const std::string status = "/proc/self/status";
    struct Case {
        std::size_t limit;
        bool refused;
    } cases[] = {{16, true}, {ResourceFile::largestFile, false}};
    for (const Case& c : cases) {
        for (const bool mayBeAbsent : {false, true}) {
            SCOPED_TRACE("limit " + std::to_string(c.limit) + (mayBeAbsent ? ", may be absent" : ""));
            try {
                const std::optional<Data> data = mayBeAbsent ? ResourceFile::readIfPresent(status, "a status", c.limit)
                                                             : std::optional(ResourceFile::read(status, "a status", c.limit));
                ASSERT_TRUE(data);
                EXPECT_FALSE(c.refused) << "read " << data->size() << " bytes";
                const std::string text(data->begin(), data->end());
                EXPECT_EQ(text.rfind("Name:", 0), 0u) << text;
                EXPECT_NE(text.find("\nnonvoluntary_ctxt_switches:"), std::string::npos) << "the whole file\n" << text;
            } catch (const NSError& error) {
                EXPECT_TRUE(c.refused) << error.what();
                EXPECT_EQ(error.code(), 263);
                EXPECT_EQ(error.localizedDescription(),
                          "The file \"" + status + "\" is too large to be a status (it grew past " + std::to_string(c.limit) +
                              " bytes as it was read).");
            }
        }
    }
}

}  // namespace
