// `cascade autoplay` as a designer runs it: what it refuses, and that it neither hangs nor leaves
// workers behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "core/json.h"
#include "support/cli_run.h"

namespace cascade {
namespace {

namespace fs = std::filesystem;

// Each value must be refused with code 1 and a message that names its option. 18446744073709551616
// is 2^64, one more than an unsigned 64-bit seed can hold, and '' reaches the command as an empty
// argument.
TEST(AutoplayCli, RefusesBadNumbersInWords) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    for (const Case c : {Case{"--runs 0", "--runs must be at least 1"}, Case{"--runs -3", "--runs must be at least 1"},
                         Case{"--jobs 0", "--jobs must be at least 1"}, Case{"--jobs -1", "--jobs must be at least 1"},
                         Case{"--jobs -100", "--jobs must be at least 1"}, Case{"--seed -1", "--seed must be a whole number"},
                         Case{"--seed ''", "--seed must be a whole number"},
                         Case{"--seed 18446744073709551616", "--seed must be a whole number"},
                         Case{"--timeout 0", "--timeout must be above 0"}, Case{"--ci-width 0", "--ci-width must be above 0"}}) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = Cascade(std::string("autoplay --level 1 ") + c.arguments);
        EXPECT_EQ(run.code, 1) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
}

// The seed is 2^64 - 2, so the two runs use the last two seeds that fit; read as a signed number
// it would be -2. Fifty jobs for two runs must come down to two workers.
TEST(AutoplayCli, SeedsPastTheSignedRangeStayPositiveAndWorkersNeverOutnumberRuns) {
    const CliRun run = Cascade("autoplay --level 2 --runs 2 --jobs 50 --seed 18446744073709551614 --json");
    ASSERT_EQ(run.code, 0) << run.out;
    // Looked for in the raw text, so the check does not hang on how the JSON reader keeps a number
    // this large.
    EXPECT_NE(run.out.find("\"seed\": 18446744073709551614"), std::string::npos) << run.out;
    const JsonValue root = JSONUtility::Deserialize(run.out);
    EXPECT_EQ(root["workers"].AsInt(), 2);
    EXPECT_EQ(root["levels"][0]["runs"].AsInt(), 2);
}

// A limit of one microsecond is over before a game can end, so both games time out. Seeds count up
// from the one given, 7 and then 8, and the space after each number keeps 7 from matching 70. The
// code is 2, apart from the 1 of a refused argument.
TEST(AutoplayCli, AGameOverTheWallClockLimitIsTimedOutWithItsSeed) {
    const CliRun run = Cascade("autoplay --level 1 --runs 2 --seed 7 --jobs 1 --timeout 0.000001");
    EXPECT_EQ(run.code, 2) << run.out;
    EXPECT_NE(run.out.find("timed out: seed 7 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("timed out: seed 8 "), std::string::npos) << run.out;
}

// Three workers finish their games in another order than one does, yet the play must stop after
// the same number of runs with the same figures.
TEST(AutoplayCli, UntilCiStopsAtTheSameRunOnAnyNumberOfWorkers) {
    const CliRun one = Cascade("autoplay --level 2 --runs 300 --until-ci 0.15 --jobs 1 --json");
    const CliRun three = Cascade("autoplay --level 2 --runs 300 --until-ci 0.15 --jobs 3 --json");
    ASSERT_EQ(one.code, 0) << one.out;
    ASSERT_EQ(three.code, 0) << three.out;
    const JsonValue a = JSONUtility::Deserialize(one.out)["levels"][0];
    const JsonValue b = JSONUtility::Deserialize(three.out)["levels"][0];
    // Fewer than 300 runs shows that the interval ended the play and not the limit on runs.
    EXPECT_LT(a["runs"].AsInt(), 300);
    // The limit is on half the interval: a win rate between 0.40 and 0.68 gives 0.14, which is
    // narrow enough.
    EXPECT_LE((a["winRateHigh"].AsDouble() - a["winRateLow"].AsDouble()) / 2, 0.15);
    // Wall time is left out of the keys, since it differs from play to play.
    for (const char* key : {"runs", "wins", "winRateLow", "winRateHigh", "movesUsed", "score", "stars"})
        EXPECT_TRUE(a[key] == b[key]) << key;
}

// Seven games, seeds 30 to 36, are split in three slices and put together again. The slices are
// made and named out of order, and with another number of jobs than the single run, so neither may
// affect the summary.
TEST(AutoplayCli, SlicesMergeIntoTheSummaryOfOneRunOfAllSeeds) {
    const fs::path dir = fs::temp_directory_path() / ("cascade-shards-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string files;
    for (const char* shard : {"2/3", "1/3", "3/3"}) {
        // The first character of the shard names the file: "2/3" goes to 2.json.
        const fs::path file = dir / (std::string(1, shard[0]) + ".json");
        // Run without --json, a slice prints the partial results that merge reads, so its output
        // is saved as it is.
        const CliRun part = Cascade(std::string("autoplay --level 5 --runs 7 --seed 30 --jobs 2 --shard ") + shard);
        ASSERT_EQ(part.code, 0) << part.out;
        std::ofstream(file) << part.out;
        files += " " + file.string();
    }
    const CliRun merged = Cascade("autoplay merge --json" + files);
    const CliRun single = Cascade("autoplay --level 5 --runs 7 --seed 30 --jobs 3 --json");
    ASSERT_EQ(merged.code, 0) << merged.out;
    ASSERT_EQ(single.code, 0) << single.out;
    JsonValue a = JSONUtility::Deserialize(merged.out)["levels"][0];
    JsonValue b = JSONUtility::Deserialize(single.out)["levels"][0];
    EXPECT_EQ(a["runs"].AsInt(), 7);
    // Time on the wall is the one figure that cannot repeat, so it is set to 0 on both sides
    // before the whole objects are compared.
    a.Set("wallSecondsPerRun", 0);
    b.Set("wallSecondsPerRun", 0);
    EXPECT_TRUE(a == b) << merged.out << "\n" << single.out;

    // Slices 1 and 3 alone must be refused, with the one that is absent named.
    const CliRun missing = Cascade("autoplay merge " + (dir / "1.json").string() + " " + (dir / "3.json").string());
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("slice 2/3 is missing"), std::string::npos) << missing.out;
    fs::remove_all(dir);
}

// Merge files are read as level files are: a device, a FIFO or a directory is refused without being
// opened, and a file too large for any slice is refused by its size, each naming the file.
TEST(AutoplayCli, AMergeRefusesDevicesFifosAndHugeFilesWithoutReadingThem) {
    const fs::path dir = fs::temp_directory_path() / ("cascade-merge-odd-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path fifo = dir / "fifo.json", huge = dir / "huge.json";
    // Nothing ever opens this FIFO for writing, so a plain open for reading would block.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // resize_file needs a file that exists, so an empty one is made first.
    std::ofstream(huge).close();
    // 256 << 20 is 268435456; with one byte more it is the 268435457 that the message must give.
    fs::resize_file(huge, (256u << 20) + 1);  // sparse: nothing is written
    struct Case {
        std::string file;
        const char* says;
    };
    for (const Case& c :
         {Case{"/dev/zero", "/dev/zero: a character device, not a partial results file"},
          Case{fifo.string(), "fifo.json: a FIFO, not a partial results file"},
          Case{dir.string(), ": a directory, not a partial results file"},
          Case{huge.string(), "huge.json: 268435457 bytes, more than a partial results file may have"},
          Case{(dir / "none.json").string(), "none.json: no such file"}}) {
        SCOPED_TRACE(c.file);
        // Without the checks /dev/zero fills the memory and the FIFO waits for a writer for ever.
        const CliRun run = CascadeWith("timeout 30 ", "autoplay merge " + c.file);
        // timeout ends a command that hangs with code 124, so a hang fails here and does not stall
        // the tests.
        EXPECT_EQ(run.code, 1) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    }
    fs::remove_all(dir);
}

// The first half checks a real play against itself, the mean times three games being the total.
// The second merges slices written by hand, whose sums are known beforehand.
TEST(AutoplayCli, TheSummaryCountsBombsPerLevelAndTheMergeAddsUpTheSlices) {
    const CliRun played = Cascade("autoplay --level 2 --runs 3 --seed 4 --jobs 2 --json");
    ASSERT_EQ(played.code, 0) << played.out;
    const JsonValue level = JSONUtility::Deserialize(played.out)["levels"][0];
    for (const char* key : {"bombsMade", "bombsExploded", "bombMixes"}) {
        SCOPED_TRACE(key);
        // An ASSERT, since the sums below mean nothing when the key is missing or holds no number.
        ASSERT_TRUE(level[key]["total"].IsNumber()) << played.out;
        EXPECT_DOUBLE_EQ(level[key]["perRun"].AsDouble() * 3, static_cast<double>(level[key]["total"].AsInt()));
    }

    // Two slices of three games as the workers write them: kind, moves, score, stars, simulated and
    // wall seconds, frames, then bombs made, set off and mixes started.
    const fs::path dir = fs::temp_directory_path() / ("cascade-bomb-shards-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Writes one partial results file and returns its path with a space in front, ready to be
    // added to the command. The doubled braces are fmt's way to write single ones; `games` comes
    // in as an argument, so its own braces stay single.
    const auto slice = [&](int shard, const std::string& games) {
        const fs::path file = dir / (std::to_string(shard) + ".json");
        std::ofstream(file) << fmt::format(
            R"({{"partial": true, "agent": "best", "seed": "5", "runs": 3, "shard": {}, "shards": 2, "complete": true,)"
            R"( "workers": 1, "wallSeconds": 0.5, "levels": [{{"level": 4, "games": [{}]}}]}})",
            shard, games);
        return " " + file.string();
    };
    // Seeds are dealt out in turn from 5: slice 1 has 5 and 7, slice 2 has 6. Slice 2 is passed
    // first, so the merge cannot lean on the order of its files.
    std::string files = slice(2, R"({"seed": "6", "result": "0 9 1000 3 18.0 0.1 1080 6 5 2"})");
    files += slice(1, R"({"seed": "5", "result": "0 10 900 2 20.0 0.1 1200 4 3 1"},)"
                      R"( {"seed": "7", "result": "1 12 400 0 25.0 0.1 1500 2 2 0"})");
    const CliRun merged = Cascade("autoplay merge --json" + files);
    const CliRun table = Cascade("autoplay merge" + files);
    // Both merges have run by now, and removing the folder before the first ASSERT leaves nothing
    // behind when one fails.
    fs::remove_all(dir);
    ASSERT_EQ(merged.code, 0) << merged.out;
    const JsonValue m = JSONUtility::Deserialize(merged.out)["levels"][0];
    EXPECT_EQ(m["runs"].AsInt(), 3);
    // Bombs made are 6 + 4 + 2 = 12, bombs set off 5 + 3 + 2 = 10 and mixes 2 + 1 + 0 = 3, each
    // then divided by the three games.
    EXPECT_EQ(m["bombsMade"]["total"].AsInt(), 12);
    EXPECT_DOUBLE_EQ(m["bombsMade"]["perRun"].AsDouble(), 4.0);
    EXPECT_EQ(m["bombsExploded"]["total"].AsInt(), 10);
    EXPECT_DOUBLE_EQ(m["bombsExploded"]["perRun"].AsDouble(), 10.0 / 3);
    EXPECT_EQ(m["bombMixes"]["total"].AsInt(), 3);
    EXPECT_DOUBLE_EQ(m["bombMixes"]["perRun"].AsDouble(), 1.0);
    ASSERT_EQ(table.code, 0) << table.out;
    // The table writes the three totals and then their means to one decimal, so 10 / 3 shows as
    // 3.3.
    EXPECT_NE(table.out.find("12/10/3 (4.0/3.3/1.0)"), std::string::npos) << table.out;
}

// A number below 1, a level given twice, a list together with --all and no level at all are each
// refused in words. Just a code other than 0 is asked for here.
TEST(AutoplayCli, RefusesLevelListsThatCannotBePlayedAsGiven) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    for (const Case c : {Case{"--level 0", "--level must be a level number from 1, not 0"},
                         Case{"--level 2 --level -1", "--level must be a level number from 1, not -1"},
                         Case{"--level 2 --level 3 --level 2", "--level 2 is given twice"},
                         Case{"--level 1 --all", "--level excludes --all"}, Case{"--seed 3", "give --level N"}}) {
        SCOPED_TRACE(c.arguments);
        const CliRun run = Cascade(std::string("autoplay --runs 2 ") + c.arguments);
        EXPECT_NE(run.code, 0) << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
}

// Several levels in one play keep the order given, each as it plays alone, and their slices merge back.
TEST(AutoplayCli, SeveralLevelsPlayInTheOrderGivenAndTheirSlicesMergeBack) {
    // 3 is given before 1, so a summary sorted by level number would fail below.
    const CliRun both = Cascade("autoplay --level 3 --level 1 --runs 5 --seed 11 --jobs 2 --json");
    ASSERT_EQ(both.code, 0) << both.out;
    JsonValue levels = JSONUtility::Deserialize(both.out)["levels"];
    ASSERT_EQ(levels.AsArray().size(), 2u) << both.out;
    for (int i : {0, 1}) {
        const int number = i == 0 ? 3 : 1;
        // Played alone with one worker, where the joint play had two: neither the other level nor
        // the number of workers may change a level's figures.
        const CliRun alone = Cascade(fmt::format("autoplay --level {} --runs 5 --seed 11 --jobs 1 --json", number));
        ASSERT_EQ(alone.code, 0) << alone.out;
        JsonValue a = levels[i];
        JsonValue b = JSONUtility::Deserialize(alone.out)["levels"][0];
        EXPECT_EQ(a["level"].AsInt(), number);
        a.Set("wallSecondsPerRun", 0);
        b.Set("wallSecondsPerRun", 0);
        EXPECT_TRUE(a == b) << both.out << "\n" << alone.out;
    }

    const fs::path dir = fs::temp_directory_path() / ("cascade-level-shards-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string files;
    for (const char* shard : {"1/2", "2/2"}) {
        const fs::path file = dir / (std::string(1, shard[0]) + ".json");
        // Each slice covers both levels, so the merge has to add up level by level and keep their
        // order.
        const CliRun part = Cascade(std::string("autoplay --level 3 --level 1 --runs 5 --seed 11 --shard ") + shard);
        ASSERT_EQ(part.code, 0) << part.out;
        std::ofstream(file) << part.out;
        files += " " + file.string();
    }
    const CliRun merged = Cascade("autoplay merge --json" + files);
    fs::remove_all(dir);
    ASSERT_EQ(merged.code, 0) << merged.out;
    JsonValue m = JSONUtility::Deserialize(merged.out)["levels"];
    ASSERT_EQ(m.AsArray().size(), 2u) << merged.out;
    for (int i : {0, 1}) {
        JsonValue a = m[i];
        JsonValue b = levels[i];
        a.Set("wallSecondsPerRun", 0);
        b.Set("wallSecondsPerRun", 0);
        EXPECT_TRUE(a == b) << merged.out << "\n" << both.out;
    }
}

// Processes whose parent is `parent`, from /proc.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    // A stat line reads "pid (command) state ppid ...", and the parent's number is taken from
    // there.
    std::vector<pid_t> out;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the entries made of digits alone are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process may end between the listing and this read. The line then stays empty, has no
        // bracket and is passed over.
        std::getline(stat, line);
        // The last bracket, since a command's name may itself hold brackets and spaces. In "41 (a)
        // b) S 7" the text after it starts with "S 7": state S, parent 7.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) out.push_back(std::stoi(name));
    }
    return out;
}

// Gone, or a zombie that runs nothing.
bool Ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // No stat line to read means the process is gone.
    if (!std::getline(stat, line)) return true;
    const auto close = line.rfind(')');
    // The state letter stands two characters after the closing bracket. A zombie keeps its entry
    // until its parent collects it, so waiting for the entry to go could fail for a worker that
    // has long been dead.
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// Asks `holds` every 10 milliseconds until it is true or the time is up. It is asked before the
// clock is looked at, so it is tried at least once whatever the limit. The steady clock keeps a
// change of the system time from shortening or stretching the wait.
template <typename Condition>
bool Within(double seconds, Condition holds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Gives an empty text when the file cannot be opened.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `cascade autoplay ARGS` in the background with its output going to `out`.
pid_t StartAutoplay(const fs::path& out, std::vector<std::string> args) {
    // The caller gets the child's pid, or -1 when the fork fails, which the tests check with
    // ASSERT_GE. The child never returns from this function: it becomes the command or exits.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Only the standard output goes to the file, so messages on the error stream cannot get into
    // the JSON.
    dup2(fd, STDOUT_FILENO);
    args.insert(args.begin(), {CASCADE_TEST_BINARY, "autoplay"});
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, which must not change or grow from here
    // until execv.
    for (std::string& a : args) argv.push_back(a.data());
    // execv finds the end of the arguments by this null.
    argv.push_back(nullptr);
    execv(CASCADE_TEST_BINARY, argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffers copied from the
    // test process, which would otherwise run or be written a second time.
    _exit(127);
}

// Ends the parent in three ways while its workers are stopped, and checks that they die with it.
// After SIGTERM and SIGINT the parent must also have written its results so far.
TEST(AutoplayCli, WorkersEndWithTheParentAndAStopKeepsTheResults) {
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(::testing::Message() << "signal " << signal);
        const fs::path out = fs::temp_directory_path() / ("cascade-autoplay-stop-" + std::to_string(getpid()));
        // A million runs, so the parent is still at work when the signal comes.
        const pid_t parent = StartAutoplay(out, {"--level", "1", "--runs", "1000000", "--jobs", "2", "--json"});
        ASSERT_GE(parent, 0);
        std::vector<pid_t> workers;
        // The pids have to be taken while the parent lives: once it is gone its workers get
        // another parent and ChildrenOf no longer finds them.
        ASSERT_TRUE(Within(20, [&] { return (workers = ChildrenOf(parent)).size() == 2; }));
        // A stopped worker never reads the end of its jobs: only the death signal can end it, as it
        // would have to for a worker deep in a long game.
        for (const pid_t w : workers) kill(w, SIGSTOP);
        kill(parent, signal);
        int status = 0;
        ASSERT_EQ(waitpid(parent, &status, 0), parent);
        for (const pid_t w : workers) {
            EXPECT_TRUE(Within(10, [w] { return Ended(w); })) << "worker " << w << " lives on";
            if (!Ended(w)) kill(w, SIGKILL);  // so a failure leaves nothing behind
        }
        // SIGKILL cannot be caught, so after it there is no exit code or summary to look at.
        if (signal != SIGKILL) {
            ASSERT_TRUE(WIFEXITED(status));
            // The shell's convention for an end by signal: 143 for SIGTERM (15), 130 for SIGINT
            // (2).
            EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
            const JsonValue root = JSONUtility::Deserialize(ReadAll(out));
            EXPECT_EQ(root["stoppedBySignal"].AsInt(), signal) << ReadAll(out);
            EXPECT_EQ(root["levels"][0]["level"].AsInt(), 1) << ReadAll(out);
        }
        fs::remove(out);
    }
}

// One worker is frozen in the middle of its work. The parent has to notice by the time limit, kill
// it, note its game as timed out and start another worker.
TEST(AutoplayCli, AHungWorkerIsKilledItsGameTimedOutAndAnotherWorkerTakesOver) {
    const fs::path out = fs::temp_directory_path() / ("cascade-autoplay-hung-" + std::to_string(getpid()));
    const pid_t parent = StartAutoplay(out, {"--level", "1", "--runs", "1000000", "--jobs", "1", "--timeout", "0.5", "--json"});
    ASSERT_GE(parent, 0);
    std::vector<pid_t> first;
    ASSERT_TRUE(Within(20, [&] { return (first = ChildrenOf(parent)).size() == 1; }));
    // A stopped process can neither report nor end by itself, so it stands for a worker that
    // hangs.
    kill(first[0], SIGSTOP);
    std::vector<pid_t> next;
    // ChildrenOf lists zombies too, so one child with another pid means that the hung worker was
    // collected as well as replaced.
    EXPECT_TRUE(Within(20, [&] {
        next = ChildrenOf(parent);
        return next.size() == 1 && next[0] != first[0];
    }));
    EXPECT_TRUE(Ended(first[0]));
    // Only matters when the check above failed: a stopped process would otherwise stay behind.
    if (!Ended(first[0])) kill(first[0], SIGKILL);
    // The parent would play on for a long time; the signal makes it stop and write the summary
    // that is read below.
    kill(parent, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(parent, &status, 0), parent);
    const JsonValue level = JSONUtility::Deserialize(ReadAll(out))["levels"][0];
    // One entry exactly: the frozen game counts as timed out once, and ordinary games stay within
    // the half second.
    ASSERT_EQ(level["timedOut"].Size(), 1u) << ReadAll(out);
    EXPECT_TRUE(level["timedOut"][0]["seed"].IsInt());
    EXPECT_GE(level["timedOut"][0]["after"].AsDouble(), 0.5);
    fs::remove(out);
}

}  // namespace
}  // namespace cascade

namespace cascade {
namespace {

// Commas inside quotes belong to the cell, and the quotes themselves are dropped: a,"b,c",d gives
// the cells a, then b,c, then d.
std::vector<std::string> SplitCsvLine(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) {
            cells.push_back(cell);
            cell.clear();
        } else cell += c;
    }
    // The last cell has no comma after it, so it is added here; a line that ends in a comma gets
    // an empty last cell.
    cells.push_back(cell);
    return cells;
}

TEST(ReportCli, WritesASelfContainedPageAndACsvWhoseFlagsFollowTheirRules) {
    const fs::path dir = fs::temp_directory_path() / ("cascade-report-" + std::to_string(getpid()));
    // Process numbers come round again, so a folder left by an earlier run is cleared first.
    fs::remove_all(dir);
    const CliRun run = Cascade("report --runs 4 --jobs 2 --out " + dir.string());
    ASSERT_EQ(run.code, 0) << run.out;
    std::ifstream page(dir / "index.html");
    std::stringstream html;
    html << page.rdbuf();
    // Without scripts, links and sources the page loads nothing from other files, which is what
    // makes it self-contained.
    EXPECT_EQ(html.str().find("<script"), std::string::npos);
    EXPECT_EQ(html.str().find("<link"), std::string::npos);
    EXPECT_EQ(html.str().find("src="), std::string::npos);
    std::size_t plots = 0;
    // Each search starts one character past the last match, so every plot is counted once.
    for (std::size_t at = 0; (at = html.str().find("<svg", at)) != std::string::npos; ++at) ++plots;
    EXPECT_EQ(plots, 3u);

    std::ifstream csv(dir / "levels.csv");
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    const std::vector<std::string> header = SplitCsvLine(line);
    // A name that is not in the header gives header.size(), an index past the end. The check just
    // below relies on that to report a missing column.
    const auto column = [&](const char* name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    for (const char* name : {"bombs_made_mean", "bombs_exploded_mean", "bomb_mixes_mean"})
        EXPECT_LT(column(name), header.size()) << name;
    int rows = 0;
    while (std::getline(csv, line)) {
        const std::vector<std::string> cells = SplitCsvLine(line);
        ASSERT_EQ(cells.size(), header.size()) << line;
        ++rows;
        // Rows are counted from 1, so the levels must come in order without a gap.
        EXPECT_EQ(std::stoi(cells[column("level")]), rows);
        EXPECT_EQ(std::stoi(cells[column("runs")]), 4);
        const int wins = std::stoi(cells[column("wins")]), played = std::stoi(cells[column("played")]);
        const std::string& flags = cells[column("flags")];
        // Compared both ways: the flag must be there when the rule holds and absent when it does
        // not. A level with no played games gets neither this flag nor the next.
        EXPECT_EQ(flags.find("unwinnable") != std::string::npos, played > 0 && wins == 0) << line;
        // Every game won in a mean of 6 moves or fewer: 4 of 4 at 5.2 moves is trivial, 4 of 4 at
        // 6.5 is not.
        EXPECT_EQ(flags.find("trivial") != std::string::npos,
                  played > 0 && wins == played && std::stod(cells[column("moves_mean")]) <= 6.0)
            << line;
        EXPECT_NE(html.str().find(fmt::format("<tr><td>{}</td>", rows)), std::string::npos);
    }
    // Guards against a file with a header and few or no rows, which the loop above would pass.
    EXPECT_GE(rows, 10);
    fs::remove_all(dir);
}

// The kernel lets nobody make a folder in /proc, not even root, so this fails whoever runs the
// tests.
TEST(ReportCli, AFolderThatCannotBeMadeIsAnError) {
    const CliRun run = Cascade("report --runs 1 --out /proc/no-such-folder");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("cannot make the folder /proc/no-such-folder"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace cascade
