// The cascade program as a designer runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "core/json.h"
#include "support/cli_run.h"
#include "core/content.h"
#include "rules/autoplay.h"
#include "rules/match_three_swap_rule.h"
#include "session/game_world.h"

namespace cascade {
namespace {

namespace fs = std::filesystem;

// Gives each test its own copy of the data folder that lies beside the program, so a test can
// damage files without touching the real ones. The process id in the name keeps test programs
// running side by side apart, and SetUp first clears what an earlier one may have left.
class DataCopy : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cascade-cli-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::copy(fs::path(CASCADE_TEST_BINARY).parent_path() / "data", dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Changes the first occurrence of `from` in a file named relative to the copy. The text must
    // be present, so a test cannot go on unnoticed with a file it failed to damage. ASSERT_NE
    // leaves only this helper; the calling test continues with the failure recorded.
    void Replace(const fs::path& file, const std::string& from, const std::string& to) {
        std::ifstream in(dir / file);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const auto at = s.find(from);
        ASSERT_NE(at, std::string::npos);
        s.replace(at, from.size(), to);
        std::ofstream(dir / file) << s;
    }
    fs::path dir;
};

TEST_F(DataCopy, LevelsCheckPassesOnTheShippedLevels) {
    const CliRun run = Cascade("levels check --data " + dir.string());
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("level_1.xml"), std::string::npos);
    EXPECT_EQ(run.out.find("error"), std::string::npos) << run.out;
}

// Damages levels 3 and 5 and leaves level 4 whole, so its normal row in the output shows that the
// check goes past a broken file. Level 5 gets two faults.
TEST_F(DataCopy, LevelsCheckReportsEveryBrokenLevelNamingFileAndProblem) {
    Replace("Levels/level_3.xml", " moves=\"22\"", "");
    Replace("Levels/level_5.xml", "size=\"(8, 9)\"", "size=\"(0, 0)\"");
    Replace("Levels/level_5.xml", "deep=\"0\"", "deep=\"maybe\"");
    const CliRun run = Cascade("levels check --data " + dir.string());
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("level_3.xml"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("attribute \"moves\" of <Level> is missing"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("level_4.xml      7x8"), std::string::npos) << "it goes on after an error\n" << run.out;
    const std::string level5 = (dir / "Levels/level_5.xml").string();
    // Findings have the form file:line: kind: text. The error about the size must not hide the
    // warning about `deep` in the same file.
    EXPECT_NE(run.out.find(level5 + ":1: error: size (0, 0) is outside 4..12 on a side"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(level5 + ":1: warning: deep=\"maybe\""), std::string::npos) << run.out;
}

TEST_F(DataCopy, LevelsCheckOfFilesExitsOneOnErrorsOnly) {
    struct Case {
        const char* from;
        const char* to;
        int code;
        const char* expected;
    };
    // The first case replaces a text with itself and so leaves the level sound. The second earns a
    // warning and still exits with 0; only the error in the third makes the code 1.
    const Case cases[] = {
        {"moves=\"20\"", "moves=\"20\"", 0, "level_1.xml  6x6      36 slots  4 colours   20 moves  ok"},
        {"deep=\"0\"", "deep=\"maybe\"", 0, "level_1.xml:1: warning: deep=\"maybe\" is neither"},
        {"moves=\"20\"", "moves=\"-1\"", 1, "level_1.xml:1: error: moves -1: a level needs at least one move"},
    };
    for (const Case& c : cases) {
        Replace("Levels/level_1.xml", c.from, c.to);
        const std::string file = (dir / "Levels/level_1.xml").string();
        const CliRun run = Cascade("levels check " + file + " " + (dir / "Levels/level_2.xml").string());
        EXPECT_EQ(run.code, c.code) << run.out;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("level_2.xml  7x7"), std::string::npos) << run.out;
        // Undoes the edit, because the next case looks for the original text in the same file.
        Replace("Levels/level_1.xml", c.to, c.from);
    }
}

// Moving the slot at (0, 1) to (0, 0) gives the level two slots on one cell. Autoplay and the
// report must run the same check before they play anything.
TEST_F(DataCopy, AutoplayAndReportRefuseALevelTheCheckRejects) {
    Replace("Levels/level_2.xml", "<slot position=\"(0, 1)\">", "<slot position=\"(0, 0)\">");
    const std::string level2 = (dir / "Levels/level_2.xml").string();
    const CliRun refused = Cascade("--data " + dir.string() + " autoplay --level 2 --runs 2 --jobs 1");
    EXPECT_EQ(refused.code, 1) << refused.out;
    EXPECT_NE(refused.out.find("not played"), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find(level2 + ":"), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("slot (0, 0) is given again"), std::string::npos) << refused.out;
    // One rejected level is enough to refuse a play of the whole list.
    const CliRun all = Cascade("--data " + dir.string() + " autoplay --all --runs 1 --jobs 1");
    EXPECT_EQ(all.code, 1) << all.out;
    const std::filesystem::path out = dir / "report";
    const CliRun report = Cascade("--data " + dir.string() + " report --runs 1 --jobs 1 --out " + out.string());
    EXPECT_EQ(report.code, 1) << report.out;
    EXPECT_FALSE(std::filesystem::exists(out)) << "nothing is written for a refused run";
    // Only the levels asked for count: level 1 plays although level 2 in the same folder is
    // broken.
    const CliRun other = Cascade("--data " + dir.string() + " autoplay --level 1 --runs 2 --jobs 1");
    EXPECT_EQ(other.code, 0) << "a sound level still plays\n" << other.out;
}

// A misspelt class in the shared content stops even a command that only checks levels, and the
// message names both the file and the unknown class.
TEST_F(DataCopy, BrokenContentIsAClearError) {
    Replace("content/chips.xml", "<part class=\"SimpleChip\"", "<part class=\"SimpleChipp\"");
    const CliRun run = Cascade("levels check --data " + dir.string());
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.out.find("content/chips.xml"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("unknown part class \"SimpleChipp\""), std::string::npos) << run.out;
}

TEST_F(DataCopy, LevelsShowPrintsTheDesignAsJson) {
    const CliRun run = Cascade("levels show level_6 --data " + dir.string());
    ASSERT_EQ(run.code, 0) << run.out;
    const JsonValue design = JSONUtility::Deserialize(run.out);
    ASSERT_TRUE(design.IsObject()) << run.out.substr(0, 200);
    EXPECT_EQ(design["number"].AsInt(), 6);
    EXPECT_EQ(design["type"].AsString(), "MatchThreeSwapRule");
    EXPECT_EQ(design["extensions"][0]["type"].AsString(), "Wall");
    // The count is written separately from the list, so the two could drift apart.
    EXPECT_EQ(design["slotCount"].AsInt(), static_cast<std::int64_t>(design["slots"].AsArray().size()));
}

// Runs the program twice on one profile folder. It lies inside the fresh copy, so the first start
// counts 1, and the second process can reach 2 only by reading what the first one saved.
TEST_F(DataCopy, QuickCheckPassesAndCountsItsStartsInTheProfile) {
    const std::string profile = (dir / "profile").string();
    for (const char* starts : {"started 1 times", "started 2 times"}) {
        const CliRun run = Cascade("--profile " + profile + " check");
        EXPECT_EQ(run.code, 0) << run.out;
        EXPECT_NE(run.out.find("20 pieces dropped, 20 landed"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(starts), std::string::npos) << run.out;
    }
}

TEST(Cli, AnEmptyProfileFolderIsAnError) {
    const CliRun run = Cascade("--profile '' levels check");
    EXPECT_NE(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("--profile"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("needs a folder"), std::string::npos) << run.out;
}

// Plays the same three seeds on three workers and on one; how the games are shared out must not
// show in the figures.
TEST(Cli, AutoplaySummaryIsTheSameForTheSameSeeds) {
    const CliRun first = Cascade("autoplay --level 2 --runs 3 --seed 40 --jobs 3 --json");
    const CliRun second = Cascade("autoplay --level 2 --runs 3 --seed 40 --jobs 1 --json");
    ASSERT_EQ(first.code, 0) << first.out;
    ASSERT_EQ(second.code, 0) << second.out;
    const JsonValue a = JSONUtility::Deserialize(first.out);
    const JsonValue b = JSONUtility::Deserialize(second.out);
    const JsonValue& levelA = a["levels"][0];
    const JsonValue& levelB = b["levels"][0];
    EXPECT_EQ(levelA["runs"].AsInt(), 3);
    EXPECT_EQ(levelA["stuck"].AsInt(), 0);
    for (const char* key : {"wins", "movesUsed", "score", "stars", "simulatedSecondsPerRun"})
        EXPECT_TRUE(levelA[key] == levelB[key]) << key << " differs between runs of the same seeds";
}

// Plays a game, then a different one, then the first again in the same process, and last the same
// game in a new process. Anything one game leaves behind for the next would make the results
// differ.
TEST(Cli, GamesInARowInOneProcessPlayAsFreshProcessesDo) {
    struct Case {
        int level;
        std::uint64_t seed;
    };
    for (const Case c : {Case{1, 3}, Case{7, 5}, Case{10, 2}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " seed " << c.seed);
        const AutoplayOutcome first = PlayLevelOnce(c.level, c.seed, AutoplayAgent::Best);
        // Level 1 is followed by level 2 and the other cases by level 1, so the game between is
        // always of another level, with another seed and agent.
        PlayLevelOnce(c.level == 1 ? 2 : 1, c.seed + 1, AutoplayAgent::Random);  // another game between
        const AutoplayOutcome again = PlayLevelOnce(c.level, c.seed, AutoplayAgent::Best);
        ASSERT_TRUE(first.kind == AutoplayOutcome::Kind::Won || first.kind == AutoplayOutcome::Kind::Lost)
            << first.detail;
        EXPECT_EQ(again.kind, first.kind);
        EXPECT_EQ(again.score, first.score);
        EXPECT_EQ(again.movesUsed, first.movesUsed);
        EXPECT_EQ(again.frames, first.frames);

        // With a single run the summary's means are the values of that one game, and its wins are
        // 1 or 0, so they can be compared with the outcome directly.
        const CliRun fresh = Cascade(fmt::format("autoplay --level {} --runs 1 --seed {} --jobs 1 --json", c.level, c.seed));
        ASSERT_EQ(fresh.code, 0) << fresh.out;
        const JsonValue level = JSONUtility::Deserialize(fresh.out)["levels"][0];
        EXPECT_EQ(level["wins"].AsInt(), first.kind == AutoplayOutcome::Kind::Won ? 1 : 0);
        EXPECT_EQ(level["score"]["mean"].AsInt(), first.score);
        EXPECT_EQ(level["movesUsed"]["mean"].AsInt(), first.movesUsed);
        // This value has been through the printed JSON, so it is compared within a small tolerance
        // and not exactly.
        EXPECT_NEAR(level["simulatedSecondsPerRun"].AsDouble(), first.simulatedSeconds, 1e-5);
    }
}

// The swap rule's table of shapes given rows for this test: a game then makes bombs, sets them off
// and mixes them, and counts all three the same way every time.
TEST(Cli, AGameWhoseRuleLeavesBombsCountsThemTheSameWayEveryTime) {
    // Passed to PlayLevelOnce to set up the rule's prototype. Both tables are assigned and not
    // added to, so the repeated games get the same rows and no duplicates.
    const auto fill = [](GameWorld&) {
        auto* rule = Content::GetPrefab<MatchThreeSwapRule>("MatchThreeSwapRule");
        ASSERT_NE(rule, nullptr);
        const auto chip = [](const char* name) { return Handle<IChip>(Content::GetPrefab<IChip>(name)); };
        rule->combinations = {{chip("HorizontalBomb"), Combination::Type::Horizontal, 4},
                              {chip("VerticalBomb"), Combination::Type::Vertical, 4},
                              {chip("SimpleBomb"), Combination::Type::Square, 4}};
        // One mix joins two different bombs and the other two of the same kind.
        rule->bombMixes = {{chip("HorizontalBomb"), chip("VerticalBomb"), Handle<Node>(Content::GetPrefab("CrossExplosionMix"))},
                           {chip("SimpleBomb"), chip("SimpleBomb"), Handle<Node>(Content::GetPrefab("BigExplosionMix"))}};
    };
    // Mixes are added up over all six seeds, since a single game may well have none; bombs made
    // and set off are demanded of every game.
    int mixes = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        const AutoplayOutcome first = PlayLevelOnce(7, seed, AutoplayAgent::Best, {}, fill);
        const AutoplayOutcome again = PlayLevelOnce(7, seed, AutoplayAgent::Best, {}, fill);
        ASSERT_TRUE(first.kind == AutoplayOutcome::Kind::Won || first.kind == AutoplayOutcome::Kind::Lost) << first.detail;
        EXPECT_GT(first.bombsMade, 0);
        EXPECT_GT(first.bombsExploded, 0);
        EXPECT_EQ(again.bombsMade, first.bombsMade);
        EXPECT_EQ(again.bombsExploded, first.bombsExploded);
        EXPECT_EQ(again.bombMixes, first.bombMixes);
        EXPECT_EQ(again.score, first.score);
        mixes += first.bombMixes;
    }
    EXPECT_GT(mixes, 0) << "the automatic player swaps bombs together";
}

// The text looked for also occurs in the error that StartLevel gives for a number it cannot
// select.
TEST(Cli, UnknownLevelIsReportedNotHung) {
    const CliRun run = Cascade("autoplay --level 999 --runs 1");
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.out.find("not in the level list"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace cascade
