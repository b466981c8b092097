// What the level map shows of each level, read from the player's best scores and the level list:
// whether its button is open, the current level, locked or the marker of levels in preparation, and
// its stars.
#pragma once

namespace cascade {

class User;
class LevelAssistant;
class LevelDesign;

enum class MapLevelState {
    Open,           // played with a score
    Current,        // the next level to play
    Locked,         // the level before it has no score yet
    InPreparation,  // the first level after the last designed one
    None,           // further on: shows nothing
};

// Level L is locked when L >= 2 and the best score on L - 1 is 0.
bool IsLevelLocked(const User& user, int level);
// Its own best score is 0 and it is level 1 or the level before it has a score.
bool IsCurrentLevel(const User& user, int level);
// The thresholds of the design that the best score reaches (0 to 3), as the level counts them.
int MapStars(const LevelDesign& design, int bestScore);
MapLevelState LevelState(const User& user, const LevelAssistant& levels, int level);

}  // namespace cascade
