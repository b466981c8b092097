// Builds a level's field headless, as a session would, and reports what came out. Used by
// `cascade levels check` and by the tests over every shipped level.
#pragma once

#include <string>

#include "level/level_design.h"
#include "session/game_world.h"

namespace cascade {

struct FieldCheckResult {
    bool ok = false;
    int slots = 0;
    int chips = 0;
    int frames = 0;
    std::string error;
};

// Builds the field of `design` in the world's scene with a fresh session, checks that every designed
// slot exists and holds a chip unless something else fills it, then removes the field again.
FieldCheckResult CheckField(GameWorld& world, const LevelDesign& design);

}  // namespace cascade
