// LevelRule: the base of the game rules. One rule instance drives a session through its playing modes.
#pragma once

#include "core/live_content.h"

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

class LevelRule : public ILiveContent {
    CASCADE_PART(LevelRule)
public:
    int movesOfferPrice = 10;
    int movesOfferCount = 5;
    int matchDate = 0;
    int startMatchingDate = 0;
    bool targetIsReached = false;
    std::string soundTrack = "None";
    PlayingMode mode = PlayingMode::NA;

    // The rule of the session in play; absent between sessions.
    static LevelRule* current();
    static void SetCurrent(LevelRule* rule);

    PlayingMode GetMode() const { return mode; }
    // Only out of Wait: sets the mode and raises onPlayingModeChanged; otherwise logs an error.
    void SetMode(PlayingMode newMode);
};

}  // namespace cascade
