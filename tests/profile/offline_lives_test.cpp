// Lives without network time and through stalls: the trusted clock falls back on the game's running
// time (never the device clock), carries it over a restart, gives way to a later network answer, and
// counts a long frame whole; the lives labels and hearts agree on what the player holds.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/device_clock.h"
#include "platform/scene/scene.h"
#include "profile/current_user.h"
#include "profile/life_system_task.h"
#include "profile/true_time.h"
#include "profile_fixture.h"
#include "ui/dynamic_label.h"
#include "ui/indicators/heart.h"
#include "ui/localization_assistant.h"
#include "ui/toolkit/ui_image.h"

namespace cascade {
namespace {

using testing::ManualTimeSource;
using testing::ProfileGame;
using testing::TestNow;

constexpr double kPeriod = 30 * 60;  // the shipped refilling_time, in seconds

class OfflineLives : public ::testing::Test {
protected:
    // A game whose query fails: the clock counts running time, on a clock the test moves by hand.
    void StartOffline() {
        game.Start();
        game.Frames(1);
        game.time->Answer(std::nullopt);
        game.Frames(1);
        ASSERT_TRUE(TrueTime::IsCounted());
        HandClock();
    }
    void HandClock() {
        TrueTime::SetRunningClock([this] { return running; });
    }
    // The player's five lives less `lost`, and the refill begun.
    void Lose(int lost) {
        user().Set(ItemID::life, user()[ItemID::lifeslot] - lost);
        running += 1.5;
        game.Frames(2);
        ASSERT_TRUE(lives().nextLifeTime.has_value());
    }
    double SecondsToNextLife() { return DateTimes::ToSeconds(*lives().nextLifeTime - TrueTime::Now()); }
    std::string Word(const char* name) { return DynamicLabel::words().at(name)(); }
    CurrentUser& user() { return *CurrentUser::main(); }
    LifeSystemTask& lives() { return *user().lifeSystem; }

