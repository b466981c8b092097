/*
 * Gives each level phase its enumerator's name as a static string, which callers must not free.
 */
#include "rules/playing_mode.h"

namespace cascade {

const char* ToString(PlayingMode mode) {
    switch (mode) {
        case PlayingMode::NA: return "NA";
        case PlayingMode::Wait: return "Wait";
        case PlayingMode::Matching: return "Matching";
        case PlayingMode::Gravity: return "Gravity";
        case PlayingMode::Reaction: return "Reaction";
        case PlayingMode::TargetChecking: return "TargetChecking";
        case PlayingMode::Shuffle: return "Shuffle";
        case PlayingMode::ResourceChecking: return "ResourceChecking";
        case PlayingMode::Bonus: return "Bonus";
        case PlayingMode::YouWin: return "YouWin";
        case PlayingMode::YouLose: return "YouLose";
        case PlayingMode::Booster: return "Booster";
    }
    // Reached only by a value outside the enumerators, such as 12 cast to PlayingMode; having no
    // default case lets compilers warn about an unhandled new one.
    return "?";
}

}  // namespace cascade
