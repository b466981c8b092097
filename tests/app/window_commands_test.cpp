// The window's commands as a newcomer meets them on a machine without a display.
#include <vector>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/render/png_file.h"
#include "support/cli_run.h"

namespace cascade {
namespace {

namespace fs = std::filesystem;

// The particle count a screenshot reports ("…, 30 particles, …"); -1 when it reports none.
int ParticlesIn(const std::string& out) {
    const std::size_t at = out.find(" particles");
    if (at == std::string::npos) return -1;
    // For "…, 30 particles" `at` is the space after 30, and `from` steps back over 0 and 3,
    // leaving "30" to convert. With no digit before the word the two stay equal and the result is
    // -1, which keeps "no count" apart from a count of 0.
    std::size_t from = at;
    while (from > 0 && std::isdigit(static_cast<unsigned char>(out[from - 1]))) --from;
    return from == at ? -1 : std::stoi(out.substr(from, at - from));
}

// With no display at all: SDL finds only its offscreen driver.
CliRun Headless(const std::string& arguments) {
    // The variables are changed for this one command; the test's own environment stays as it is.
    return CascadeWith("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ", arguments);
}

TEST(WindowCommands, PlayWithoutADisplayStopsAtOnceNamingTheHeadlessCommands) {
    const CliRun run = Headless("play --level 2");
    // Failing is not enough: the message must also point to the commands that do work without a
    // display.
    EXPECT_EQ(run.code, 3) << run.out;
    EXPECT_NE(run.out.find("no display"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("cascade autoplay"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("cascade screenshot"), std::string::npos) << run.out;
}

TEST(WindowCommands, ScreenshotWritesAPictureOfTheAskedSizeAndRefusesBadSizes) {
    const fs::path out = fs::temp_directory_path() / ("cascade-shot-" + std::to_string(getpid()) + ".png");
    const CliRun run = Headless("screenshot --level 2 --moves 1 --size 300x480 --out " + out.string());
    ASSERT_EQ(run.code, 0) << run.out;
    // The size is read back from the written file, not taken from what the program printed.
    const render::Image image = render::ReadPng(out);
    EXPECT_EQ(image.Width(), 300);
    EXPECT_EQ(image.Height(), 480);
    // Removed here so that the check at the end speaks for the refused runs alone.
    fs::remove(out);

    // No height, a zero width, an empty height, a well-formed size whose values are refused, and a
    // third number.
    for (const char* size : {"300", "0x480", "300x", "12x12", "300x480x2"}) {
        const CliRun bad = Headless(std::string("screenshot --level 1 --size ") + size + " --out " + out.string());
        EXPECT_EQ(bad.code, 2) << size << ": " << bad.out;
        EXPECT_NE(bad.out.find("--size wants WxH"), std::string::npos) << bad.out;
    }
    // The arguments are well formed but the level does not exist, hence 1 and not the 2 of a bad
    // size.
    const CliRun missing = Headless("screenshot --level 99 --out " + out.string());
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("level 99 is not in the level list"), std::string::npos) << missing.out;
    EXPECT_FALSE(fs::exists(out));
}

TEST(WindowCommands, ScreenshotSetsOffABombAndShowsItsBlastMidFlight) {
    const fs::path out = fs::temp_directory_path() / ("cascade-blast-" + std::to_string(getpid()) + ".png");
    const std::string picture = " --size 270x480 --out " + out.string();
    // The same bomb is hit in both runs and just the time after it differs: at 0.1 s particles are
    // in flight, at 2 s they are gone.
    const CliRun blast = Headless("screenshot --level 7 --place SimpleBomb@4,4 --hit 4,4 --after 0.1" + picture);
    ASSERT_EQ(blast.code, 0) << blast.out;
    EXPECT_GT(ParticlesIn(blast.out), 0) << blast.out;
    const CliRun over = Headless("screenshot --level 7 --place SimpleBomb@4,4 --hit 4,4 --after 2" + picture);
    ASSERT_EQ(over.code, 0) << over.out;
    // Comparing with 0 also fails when no count is printed, since ParticlesIn then gives -1.
    EXPECT_EQ(ParticlesIn(over.out), 0) << "all gone after their lifetime: " << over.out;
    fs::remove(out);

    struct Bad {
        const char* arguments;
        int code;
        const char* says;
    };
    // Text that does not parse exits 2. Text that parses but names a slot, piece or effect that is
    // not there exits 1.
    for (const Bad& bad : {Bad{"--hit 4", 2, "is not X,Y"}, Bad{"--place SimpleBomb", 2, "is not NAME@X,Y"},
                           Bad{"--hit 40,40", 1, "no slot at 40,40"},
                           Bad{"--place NoSuchBomb@4,4", 1, "no piece prototype named NoSuchBomb"},
                           Bad{"--effect NoSuchEffect@4,4", 1, "no effect or mix prototype"}}) {
        const CliRun run = Headless(std::string("screenshot --level 7 ") + bad.arguments + picture);
        EXPECT_EQ(run.code, bad.code) << bad.arguments << ": " << run.out;
        EXPECT_NE(run.out.find(bad.says), std::string::npos) << run.out;
    }
    EXPECT_FALSE(fs::exists(out));
}

TEST(WindowCommands, ScreenshotSpeaksTheLanguageAskedByCodeOrName) {
    // Returns the picture in memory and deletes the file, so each shot can use the same path. The
    // exit code is checked with EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value.
    const auto shoot = [](const std::string& language, const fs::path& out) {
        const CliRun run = Headless("screenshot --level 1 --size 270x480 --lang " + language + " --out " + out.string());
        EXPECT_EQ(run.code, 0) << run.out;
        render::Image image = render::ReadPng(out);
        fs::remove(out);
        return image;
    };
    const fs::path out = fs::temp_directory_path() / ("cascade-lang-" + std::to_string(getpid()) + ".png");
    // The three shots run one after another, from left to right, so sharing one path is no
    // conflict.
    const render::Image english = shoot("en", out), german = shoot("de", out), byName = shoot("German", out);
    // Fatal, because the loops below use the English picture's bounds to read the others.
    ASSERT_EQ(english.Width(), german.Width());
    int differing = 0, differingByName = 0;
    for (int y = 0; y < english.Height(); ++y)
        for (int x = 0; x < english.Width(); ++x) {
            // Each comparison adds 0 or 1, so this counts the pixels whose red value differs.
            differing += english.At(x, y).r != german.At(x, y).r;
            differingByName += german.At(x, y).r != byName.At(x, y).r;
        }
    EXPECT_GT(differing, 50);  // the words above the field
    // Zero requires the code and the name to choose the same language, and two runs to draw the
    // same picture.
    EXPECT_EQ(differingByName, 0);

    // A real language code that the game does not offer is refused just like an invented one, with
    // the choices listed.
    for (const char* bad : {"xx", "fr"}) {
        const CliRun run = Headless(std::string("screenshot --level 1 --lang ") + bad + " --out " + out.string());
        EXPECT_EQ(run.code, 2) << bad;
        EXPECT_NE(run.out.find("English (en), German (de)"), std::string::npos) << run.out;
    }
    EXPECT_FALSE(fs::exists(out));
}

// Every page there is renders headless, each to a picture of its own; an unknown page is refused by
// name, with the pages listed.
TEST(WindowCommands, ScreenshotRendersEveryPageAndRefusesAnUnknownOne) {
    const fs::path dir = fs::temp_directory_path() / ("cascade-pages-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<render::Image> images;
    for (const char* page : {"Map", "LevelSelectedPopup", "NotEnoughLifes", "MoreLevels", "Settings", "Field", "Pause",
                             "Question", "TargetIsReached", "YouWin", "YouLose", "Loading"}) {
        const fs::path out = dir / (std::string(page) + ".png");
        const CliRun run = Headless(std::string("screenshot --page ") + page + " --size 270x480 --out " + out.string());
        ASSERT_EQ(run.code, 0) << page << ": " << run.out;
        images.push_back(render::ReadPng(out));
    }
    // Starting `b` after `a` compares each pair once: 12 pictures make 66 pairs.
    for (std::size_t a = 0; a < images.size(); ++a)
        for (std::size_t b = a + 1; b < images.size(); ++b) {
            int differing = 0;
            // Both pictures were asked for at 270x480, so the bounds of one serve for the other.
            for (int y = 0; y < images[a].Height(); ++y)
                for (int x = 0; x < images[a].Width(); ++x) differing += images[a].At(x, y).r != images[b].At(x, y).r;
            EXPECT_GT(differing, 100) << "pages " << a << " and " << b << " look the same";
        }
    const CliRun unknown = Headless("screenshot --page Store --out " + (dir / "store.png").string());
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.out.find("the pages are Map, LevelList, LevelSelectedPopup"), std::string::npos) << unknown.out;
    EXPECT_FALSE(fs::exists(dir / "store.png"));
    fs::remove_all(dir);
}

// A stop signal ends a long picture at once: the program does not exit 0 and writes no picture.
TEST(WindowCommands, ScreenshotStopsOnSigtermAndCtrlCLeavingNoPicture) {
    for (const int stop : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(::testing::Message() << "signal " << stop);
        const fs::path out =
            fs::temp_directory_path() / ("cascade-stop-" + std::to_string(getpid()) + ".png");
        // Started by hand because the test needs the process id of the program itself, to signal
        // it while it runs.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // As started from a terminal: the stop signals at their defaults, no display.
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            // A day of game time after the rest: hours of frames.
            execl(CASCADE_TEST_BINARY, CASCADE_TEST_BINARY, "screenshot", "--level", "1", "--size", "64x64",
                  "--after", "86400", "--out", out.c_str(), static_cast<char*>(nullptr));
            // Reached when exec fails. _exit ends the child without running the exit handlers
            // copied from the test program, and the status 127 then fails the signal check below.
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // well into the frames
        kill(pid, stop);
        int status = 0;
        pid_t ended = 0;
        // waitpid with WNOHANG returns 0 while the child still runs, so this waits at most about
        // 100 times 100 ms, or 10 s.
        for (int i = 0; i < 100 && ended == 0; ++i) {
            ended = waitpid(pid, &status, WNOHANG);
            if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (ended == 0) {
            kill(pid, SIGKILL);  // so a failure leaves nothing behind
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "still running 10 s after the signal";
        }
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The program must die of the signal itself, so that a calling shell sees an interrupted
        // command. A handler that exits with a code of its own would fail here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop) << "status " << status;
        EXPECT_FALSE(fs::exists(out));
        // The next signal uses the same path, so a picture left by a failed round must not count
        // against it.
        fs::remove(out);
    }
}

TEST(WindowCommands, ANegativeOrTooLargeSeedIsRefusedNotWrapped) {
    const fs::path out = fs::temp_directory_path() / ("cascade-seed-" + std::to_string(getpid()) + ".png");
    // 18446744073709551616 is 2^64, one past the largest seed, and -1 would wrap round to that
    // largest one. 1e3 and 0x10 must not be cut short to 1 and 0. For `play` the output has to
    // name the bad seed, not merely the missing display.
    for (const std::string& command :
         {"screenshot --level 1 --size 64x64 --out " + out.string(), std::string("play --level 1")})
        for (const char* seed : {"-1", "18446744073709551616", "1e3", "0x10"}) {
            SCOPED_TRACE(command + " --seed " + seed);
            const CliRun run = Headless(command + " --seed " + seed);
            EXPECT_NE(run.code, 0) << run.out;
            EXPECT_NE(run.out.find("must be a whole number from 0 to 18446744073709551615"),
                      std::string::npos)
                << run.out;
        }
    EXPECT_FALSE(fs::exists(out));
    // The upper limit itself, 2^64 - 1, is accepted and printed back with every digit, which shows
    // that it was not narrowed on the way.
    const CliRun largest =
        Headless("screenshot --level 1 --size 64x64 --seed 18446744073709551615 --out " + out.string());
    EXPECT_EQ(largest.code, 0) << largest.out;
    EXPECT_NE(largest.out.find("(seed 18446744073709551615)"), std::string::npos) << largest.out;
    fs::remove(out);
}

}  // namespace
}  // namespace cascade
