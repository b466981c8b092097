// The window's commands as a newcomer meets them on a machine without a display.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/render/png_file.h"

namespace cascade {
namespace {

namespace fs = std::filesystem;

struct CommandRun {
    int code = -1;
    std::string out;
};

// With no display at all: SDL finds only its offscreen driver.
CommandRun Headless(const std::string& arguments) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen " +
                                std::string(CASCADE_TEST_BINARY) + " " + arguments + " 2>&1";
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(WindowCommands, PlayWithoutADisplayStopsAtOnceNamingTheHeadlessCommands) {
    const CommandRun run = Headless("play --level 2");
    EXPECT_EQ(run.code, 3) << run.out;
    EXPECT_NE(run.out.find("no display"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("cascade autoplay"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("cascade screenshot"), std::string::npos) << run.out;
}

TEST(WindowCommands, ScreenshotWritesAPictureOfTheAskedSizeAndRefusesBadSizes) {
    const fs::path out = fs::temp_directory_path() / ("cascade-shot-" + std::to_string(getpid()) + ".png");
    const CommandRun run = Headless("screenshot --level 2 --moves 1 --size 300x480 --out " + out.string());
    ASSERT_EQ(run.code, 0) << run.out;
    const render::Image image = render::ReadPng(out);
    EXPECT_EQ(image.Width(), 300);
    EXPECT_EQ(image.Height(), 480);
    fs::remove(out);

    for (const char* size : {"300", "0x480", "300x", "12x12", "300x480x2"}) {
        const CommandRun bad = Headless(std::string("screenshot --level 1 --size ") + size + " --out " + out.string());
        EXPECT_EQ(bad.code, 2) << size << ": " << bad.out;
        EXPECT_NE(bad.out.find("--size wants WxH"), std::string::npos) << bad.out;
    }
    const CommandRun missing = Headless("screenshot --level 99 --out " + out.string());
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("level 99 is not in the level list"), std::string::npos) << missing.out;
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace cascade
