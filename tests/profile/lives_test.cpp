// The lives task on the trusted clock: refills across restarts, unlimited spans, the notification.
#include <gtest/gtest.h>

#include "profile/current_user.h"
#include "profile/life_system_task.h"
#include "profile/true_time.h"
#include "profile_fixture.h"
#include "ui/language_selector.h"
#include "ui/localization_assistant.h"

namespace cascade {
namespace {

using testing::ProfileGame;
using testing::TestNow;

// A chrono duration, so the tests can multiply it by whole or fractional counts of refills and
// subtract it from a trusted time.
constexpr auto kPeriod = std::chrono::minutes(30);  // the shipped refilling_time

// Each test gets a fresh ProfileGame and moves trusted time by running frames, sixty to the
// second. A restart is Stop followed by StartAt on the same game, whose store carries the profile
// across.
class Lives : public ::testing::Test {
protected:
    // A game whose trusted time is `now` from its first frame.
    void StartAt(DateTime now) {
        game.Start(now);
        game.Frames(1);
        // A failed ASSERT in a helper leaves only the helper; the calling test would still run on.
        ASSERT_TRUE(TrueTime::IsKnown());
    }
    // Looked up on every call, so after a restart or SetMain both helpers reach the current
    // profile. Don't keep their references across either.
    CurrentUser& user() { return *CurrentUser::main(); }
    LifeSystemTask& lives() { return *user().lifeSystem; }
    ProfileGame game;
};

// Each case starts a refill, stops the game, and reopens it a chosen number of periods after the
// refill began. Whole periods become lives up to the ceiling, and the remainder counts towards the
// next life: 2 lives and 3.5 periods give 5 lives with half a period to go.
TEST_F(Lives, TimeWhileTheGameWasClosedIsCreditedUpToTheCeiling) {
    struct Case {
        int ceiling;
        int lives;
        double periodsClosed;
        int livesAfter;
        std::optional<double> nextInPeriods;  // from the restart; absent when full
    };
    const std::vector<Case> cases{
        {6, 2, 3.5, 5, 0.5},
        {5, 4, 10.0, 5, std::nullopt},
        {5, 2, 0.25, 2, 0.75},
    };
    for (const Case& c : cases) {
        // The store outlives each game, so the previous case's profile must go first.
        game.store->DeleteAll();
        StartAt(TestNow());
        user().Set(ItemID::lifeslot, c.ceiling);
        user().Set(ItemID::life, c.lives);
        game.Frames(61);  // the full-lives check notices within a second and starts the refill
        ASSERT_TRUE(lives().nextLifeTime.has_value());
        // The first life is due one period after the refill began. Working back from it gives the
        // exact start, which lies up to a second after TestNow().
        const DateTime refillStarted = *lives().nextLifeTime - kPeriod;
        game.Stop();

        // Multiplying by a double gives a floating-point duration, hence the cast; 3.5 periods are
        // 105 minutes.
        const DateTime reopened =
            refillStarted + std::chrono::duration_cast<TimeSpan>(kPeriod * c.periodsClosed);
        StartAt(reopened);
        game.Frames(1);
        EXPECT_EQ(user()[ItemID::life], c.livesAfter) << c.periodsClosed;
        if (c.nextInPeriods) {
            ASSERT_TRUE(lives().nextLifeTime.has_value());
            EXPECT_NEAR(DateTimes::ToSeconds(*lives().nextLifeTime - reopened),
                        std::chrono::duration<double>(kPeriod).count() * *c.nextInPeriods, 0.1);
        } else {
            // With 4 of 5 lives and ten periods away, one life fills the ceiling and the other
            // nine periods are dropped, so no refill stays pending.
            EXPECT_FALSE(lives().nextLifeTime.has_value());
        }
        game.Stop();
    }
}

TEST_F(Lives, ALifeArrivesOnlyAfterItsMoment) {
    StartAt(TestNow());
    user().Set(ItemID::life, 3);
    // Due exactly now: Tick at that very instant gives nothing, and the next frame, which moves
    // the clock past it, brings the life.
    lives().nextLifeTime = TrueTime::Now();
    lives().Tick();
    EXPECT_EQ(user()[ItemID::life], 3);
    game.Frames(1);
    EXPECT_EQ(user()[ItemID::life], 4);
}

TEST_F(Lives, RefuelLeavesLivesAboveTheCeilingAlone) {
    StartAt(TestNow());
    // Two above the default ceiling of 5; Refuel must not cut them down to it.
    user().Set(ItemID::life, 7);
    lives().Refuel();
    EXPECT_EQ(user()[ItemID::life], 7);
    game.Frames(2);
    EXPECT_FALSE(lives().nextLifeTime.has_value());
    EXPECT_EQ(lives().GetTimer(), "...");
}

TEST_F(Lives, UnlimitedLivesKeepEveryLifeUntilTheSpanIsClearedAndThenEnd) {
    StartAt(TestNow());
    lives().SetUnlimitedLives(24.0);
    EXPECT_EQ(lives().GetTimer(), "24:00:00");
    lives().BurnLife();
    EXPECT_EQ(user()[ItemID::life], 5);
    EXPECT_TRUE(lives().HasLife());

    // A span that ends in a second: past its end but before the task's call, lives are still kept.
    lives().unlimitedLivesEnd = TrueTime::Now() + std::chrono::seconds(1);
    // Replaces the task's own pending call with an empty one an hour away. Otherwise it could
    // clear the span during the 90 frames, and the state between end and clearing would never be
    // seen.
    lives().nextCall.reset();
    lives().nextCall = ScheduledTask::NextCall::At(TrueTime::Now() + std::chrono::hours(1), [] {});
    game.Frames(90);
    // The span lasted one second and 90 frames are a second and a half, so the remaining hours are
    // negative while the span is still set. BurnLife goes by its presence, not by its end.
    EXPECT_LT(lives().GetUnlimitedHours(), 0.0);
    lives().BurnLife();
    EXPECT_EQ(user()[ItemID::life], 5);

    lives().Tick();  // the task's call clears the span
    EXPECT_FALSE(lives().unlimitedLivesEnd.has_value());
    lives().BurnLife();
    EXPECT_EQ(user()[ItemID::life], 4);
}

TEST_F(Lives, WithoutTheTrustedTimeLivesAreStillTakenButNotRefilled) {
    // Started without a time, so the query stays unanswered and the clock is neither known nor
    // counting.
    game.Start();
    game.Frames(2);
    ASSERT_FALSE(TrueTime::IsKnown());
    user().lifeSystem->BurnLife();
    EXPECT_EQ(user()[ItemID::life], 4);
    EXPECT_EQ(user().lifeSystem->GetTimer(), "...");
    EXPECT_EQ(user().lifeSystem->GetLifeProgression(), 0.0f);
}

TEST_F(Lives, TheNotificationIsPlannedForTheLastMissingLife) {
    StartAt(TestNow());
    user().Set(ItemID::life, 2);  // three missing
    game.Frames(61);
    ASSERT_TRUE(lives().nextLifeTime.has_value());
    ASSERT_EQ(game.notifications->plans.count("Lives"), 1u);
    // The next life is the first of the three missing and two more periods bring the rest, so the
    // delay is just under 90 minutes. The 50 ms tolerance covers about three frames between
    // planning and this check.
    const auto expected = *lives().nextLifeTime + kPeriod * 2 - TrueTime::Now();
    const double expectedMs = std::chrono::duration<double, std::milli>(expected).count();
    EXPECT_NEAR(static_cast<double>(game.notifications->plans.at("Lives").delay.count()), expectedMs, 50.0);
    EXPECT_EQ(game.notifications->plans.at("Lives").title, "Your lives are full");
    // Filling the lives withdraws the plan, as nothing is left to announce.
    lives().Refuel();
    EXPECT_EQ(game.notifications->plans.count("Lives"), 0u);
}

TEST_F(Lives, ATaskOfAReplacedProfileLetsGo) {
    StartAt(TestNow());
    // Holding the old profile keeps it alive, so its task has to leave the list by itself rather
    // than through destruction, and its pointer stays valid for the comparison.
    const auto old = CurrentUser::mainShared();
    CurrentUser::SetMain(CurrentUser::Make());
    game.Frames(2);
    for (const auto& t : TrueTime::Tasks()) EXPECT_NE(t, old->lifeSystem);
}

TEST_F(Lives, TheReturnRemindersArePlannedAtStart) {
    StartAt(TestNow());
    ASSERT_EQ(game.notifications->plans.count("IMissYou1"), 1u);
    EXPECT_EQ(game.notifications->plans.at("IMissYou1").delay, std::chrono::hours(72));
    EXPECT_EQ(game.notifications->plans.at("IMissYou3").delay,
              std::chrono::hours(72) + std::chrono::seconds(24));
}

TEST_F(Lives, TheNotificationsSpeakThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* livesTitle;
        const char* reminderTitle;
        const char* firstReminder;
    };
    for (const Case& c :
         {Case{"English", "Your lives are full", "The chips miss you", "Your next level is waiting."},
          Case{"German", "Deine Leben sind voll", "Die Steine vermissen dich",
               "Dein nächstes Level wartet."}}) {
        SCOPED_TRACE(c.language);
        game.store->DeleteAll();
        // Plans also outlast a game; leftovers from the English case could otherwise satisfy the
        // German checks.
        game.notifications->plans.clear();
        // Stored before the start, so the reminders planned at start already find the language.
        game.store->SetString("Language", c.language);
        StartAt(TestNow());
        user().Set(ItemID::life, 3);
        game.Frames(61);
        ASSERT_EQ(game.notifications->plans.count("Lives"), 1u);
        EXPECT_EQ(game.notifications->plans.at("Lives").title, c.livesTitle);
        for (const char* name : {"IMissYou1", "IMissYou2", "IMissYou3"}) {
            ASSERT_EQ(game.notifications->plans.count(name), 1u) << name;
            const auto& plan = game.notifications->plans.at(name);
            EXPECT_EQ(plan.title, c.reminderTitle) << name;
            // Every reminder has a text of its own, never its key.
            EXPECT_EQ(plan.message.find("notifications/"), std::string::npos) << name << ": " << plan.message;
        }
        EXPECT_EQ(game.notifications->plans.at("IMissYou1").message, c.firstReminder);
        EXPECT_NE(game.notifications->plans.at("IMissYou2").message,
                  game.notifications->plans.at("IMissYou3").message);
        // No frame runs between the choice and the checks, so re-planning has to happen within
        // SelectLanguage itself.
        if (std::string(c.language) == "German") {
            // A language chosen in play re-plans what is planned, in the new language.
            SelectLanguage(+1);
            ASSERT_EQ(LocalizationAssistant::main()->current_language, SystemLanguage::English);
            EXPECT_EQ(game.notifications->plans.at("Lives").title, "Your lives are full");
            EXPECT_EQ(game.notifications->plans.at("IMissYou3").title, "The chips miss you");
        }
        game.Stop();
    }
}

}  // namespace
}  // namespace cascade
