// WorldFixture: a test that runs inside one fresh game — a GameWorld made from the test's own
// prototypes and seed, on the fixed clock. Everything the game keeps ends with the fixture's world,
// so each test starts from nothing and clears nothing by hand.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "core/content.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "platform/routine/routine.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "session/game_world.h"
#include "session/project.h"

namespace cascade::testing {

// A world whose prototypes are read from `content` (a "<content>" text), named `name` in errors.
GameWorld::Options TestWorld(std::string content, std::uint64_t seed = 0,
                             std::string name = "test-content.xml");

class WorldFixture : public ::testing::Test {
protected:
    explicit WorldFixture(GameWorld::Options options);

    void Frames(int n) { scene.RunFrames(n, clock); }
    Slot* At(int x, int y) const { return Slot::HasSlot(x, y); }
    // Starts `routine` on `host` and runs frames until it ends; false when it has not ended after
    // maxFrames frames. A routine that ends in its first step runs no frame.
    bool RunToEnd(Part& host, Routine routine, int maxFrames = 600);
    // The same, but one frame at least runs, as when a level starts.
    bool RunFramesToEnd(Part& host, Routine routine, int maxFrames = 600);

    GameWorld world;
    Scene& scene = world.scene();
    FixedClock clock;
    Content* content = &world.content();
    Project* project = &world.project();
    FieldAssistant* field = &world.field();

private:
    bool Run(Part& host, Routine routine, int maxFrames, bool framesEvenIfDone);
};

}  // namespace cascade::testing
