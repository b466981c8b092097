// The automatic player on the blockers' test levels (tests/blockers/levels) never gets stuck: every
// game ends won or lost. The levels are played from a data folder made for the test: the shipped
// content beside a level list of the test levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/resources/resources.h"
#include "rules/autoplay.h"

namespace cascade {
namespace {

namespace fs = std::filesystem;

// Builds a throwaway data folder, points Resources at it and lets the automatic player loose on
// every level it lists. SetUp links the shipped content, copies the numbered level files and
// writes a list entry for each, so a level's number in the list equals the number in its file
// name. The test then plays levels 1 to count with four seeds each, and TearDown puts the former
// data folder back.
class NeverStuck : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path shipped = CASCADE_SOURCE_DATA_DIR;
        const fs::path levels = shipped.parent_path() / "tests" / "blockers" / "levels";
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = fs::path(::testing::TempDir()) / ("blocker-levels-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Levels");
        fs::create_directories(folder / "level");
        fs::create_directory_symlink(shipped / "content", folder / "content");
        std::ofstream list(folder / "level" / "leveldata.xml");
        list << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LevelList>\n";
        // Counting stops at the first missing number: with files 1, 2 and 4, only 1 and 2 would be
        // listed and played.
        for (int i = 1; fs::exists(levels / ("blockers_" + std::to_string(i) + ".xml")); ++i) {
            fs::copy_file(levels / ("blockers_" + std::to_string(i) + ".xml"), folder / "Levels" / ("blockers_" + std::to_string(i) + ".xml"));
            list << "  <Level type=\"MatchThreeSwapRule\" bonus=\"AutoPlayBonus\" number=\"" << i
                 << "\" deep=\"0\" deepHeight=\"12\" color=\"4\" r_colors=\"1\" size=\"(9, 9)\" star1=\"300\" star2=\"600\" "
                    "star3=\"1000\" moves=\"30\" path=\"\" physic=\"Realistic\" mask=\"\" file=\"blockers_"
                 << i << ".xml\" />\n";
            ++count;
        }
        list << "</LevelList>\n";
        previous = Resources::DataDirectory();
        Resources::SetDataDirectory(folder);
    }
    void TearDown() override {
        // Resources is pointed back before the folder goes, so it does not name a deleted path.
        // Removing the folder drops the content link itself, not the shipped files behind it.
        Resources::SetDataDirectory(previous);
        fs::remove_all(folder);
    }

    fs::path folder;
    fs::path previous;
    int count = 0;
};

TEST_F(NeverStuck, EveryGameOfTheTestLevelsEnds) {
    // Without this floor, an empty or misplaced level directory would leave the loops nothing to
    // play and the test would pass.
    ASSERT_GE(count, 5);
    for (int level = 1; level <= count; ++level) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            const AutoplayOutcome outcome = PlayLevelOnce(level, seed, AutoplayAgent::Best, AutoplayLimits{});
            EXPECT_TRUE(outcome.kind == AutoplayOutcome::Kind::Won || outcome.kind == AutoplayOutcome::Kind::Lost)
                << "level " << level << " seed " << seed << ": " << outcome.detail;
        }
    }
}

}  // namespace
}  // namespace cascade
