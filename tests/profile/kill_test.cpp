// Nothing is lost: a stand-in game (tests/helpers/profile_writer) streams profile and session writes
// and is killed at random moments; every restart finds the last write it reported or the one after,
// whole, with the session of the same write — never a new profile, never a damaged one. A level's end
// killed before its commit reports nothing. And a second game on a profile in use is turned away.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ads/analytics.h"
#include "ads/json_lines_analytics.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/services/event_line_file.h"
#include "profile/current_user.h"
#include "rules/rule_services.h"
#include "session/game_world.h"

namespace {

namespace fs = std::filesystem;

struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string text;  // what it printed so far

    // Reads what is there, waiting at most `ms`; false at the end of its output.
    bool Read(int ms) {
        pollfd p{out, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return true;
        char buffer[4096];
        const ssize_t got = ::read(out, buffer, sizeof buffer);
        if (got <= 0) return false;
        text.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
    bool HasLine() const { return text.find('\n') != std::string::npos; }
    std::string FirstLine() const { return text.substr(0, text.find('\n')); }
    // The number of the last whole "wrote N" line; -1 when none.
    long LastWrite() const {
        long last = -1;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
            if (line.rfind("wrote ", 0) == 0 && lines) last = std::stol(line.substr(6));
        return last;
    }
    int KillAndWait() {
        ::kill(pid, SIGKILL);
        while (Read(50)) {
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(out);
        return status;
    }
    int Wait() {
        while (Read(1000)) {
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

Child Spawn(const std::vector<std::string>& args) {
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    Child child;
    child.pid = ::fork();
    if (child.pid == 0) {
        ::dup2(pipeFds[1], 1);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 2);
        ::close(pipeFds[0]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    child.out = pipeFds[0];
    return child;
}

fs::path FreshDirectory(const char* name) {
    const fs::path dir = fs::temp_directory_path() / (std::string("cascade-") + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(NothingLost, EveryRestartAfterAKillFindsThePreviousOrTheNewProfileWhole) {
    const fs::path dir = FreshDirectory("kill");
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay(0, 25);
    long confirmed = 0;  // the last write a game reported as landed
    int kills = 0;
    for (int run = 0; run < 220; ++run) {
        Child child = Spawn({CASCADE_PROFILE_WRITER, dir.string()});
        // One run in ten is killed while it starts up, before it has said anything.
        if (run % 10 == 9) {
            ::usleep(static_cast<useconds_t>(delay(random) * 200));
            child.KillAndWait();
            ++kills;
            if (child.HasLine()) confirmed = std::max(confirmed, child.LastWrite());
            continue;
        }
        while (!child.HasLine() && child.Read(5000)) {
        }
        ASSERT_TRUE(child.HasLine()) << "run " << run << " said nothing";
        std::istringstream first(child.FirstLine());
        std::string word, state, sessionWord, sessionState;
        long loaded = -1;
        std::string session;
        first >> word >> loaded >> state >> sessionWord >> session >> sessionState;
        ASSERT_EQ(word, "loaded") << child.FirstLine();
        if (run == 0) {
            EXPECT_EQ(state, "absent");
        } else {
            ASSERT_EQ(state, "sound") << "run " << run << ": " << child.FirstLine();
            ASSERT_EQ(sessionState, "sound") << "run " << run << ": " << child.FirstLine();
            // The previous write or the one being made when it was killed, never an older one.
            ASSERT_GE(loaded, confirmed) << "run " << run;
            ASSERT_LE(loaded, confirmed + 1) << "run " << run;
            if (loaded > 0) {
                ASSERT_EQ(session, std::to_string(loaded)) << "profile and session landed apart";
            }
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay(random));
        while (std::chrono::steady_clock::now() < until) child.Read(1);
        child.KillAndWait();
        ++kills;
        confirmed = std::max({confirmed, loaded, child.LastWrite()});
    }
    EXPECT_GE(kills, 200);
    EXPECT_GT(confirmed, 200);  // the games got real work done between kills
    fs::remove_all(dir);
}

// The store of a game killed inside its next flush, before anything of it is committed.
class KilledAtFlush final : public cascade::SqliteStore {
public:
    using SqliteStore::SqliteStore;
    bool armed = false;
    bool Flush() override {
        if (armed) ::raise(SIGKILL);
        return SqliteStore::Flush();
    }
};

// Counts the lines of `file` naming `event`.
int EventsIn(const fs::path& file, const std::string& event) {
    std::ifstream in(file);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos) ++count;
    return count;
}

TEST(NothingLost, AfterKillsTheAnalyticsNeverReportMoreLevelEndsThanTheProfileHolds) {
    const fs::path dir = FreshDirectory("ends");
    std::mt19937 random(777);
    std::uniform_int_distribution<int> delay(0, 25);
    int kills = 0;
    long sessions = 0;
    for (int run = 0; run < 120; ++run) {
        // Counted before the next game starts: once it has said what it loaded it plays on and may
        // already have stored and reported another end.
        const int reported = EventsIn(dir / "analytics.jsonl", "Level Session Complete");
        Child child = Spawn({CASCADE_PROFILE_WRITER, dir.string(), "--ends"});
        while (!child.HasLine() && child.Read(5000)) {
        }
        ASSERT_TRUE(child.HasLine()) << "run " << run << " said nothing";
        sessions = std::stol(child.FirstLine().substr(std::string("loaded ").size()));
        ASSERT_LE(reported, sessions) << "run " << run << ": an end reported that the profile does not hold";
        ASSERT_GE(reported, sessions - kills) << "run " << run << ": more ends lost than kills";
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay(random));
        while (std::chrono::steady_clock::now() < until) child.Read(1);
        child.KillAndWait();
        ++kills;
    }
    EXPECT_GT(sessions, 100) << "the games got real work done between kills";
    fs::remove_all(dir);
}

TEST(NothingLost, ALevelEndKilledBeforeItsCommitIsNeitherStoredNorReported) {
    using namespace cascade;
    const fs::path dir = FreshDirectory("end");
    const fs::path events = dir / "analytics.jsonl";
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "whole");
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            auto store = std::make_shared<KilledAtFlush>(dir / "prefs.sqlite");
            GameWorld world(GameWorld::Options().WithName("End").WithContent("<content/>").WithStore(store));
            PlumoAnalytics::AddIntegration(
                std::make_shared<JsonLinesAnalytics>(std::make_shared<EventLineFile>(events)));
            store->armed = killed;
            RuleServices::SessionEnd end;
            end.level = 1;  // a loss: a life and the level's end
            RuleServices::OnSessionEnded(end);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_EQ(WIFSIGNALED(status), killed);
        const int played = [&] {
            auto store = std::make_shared<SqliteStore>(dir / "prefs.sqlite");
            GameWorld world(
                GameWorld::Options().WithName("Check").WithContent("<content/>").WithStore(store));
            return CurrentUser::main()->sessionCount;
        }();
        EXPECT_EQ(played, killed ? 0 : 1);
        EXPECT_EQ(EventsIn(events, "Level Session Failed"), played) << "the analytics agree with the profile";
        EXPECT_EQ(EventsIn(events, "Item Count Changed"), played);
    }
    fs::remove_all(dir);
}

TEST(NothingLost, ASecondGameOnAProfileInUseIsTurnedAway) {
    const fs::path dir = FreshDirectory("lock");
    Child first = Spawn({CASCADE_PROFILE_WRITER, dir.string()});
    while (first.LastWrite() < 5 && first.Read(5000)) {
    }
    ASSERT_GE(first.LastWrite(), 5);

    Child second = Spawn({CASCADE_PROFILE_WRITER, dir.string()});
    EXPECT_EQ(second.Wait(), 4);
    EXPECT_NE(second.text.find("in use by process " + std::to_string(first.pid)), std::string::npos) << second.text;

    // The game's own command refuses too, and changes nothing.
    Child reset = Spawn({CASCADE_TEST_BINARY, "--profile", dir.string(), "profile", "reset", "--yes"});
    EXPECT_EQ(reset.Wait(), 4);

    const long before = first.LastWrite();
    first.Read(200);
    first.Read(200);
    EXPECT_GT(first.LastWrite(), before) << "the first game went on writing";
    first.KillAndWait();

    // Once it is gone the profile is free, and whole.
    Child third = Spawn({CASCADE_PROFILE_WRITER, dir.string()});
    while (!third.HasLine() && third.Read(5000)) {
    }
    EXPECT_EQ(third.FirstLine().find("loaded"), 0u) << third.text;
    EXPECT_NE(third.FirstLine().find(" sound session"), std::string::npos) << third.text;
    third.KillAndWait();
    fs::remove_all(dir);
}

}  // namespace
