// The level editor's hooks start sessions in a game of the shipped data.
#include <gtest/gtest.h>

#include "level/level_assistant.h"
#include "platform/prefs/preferences.h"
#include "rules/level_rule.h"
#include "session/authoring_hooks.h"
#include "session/game_world.h"
#include "session/session_info.h"

namespace cascade {
namespace {

// Each test gets its own world with a fixed seed, and the clock drives the frames that RunUntil
// plays.
class AuthoringHooks : public ::testing::Test {
protected:
    GameWorld world{GameWorld::Options().WithName("Authoring").WithSeed(4)};
    FixedClock clock;
};

// The preference is written first only so that its removal can be seen; the hook takes the level
// as its argument. Play must begin within 3600 frames.
TEST_F(AuthoringHooks, TestLevelPlaysTheListedLevelAndClearsTheRequest) {
    Preferences::store().SetInt("TestLevel", 2);
    Authoring::TestLevel(2);
    SessionInfo* session = SessionInfo::current();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->level(), 2);
    EXPECT_EQ(LevelDesign::selected(), world.levels().GetDesign(2));
    EXPECT_FALSE(Preferences::store().HasKey("TestLevel"));
    EXPECT_TRUE(world.scene().RunUntil([&] { return session->isPlaying; }, 60 * 60, clock));
}

TEST_F(AuthoringHooks, TestLevelOfALevelNotInTheListDoesNothing) {
    Preferences::store().SetInt("TestLevel", 999);
    Authoring::TestLevel(999);
    EXPECT_EQ(SessionInfo::current(), nullptr);
    EXPECT_TRUE(Preferences::store().HasKey("TestLevel")) << "the request stays for a list that has the level";
}

// RunAI uses up its own key before any level is started, and TestLevel then opens the session. The
// test makes no move itself, so swapEvent reaching 2 within 7200 frames shows that the automatic
// player did.
TEST_F(AuthoringHooks, RunAILetsTheAutomaticPlayerPlayTheNextLevel) {
    Preferences::store().SetInt("TestLevelAI", 1);
    Authoring::RunAI();
    EXPECT_FALSE(Preferences::store().HasKey("TestLevelAI"));
    Authoring::TestLevel(1);
    SessionInfo* session = SessionInfo::current();
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(world.scene().RunUntil([&] { return session->swapEvent >= 2; }, 60 * 120, clock))
        << "nobody moved";
}

}  // namespace
}  // namespace cascade
