/*
 * Derives a player's level and scores from the per-level statistics, on demand.
 */
#include "profile/user.h"

namespace cascade {

// Gaps do not matter: scores on levels 1 and 5 alone give 6.
int User::level() const {
    int highest = 0;
    for (const auto& [number, stat] : sessions)
        if (stat.bestScore > 0 && number > highest) highest = number;
    return highest + 1;
}

int User::GetScore(int levelNumber) const {
    const auto it = sessions.find(levelNumber);
    return it == sessions.end() ? 0 : it->second.bestScore;
}

long long User::GetTotalScore() const {
    long long total = 0;
    for (const auto& [number, stat] : sessions) total += stat.bestScore;
    return total;
}

}  // namespace cascade
