/*
 * Checks the events that the session's parts talk through, and the project settings. The events
 * are static and outlive a level, so their listeners have to be cleared between sessions. The last
 * test reads settings from a loaded world and samples the random seed.
 */
#include "session/project.h"

#include <gtest/gtest.h>

#include "platform/random.h"
#include "platform/scene/scene.h"
#include "session/game_world.h"

namespace cascade {
namespace {

TEST(Project, ClearDelegatesLeavesNoListenerOfTheSession) {
    Scene scene;
    int heard = 0;
    // These listeners refer to a local variable, so they must be gone before the test returns.
    Project::onLevelStart().AddListener([&] { ++heard; });
    Project::onSlotContentDestroyed().AddListener([&](ISlotContent*) { ++heard; });
    Project::onPlayingModeChanged().AddListener([&](PlayingMode) { ++heard; });
    Project::onLevelStart().Invoke();
    EXPECT_EQ(heard, 1);
    Project::ClearDelegates();
    Project::onLevelStart().Invoke();
    Project::onSlotContentDestroyed().Invoke(nullptr);
    Project::onPlayingModeChanged().Invoke(PlayingMode::Wait);
    EXPECT_EQ(heard, 1);
}

TEST(Project, ListenersRunInOrderAndMayRemoveThemselves) {
    Event<int> event;
    std::vector<int> calls;
    // Declared ahead because the listener needs its own id, which is known only once AddListener
    // has returned.
    int second = 0;
    event.AddListener([&](int v) { calls.push_back(v); });
    second = event.AddListener([&](int v) {
        calls.push_back(v * 10);
        event.RemoveListener(second);
    });
    event.Invoke(1);
    event.Invoke(2);
    // The first event reaches both listeners, giving 1 and 10; the second finds only the first
    // one, giving 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
}

TEST(Project, SettingsComeFromDataAndTheSeedStaysInRange) {
    GameWorld world{GameWorld::Options().WithSeed(3)};
    EXPECT_FLOAT_EQ(world.project().slot_offset, 0.7f);
    EXPECT_FLOAT_EQ(world.project().chip_max_velocity, 17.0f);
    // A sample of 200 draws, with both ends of the range, 9 and 998, allowed.
    for (int i = 0; i < 200; ++i) {
        Project::DrawRandomSeed();
        EXPECT_GE(Project::randomSeed(), 9);
        EXPECT_LE(Project::randomSeed(), 998);
    }
}

}  // namespace
}  // namespace cascade