    ProfileGame game;
    double running = 0.0;
};

TEST_F(OfflineLives, WithoutAnyAnswerLivesComeBackOnTheRunningTimeAndNotOnTheDeviceClock) {
    StartOffline();
    Lose(2);
    // A year on the device clock earns nothing.
    DeviceClock::now() = [] { return std::chrono::system_clock::now() + std::chrono::hours(24 * 365); };
    game.Frames(3);
    EXPECT_EQ(user()[ItemID::life], 3);
    running += kPeriod + 1;
    game.Frames(1);
    EXPECT_EQ(user()[ItemID::life], 4);
    running += kPeriod;
    game.Frames(1);
    EXPECT_EQ(user()[ItemID::life], 5);
}

TEST_F(OfflineLives, ARestartCountsOnFromWhereTheLastRunStoppedNotTheTimeBetween) {
    StartOffline();
    Lose(1);
    running += 20 * 60;
    game.Frames(2);
    EXPECT_NEAR(SecondsToNextLife(), 10 * 60, 2.0);
    game.Stop();

    // The next launch (a new program: a new source) has no network either.
    game.time = std::make_shared<ManualTimeSource>();
    running = 0.0;
    StartOffline();
    EXPECT_EQ(user()[ItemID::life], 4);
    EXPECT_NEAR(SecondsToNextLife(), 10 * 60, 2.0);
    running += 10 * 60 + 1;
    game.Frames(1);
    EXPECT_EQ(user()[ItemID::life], 5);
}

TEST_F(OfflineLives, CountingStartsFromTheLastNetworkTimeSeenAndIgnoresAnImplausibleMark) {
    game.Start(TestNow());
    game.Frames(61);  // a second of network time
    game.Stop();
    game.time = std::make_shared<ManualTimeSource>();
    StartOffline();
    EXPECT_NEAR(DateTimes::ToSeconds(TrueTime::Now() - TestNow()), 1.0, 0.05);
    game.Stop();

    // A mark no clock could have written (edited, or from a broken clock) is not taken.
    game.store->SetInt("Trusted Time", DateTimes::ToTicks(TestNow() + std::chrono::hours(24 * 365 * 100)));
    game.time = std::make_shared<ManualTimeSource>();
    StartOffline();
    EXPECT_EQ(DateTimes::Format(TrueTime::Now()), "2026-01-01 00:00:00Z");
}

TEST_F(OfflineLives, ALaterGameOfTheSameProgramCountsOnAtOnce) {
    StartOffline();
    const DateTime counted = TrueTime::Now();
    game.Start();  // the window's next level: a new world, the same source
    game.Frames(1);
    ASSERT_TRUE(TrueTime::IsCounted());
    EXPECT_GE(TrueTime::Now(), counted);
    EXPECT_LT(DateTimes::ToSeconds(TrueTime::Now() - counted), 5.0);
}

TEST_F(OfflineLives, ANetworkAnswerTakesOverFromTheCountedTime) {
    StartOffline();
    running += 25;  // past the retry pause
    game.Frames(1);
    game.Frames(60 * 21);  // the retry starts after 20 s of scene time
    ASSERT_TRUE(game.time->running);
    game.time->Answer(TestNow());
    game.Frames(1);
    EXPECT_FALSE(TrueTime::IsCounted());
    EXPECT_EQ(TrueTime::Now(), TestNow());
}

TEST_F(OfflineLives, ALongFrameGapStillRefillsOnTime) {
    game.Start(TestNow());
    game.Frames(1);
    ASSERT_FALSE(TrueTime::IsCounted());
    HandClock();
    Lose(2);
    running += 2 * kPeriod + 1;  // one frame, however long it took
    game.Frames(1);
    EXPECT_EQ(user()[ItemID::life], 5);
}

TEST_F(OfflineLives, TheWindowsClockCountsAStalledFrameWhole) {
    game.steadyClock = true;
    game.Start(TestNow());
    game.Frames(1);
    const DateTime before = TrueTime::Now();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    game.world->scene().Frame(0.1f);  // the window caps a frame's time at a tenth of a second
    EXPECT_GE(DateTimes::ToSeconds(TrueTime::Now() - before), 1.19);
}

TEST_F(OfflineLives, TheLifeTimerSaysFullWithFullLivesAndWhyItWaitsWithout) {
    game.Start();
    game.Frames(1);
    EXPECT_EQ(Word("LifeTimer"), "Full");  // full lives need no time
    EXPECT_EQ(Word("LifeTimerNote"), "Waiting for the network time");
    user().Set(ItemID::life, 0);
    EXPECT_EQ(Word("LifeTimer"), "...");
    game.time->Answer(std::nullopt);
    game.Frames(60);
    EXPECT_EQ(Word("LifeTimerNote"), "No network time: counting while the game runs");
    EXPECT_EQ(Word("LifeTimer").substr(0, 7), "00:29:5");
    game.Stop();

    game.store->SetString(LocalizationAssistant::kLanguageKey, "German");
    game.Start(TestNow());
    game.Frames(1);
    user().Set(ItemID::life, 5);
    EXPECT_EQ(Word("LifeTimer"), "Voll");
    EXPECT_EQ(Word("LifeTimerNote"), "");
}

TEST_F(OfflineLives, TheHeartsShowTheLivesHeldWhileTheTimeIsUnknown) {
    game.Start();
    game.Frames(1);
    ASSERT_FALSE(TrueTime::IsKnown());
    user().Set(ItemID::life, 4);
    std::vector<Heart*> hearts;
    for (int number = 1; number <= 5; ++number) {
        Node* node = game.world->scene().CreateNode("Heart");
        node->AddPart<UiImage>();
        Heart* heart = node->AddPart<Heart>();
        heart->number = number;
        hearts.push_back(heart);
    }
    game.Frames(1);
    for (Heart* heart : hearts) {
        heart->Refresh();
        EXPECT_EQ(heart->color.a, heart->number <= 4 ? 1.0f : 0.0f) << heart->number;
    }
}

}  // namespace
}  // namespace cascade
