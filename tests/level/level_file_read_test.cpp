// Reading a level file named on the command line: any path gives the text or a true message, at once.
#include "level/level_file_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace cascade {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh directory with a tiny level, a file of exactly 20 bytes and a FIFO.
class LevelFileRead : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart; the removal that
        // follows clears leftovers of an earlier run with the same id.
        dir = fs::temp_directory_path() / ("cascade-level-read-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "small.xml") << "<Level/>";
        std::ofstream(dir / "twenty.xml") << "01234567890123456789";
        // Opening a FIFO for reading normally blocks until a writer appears, so the reader has to
        // check the kind of file first or this test would hang.
        ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(LevelFileRead, RefusesWhatIsNoLevelFileWithATrueMessage) {
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {(dir / "fifo").string(), (dir / "fifo").string() + ": a FIFO, not a level file"},
        {"/dev/zero", "/dev/zero: a character device, not a level file"},
        {dir.string(), dir.string() + ": a directory, not a level file"},
        {(dir / "missing.xml").string(), (dir / "missing.xml").string() + ": no such file"},
        {"nowhere/level_1.xml", "nowhere/level_1.xml: no such file"},
        {(dir / "twenty.xml").string(), (dir / "twenty.xml").string() + ": 20 bytes, more than a level file may have (10 bytes)"},
    };
    for (const Case& c : cases) {
        try {
            // The limit of 10 bytes makes the 20-byte file too large.
            ReadLevelFile(c.path, 10);
            ADD_FAILURE() << "read " << c.path;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(LevelFileRead, ReadsARegularFileAndALevelByName) {
    EXPECT_EQ(ReadLevelFile((dir / "small.xml").string()), "<Level/>");
    // A bare level name is found with or without its extension, unlike a path into a directory
    // that does not exist.
    EXPECT_NE(ReadLevelFile("level_1").find("<Level "), std::string::npos);
    EXPECT_NE(ReadLevelFile("level_1.xml").find("<Level "), std::string::npos);
}

}  // namespace
}  // namespace cascade
