// User: a player's record — a statistic per level and the player's names. CurrentUser (the local
// player) and FriendUser (another player in social views) build on it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace cascade {

class User {
public:
    struct LevelStatistic {
        std::int32_t bestScore = 0;  // of a won session; 0: never won
        std::int32_t totalCount = 0;
        std::int32_t successedCount = 0;
        std::int32_t failedCount = 0;
        std::int32_t escapedCount = 0;
        bool complete() const { return bestScore > 0; }
        bool operator==(const LevelStatistic&) const = default;
    };

    virtual ~User() = default;

    std::map<int, LevelStatistic> sessions;  // by level number; absent: never played
    std::string facebookID;
    std::string name;

    // One more than the highest level with a score; 1 when none has one.
    int level() const;
    int GetScore(int levelNumber) const;
    long long GetTotalScore() const;
};

class FriendUser : public User {
public:
    std::string userID;
    bool fake = false;
};

}  // namespace cascade
