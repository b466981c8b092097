// One headless game of one level by the automatic player, on the fixed clock, from a seed. The same
// level and seed give the same game on every run and machine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace cascade {

class GameWorld;

enum class AutoplayAgent { Best, Random };

struct AutoplayOutcome {
    enum class Kind { Won, Lost, Stuck, NotPlayable, Error, TimedOut };
    Kind kind = Kind::Error;
    int movesUsed = 0;
    int score = 0;
    int stars = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    std::int64_t frames = 0;
    // The session's bomb figures (SessionInfo::BombCounts), the completion bonus included.
    int bombsMade = 0;
    int bombsExploded = 0;
    int bombMixes = 0;
    std::string detail;  // why a run was stuck, not playable or failed
};

struct AutoplayLimits {
    // A run whose mode has not changed for this long is stuck.
    double idleSeconds = 60.0;
    // And so is one past this many frames (30 simulated minutes).
    std::int64_t maxFrames = 60LL * 60 * 30;
    // A run that takes longer than this on the wall clock is timed out (0: no limit). It is checked
    // between frames; what a single frame takes is the caller's to bound.
    double wallSeconds = 0.0;
};

// Plays level `level` (from 1) of the level list in the data folder. Never throws. `prepare`, when
// given, runs on the game's world before the level is chosen: a benchmark's or a test's change to its
// prototypes (a rule's table of combinations, say).
AutoplayOutcome PlayLevelOnce(int level, std::uint64_t seed, AutoplayAgent agent, const AutoplayLimits& limits = {},
                              const std::function<void(GameWorld&)>& prepare = {});

const char* ToString(AutoplayOutcome::Kind kind);

}  // namespace cascade
