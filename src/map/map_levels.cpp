/*
 * Works out each level's state on the map afresh from the best scores and the level list, storing
 * nothing.
 */
#include "map/map_levels.h"

#include "level/level_assistant.h"
#include "level/level_design.h"
#include "profile/user.h"

namespace cascade {

bool IsLevelLocked(const User& user, int level) { return level >= 2 && user.GetScore(level - 1) <= 0; }

bool IsCurrentLevel(const User& user, int level) {
    return user.GetScore(level) <= 0 && (level == 1 || user.GetScore(level - 1) > 0);
}

int MapStars(const LevelDesign& design, int bestScore) {
    return design.StarsFor(bestScore);
}

MapLevelState LevelState(const User& user, const LevelAssistant& levels, int level) {
    // Goes first because the score checks below never ask whether a level exists. With designs for
    // 1 to 50, 51 is InPreparation and 52 None.
    if (!levels.GetDesign(level)) return levels.GetDesign(level - 1) ? MapLevelState::InPreparation : MapLevelState::None;
    if (IsLevelLocked(user, level)) return MapLevelState::Locked;
    if (IsCurrentLevel(user, level)) return MapLevelState::Current;
    return MapLevelState::Open;
}

}  // namespace cascade
