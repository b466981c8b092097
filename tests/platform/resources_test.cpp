/*
 * Checks that Resources finds text files under its data directory, with or without the extension,
 * and refuses paths that are missing or lead outside, using a small folder that the fixture builds
 * and points it at.
 */
#include "platform/resources/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace cascade {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data directory is shared by the whole process, so the old one is saved before it is
        // replaced.
        previous = Resources::DataDirectory();
        // The process id keeps test runs at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("cascade-res-" + std::to_string(getpid()));
        fs::create_directories(dir / "Levels");
        std::ofstream(dir / "Levels" / "level_3.xml") << "<Level/>";
        std::ofstream(dir / "notes.txt") << "plain";
        Resources::SetDataDirectory(dir);
    }
    void TearDown() override {
        // Put back first, so that Resources never points at a deleted folder.
        Resources::SetDataDirectory(previous);
        fs::remove_all(dir);
    }
    fs::path previous;
    fs::path dir;
};

TEST_F(ResourcesTest, LoadsByPathWithOrWithoutExtension) {
    EXPECT_EQ(Resources::LoadText("Levels/level_3"), "<Level/>");
    EXPECT_EQ(Resources::LoadText("Levels/level_3.xml"), "<Level/>");
    EXPECT_EQ(Resources::LoadText("notes"), "plain");
}

TEST_F(ResourcesTest, MissingOrEscapingPathsAreClearErrors) {
    try {
        Resources::LoadText("Levels/level_99");
        FAIL();
    } catch (const ResourceError& e) {
        // The message has to give both the path asked for and the folder searched.
        EXPECT_NE(std::string(e.what()).find("\"Levels/level_99\" not found in " + dir.string()), std::string::npos) << e.what();
    }
    // A direct step up, one hidden behind a real folder, and an absolute path. LoadText throws for
    // each, while TryLoadText returns an empty result.
    for (const char* path : {"../secret", "Levels/../../secret", "/etc/passwd"}) {
        EXPECT_THROW(Resources::LoadText(path), ResourceError) << path;
        EXPECT_FALSE(Resources::TryLoadText(path)) << path;
    }
}

}  // namespace
}  // namespace cascade
