// `cascade profile show|reset` on a profile folder of the test, and `cascade time` against a time
// server of the test on loopback.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/json.h"
#include "platform/prefs/profile_lock.h"
#include "platform/prefs/sqlite_store.h"
#include "profile/current_user.h"
#include "profile/user_utils.h"
#include "session/game_world.h"
#include "support/cli_run.h"
#include "support/loopback_time_server.h"

namespace cascade {
namespace {

namespace fs = std::filesystem;

// Builds a small player profile in a temporary folder, runs the `cascade` program on it as a user
// would, and judges each run by its exit code and printed text. What a command did to the profile
// is then read back from the database or from the folder's files, independently of what it
// printed. The `time` tests need no profile: they start servers inside the test and pass their
// addresses on the command line. The last test hands `autoplay` a folder that does not exist and
// looks whether it was created.
class ProfileCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder.
        // Clearing it first also lets a test call SetUp again for a fresh profile.
        dir = fs::temp_directory_path() / ("cascade-profile-cli-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        // A player who won level 1 with 700 points (two of its stars: 300, 600, 1000) and lost level 2.
        auto store = std::make_shared<SqliteStore>(dir / "prefs.sqlite");
        // The world is built on this store before the current user is touched, so Save writes into
        // the test's database. Store and world are locals and end with SetUp, before a command
        // opens the file.
        GameWorld world(GameWorld::Options().WithName("Setup").WithStore(store));
        CurrentUser& user = *CurrentUser::main();
        user.name = "Ann";
        // The second figure is the sum of the last three: 3 = 1 + 1 + 1 here, and 1 = 0 + 1 + 0
        // for level 2.
        user.UpdateLevelStatistic(1, [](User::LevelStatistic& s) { s = {700, 3, 1, 1, 1}; });
        user.UpdateLevelStatistic(2, [](User::LevelStatistic& s) { s = {0, 1, 0, 1, 0}; });
        user.Set(ItemID::life, 3);
        user.Save();
        // Kept so that tests can prove the stored text is unchanged character for character.
        text = user.SerializeText();
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Profile() const { return "--profile " + dir.string() + " profile "; }
    // Opens the database anew for each read, so the answer is what the command left on disk. An
    // absent key gives an empty optional, which the EXPECT_FALSE checks rely on.
    std::optional<std::string> Stored(const char* key) const { return SqliteStore(dir / "prefs.sqlite").GetString(key); }

    fs::path dir;
    std::string text;
};

TEST_F(ProfileCli, ShowPrintsInventoryLivesAndLevelsWithStars) {
    const CliRun run = Cascade(Profile() + "show");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("checksum: holds"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("name: Ann"), std::string::npos);
    EXPECT_NE(run.out.find("lives: 3 of 5"), std::string::npos) << run.out;
    // Level 1, score 700, 2 stars (700 is past 600 but short of 1000), then the four counts 3, 1,
    // 1, 1. The spaces are matched too, so a change of column width breaks this line.
    EXPECT_NE(run.out.find("      1         700      2       3    1     1     1"), std::string::npos) << run.out;
}

TEST_F(ProfileCli, ShowJsonHasTheSameFigures) {
    const CliRun run = Cascade(Profile() + "show --json");
    ASSERT_EQ(run.code, 0) << run.out;
    const JsonValue json = JSONUtility::Deserialize(run.out);
    EXPECT_TRUE(json["checksumHolds"].AsBool());
    EXPECT_EQ(json["lives"]["lives"].AsInt(), 3);
    // The array counts from 0: entry 0 is level 1, and entry 1 is the lost level 2.
    EXPECT_EQ(json["levels"][0]["stars"].AsInt(), 2);
    EXPECT_EQ(json["levels"][1]["lost"].AsInt(), 1);
    EXPECT_EQ(json["inventory"]["life"].AsInt(), 3);
}

TEST_F(ProfileCli, ShowReportsADamagedProfileAndLeavesItAsItIs) {
    // Just the checksum is replaced. The text beside it stays whole, which is why the name can
    // still be shown.
    SqliteStore(dir / "prefs.sqlite").SetString(UserUtils::userCheckSumKey, "1");
    const CliRun run = Cascade(Profile() + "show");
    EXPECT_EQ(run.code, 3) << run.out;
    EXPECT_NE(run.out.find("DAMAGED"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("name: Ann"), std::string::npos) << "what can be read is shown";
    // Showing must not repair: the text, the wrong checksum and the absence of a backup key are
    // each checked.
    EXPECT_EQ(Stored("currentUser"), text);
    EXPECT_EQ(Stored("currentUser@"), "1");
    EXPECT_FALSE(Stored("currentUser.damaged"));
}

TEST_F(ProfileCli, ResetAsksFirstAndClearsOnlyOnYes) {
    // The answer arrives through the pipe as standard input.
    CliRun run = CascadeWith("echo n | ", Profile() + "reset");
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find("[y/N]"), std::string::npos);
    EXPECT_EQ(Stored("currentUser"), text);

    run = CascadeWith("echo y | ", Profile() + "reset");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_FALSE(Stored("currentUser"));
    EXPECT_FALSE(Stored("currentUser@"));
}

TEST_F(ProfileCli, ResetWithYesDoesNotAsk) {
    // `true` writes nothing, so a question would meet the end of input at once instead of waiting
    // for a key.
    const CliRun run = CascadeWith("true | ", Profile() + "reset --yes");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(run.out.find("[y/N]"), std::string::npos);
    EXPECT_FALSE(Stored("currentUser"));
    // Five lives instead of the fixture's three: a new player's figures, not the old ones.
    EXPECT_EQ(Cascade(Profile() + "show").out.find("lives: 5 of 5") != std::string::npos, true);
}

// The names and bytes of every file in `dir`.
std::map<std::string, std::string> Files(const fs::path& dir) {
    // Sorted by name, so two snapshots compare equal whatever order the directory lists its files
    // in. An added, missing or altered file makes them differ.
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        out[entry.path().filename()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

TEST_F(ProfileCli, ShowChangesNothingInTheFolderWhateverItFinds) {
    // Each `make` spoils the database file in its own way. An empty file counts as a new profile
    // and exits 0, while a wrong checksum or a file that is no database exits 3.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        int code;
        const char* says;
    } cases[] = {
        {"sound", [](const fs::path&) {}, 0, "checksum: holds"},
        {"empty (0 bytes)", [](const fs::path& f) { std::ofstream(f, std::ios::trunc).flush(); }, 0,
         "checksum: nothing stored yet"},
        {"wrong checksum",
         [](const fs::path& f) { SqliteStore(f).SetString(UserUtils::userCheckSumKey, "1"); }, 3,
         "checksum: DAMAGED"},
        {"no database", [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << std::string(300, 'x'); },
         3, "store: DAMAGED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the folder, so one case's damage does not reach the next.
        SetUp();
        c.make(dir / "prefs.sqlite");
        // Taken after the damage, so the damage itself belongs to what must be preserved.
        const auto before = Files(dir);
        for (const char* json : {"", " --json"}) {
            const CliRun run = Cascade(Profile() + "show" + json);
            EXPECT_EQ(run.code, c.code) << run.out;
            // The wording is checked for the plain output; the JSON run is held to the exit code
            // and the absent backup messages.
            if (!*json) {
                EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
            }
            // A backup in the copy is no backup: the log must not say that one was kept.
            EXPECT_EQ(run.out.find("is kept under the key"), std::string::npos) << run.out;
            EXPECT_EQ(run.out.find("kept as"), std::string::npos) << run.out;
        }
        EXPECT_EQ(Files(dir), before) << "the folder is as it was";
    }
}

TEST_F(ProfileCli, CheckLeavesAProfileInUseAlone) {
    // Held by this process until the test ends, so the command finds the profile taken.
    const std::optional<ProfileLock> lock = ProfileLock::TryAcquire(dir);
    ASSERT_TRUE(lock);
    const CliRun run = Cascade("--profile " + dir.string() + " check");
    EXPECT_EQ(run.code, 4) << run.out;
    EXPECT_NE(run.out.find("in use by process " + std::to_string(::getpid())), std::string::npos) << run.out;
    EXPECT_FALSE(SqliteStore(dir / "prefs.sqlite").HasKey("launches"));
}

TEST(TimeCli, PrintsTheServersTimeAndTheOffset) {
    testing::LoopbackTimeServer server(testing::Reply::Good);
    const CliRun run = Cascade("time --server " + server.address());
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("server time: 2030-01-01 00:00:00Z"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("offset: +"), std::string::npos) << run.out;  // 2030 is ahead of this clock
}

TEST(TimeCli, TriesTheNextServerAndFailsClearlyWhenNoneAnswers) {
    testing::LoopbackTimeServer silent(testing::Reply::Silence);
    testing::LoopbackTimeServer wrong(testing::Reply::ClientMode);
    testing::LoopbackTimeServer good(testing::Reply::Good);
    CliRun run = Cascade("time --timeout 300 --server " + silent.address() + " --server " + good.address());
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("server: " + good.address()), std::string::npos) << run.out;

    // Each server fails in its own way, one by the timeout and one by answering in client mode,
    // which is 3 in NTP. Both reasons must be printed before the general failure.
    run = Cascade("time --timeout 300 --server " + silent.address() + " --server " + wrong.address());
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find("no answer within 300 ms"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("mode 3"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("All NTP servers are not avaliable"), std::string::npos) << run.out;

    // A malformed address is a usage error, 2, unlike the 1 for servers that gave no usable
    // answer.
    run = Cascade("time --server host:notaport");
    EXPECT_EQ(run.code, 2) << run.out;
}

TEST(TimeCli, RefusesUnsynchronisedAndImplausibleAnswersAndReadsTheNextEra) {
    struct Case {
        testing::Reply reply;
        std::uint32_t seconds;
        int code;
        const char* says;
    };
    // NTP seconds are 32 bits counted from 1900 and start again at 0 on 2036-02-07 06:28:16. So
    // 86,400 is read as one day after that, and 2,208,988,800, which is 1970 in the first era, as
    // 2106 and refused.
    const std::vector<Case> cases{
        {testing::Reply::LeapAlarm, testing::kSeconds, 1, "leap indicator 3"},
        {testing::Reply::Stratum16, testing::kSeconds, 1, "stratum 16"},
        {testing::Reply::Good, 2'208'988'800u, 1, "2106-02-07 06:28:16Z"},  // a clock reset to 1970
        {testing::Reply::Good, 86'400u, 0, "server time: 2036-02-08 06:28:16Z"},
        {testing::Reply::MalformedThenGood, testing::kSeconds, 0, "server time: 2030-01-01 00:00:00Z"},
    };
    for (const Case& c : cases) {
        testing::LoopbackTimeServer server(c.reply, c.seconds);
        const CliRun run = Cascade("time --timeout 300 --server " + server.address());
        EXPECT_EQ(run.code, c.code) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    }
}

}  // namespace
}  // namespace cascade

namespace cascade {
namespace {

TEST(AutoplayProfile, TheAutomaticPlayerNeverTouchesThePlayersStore) {
    const fs::path dir = fs::temp_directory_path() / ("cascade-autoplay-profile-" + std::to_string(::getpid()));
    // The folder is removed and not made again, so if it exists afterwards the command created it.
    fs::remove_all(dir);
    // More runs than the player has lives: lost games never run out of lives.
    const CliRun run = Cascade("--profile " + dir.string() + " autoplay --level 1 --runs 8 --jobs 2 --agent random");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_FALSE(fs::exists(dir)) << "autoplay made the profile folder";
}

}  // namespace
}  // namespace cascade
