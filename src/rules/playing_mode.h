// PlayingMode: the phase a level is in, from waiting for the player's move to the result. The rule
// steps through them; physics, goals and the interface listen to the changes.
#pragma once

namespace cascade {

enum class PlayingMode : int {
    NA = 0,
    Wait = 1,
    Matching = 2,
    Gravity = 3,
    Reaction = 4,
    TargetChecking = 5,
    Shuffle = 6,
    ResourceChecking = 7,
    Bonus = 8,
    YouWin = 9,
    YouLose = 10,
    Booster = 11,
};

const char* ToString(PlayingMode mode);

}  // namespace cascade
