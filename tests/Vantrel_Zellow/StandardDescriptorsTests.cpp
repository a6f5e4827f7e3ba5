#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AppProgram.hpp"
#include "AppTestSupport.hpp"
#include "CoreGraphics/CGImage.hpp"
#include "TestSupport/ScratchDirectory.hpp"
#include "TestSupport/SpawnProcess.hpp"

namespace {

namespace fs = std::filesystem;

// Each program started with one of descriptors 0, 1 and 2 closed (`0<&-`, `>&-`, `2>&-`) holds
// that number open on /dev/null from its start, as another process sees it through /proc:
// nothing it opens later, its picture among them, takes the number, and what is written to the
// stream meanwhile goes nowhere. The picture is whole: a PNG with nothing after its end.
class StandardDescriptors : public TestSupport::ScratchDirectoryTest {
protected:
    struct Run {
        std::string what, picture;
        int closed = 0;
        pid_t pid = -1;
        bool heldOnNull = false, exited = false;
        int status = -1;
    };

    // Starts `command` with descriptor `closed` closed and the others as the test has them or on
    // files of the scratch folder, with a scratch home and no display.
    pid_t start(const std::vector<std::string>& command, int closed) {
        std::vector<std::pair<std::string, std::string>> environment = {
            {"DISPLAY", ""},         {"WAYLAND_DISPLAY", ""}, {"XDG_DATA_HOME", path("home")}, {"XDG_CONFIG_HOME", path("home")},
            {"XDG_RUNTIME_DIR", path("home")}, {"VZ_UPDATE_FEED_REDIRECT", "http://127.0.0.1:9/feed.xml"}};
        for (auto& e : AppTest::sanitizerEnvironment()) environment.push_back(e);
        ++serial_;
        return TestSupport::spawnProcess(command, environment, path("out-" + std::to_string(serial_)),
                                         path("err-" + std::to_string(serial_)), -1, closed);
    }

    static bool onDevNull(pid_t pid, int fd) {
        std::error_code ec;
        return fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), ec) == "/dev/null";
    }

    // A PNG that decodes to `width` x `height` and ends with its end chunk.
    static void expectWholePicture(const std::string& file, int width, int height) {
        const std::string bytes = TestSupport::contentsOf(file);
        const std::string end("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
        EXPECT_EQ(bytes.rfind("\x89PNG", 0), 0u) << file;
        EXPECT_TRUE(bytes.size() > end.size() && bytes.compare(bytes.size() - end.size(), end.size(), end) == 0) << file;
        const auto image = CoreGraphics::CGImage::readPNG(file);
        ASSERT_TRUE(image) << file;
        EXPECT_EQ(image->width(), width) << file;
        EXPECT_EQ(image->height(), height) << file;
    }

    int serial_ = 0;
};

TEST_F(StandardDescriptors, EachProgramHoldsAClosedOneOnDevNullAndItsPictureIsWhole) {
    fs::create_directories(path("home"));
    const std::string appex = AppTest::appBundle + "/Contents/PlugIns/Vantrel_Zellow_Extension.appex";
    struct Program {
        std::string what;
        std::vector<std::string> command;  // the picture's path follows
        int width, height;
    };
    // Each runs a little while after its picture, for the look through /proc.
    const std::vector<Program> programs = {
        {"auhost edit", {std::string(VZ_BINARY_DIR) + "/bin/auhost", "--extension", appex, "edit", "--seconds", "0.5", "--snapshot"}, 640, 480},
        {"the application", {AppTest::appExecutable, "--seconds", "0.5", "--snapshot"}, 400, 572},
        {"window-demo", {VZ_WINDOW_DEMO, "--seconds", "0.5", "--snapshot"}, 360, 240},
    };
    std::vector<Run> runs;
    for (const auto& program : programs)
        for (int closed = 0; closed <= 2; ++closed) {
            Run run{program.what, path(std::to_string(runs.size()) + ".png"), closed};
            auto command = program.command;
            command.push_back(run.picture);
            run.pid = start(command, closed);
            ASSERT_GT(run.pid, 0) << program.what;
            runs.push_back(run);
        }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (bool running = true; running && std::chrono::steady_clock::now() < deadline;) {
        running = false;
        for (auto& run : runs) {
            if (run.exited) continue;
            run.heldOnNull = run.heldOnNull || onDevNull(run.pid, run.closed);
            int raw = 0;
            if (::waitpid(run.pid, &raw, WNOHANG) == run.pid) {
                run.exited = true;
                run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            } else {
                running = true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        auto& run = runs[i];
        SCOPED_TRACE(run.what + " with descriptor " + std::to_string(run.closed) + " closed");
        if (!run.exited) {
            ::kill(run.pid, SIGKILL);
            ::waitpid(run.pid, nullptr, 0);
            ADD_FAILURE() << "still running";
            continue;
        }
        EXPECT_TRUE(run.heldOnNull);
        // What auhost prints is part of its work: with standard output closed, the command fails
        // once the picture is written.
        EXPECT_EQ(run.status, run.what == "auhost edit" && run.closed == 1 ? 2 : 0) << TestSupport::contentsOf(path("err-" + std::to_string(i + 1)));
        expectWholePicture(run.picture, programs[i / 3].width, programs[i / 3].height);
    }
}

}  // namespace
