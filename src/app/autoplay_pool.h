// Plays the automatic player's games on a pool of worker processes: jobs made as they are needed,
// a wall-clock limit per game, workers that die with the parent, and a clean stop on SIGINT/SIGTERM
// that keeps the results so far.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/autoplay_summary.h"
#include "rules/autoplay.h"

namespace cascade {

struct AutoplayPlan {
    std::vector<int> levels;
    int runs = 10;             // per level, seeds seed, seed+1, ...
    std::uint64_t seed = 1;
    AutoplayAgent agent = AutoplayAgent::Best;
    int jobs = 1;              // at least 1; fewer workers start when fewer runs are pending
    double timeoutSeconds = 120.0;
    double untilHalfWidth = 0.0;  // above 0: a level stops once its win rate's interval is this narrow
    bool progress = false;
    // Only the runs whose index (from 0) modulo `shardCount` is `shardIndex`: disjoint slices for
    // separate machines, put back together by `cascade autoplay merge`.
    int shardIndex = 0;
    int shardCount = 1;
};

struct AutoplayResults {
    std::vector<LevelSummary> levels;  // in the plan's order, runs by seed
    int workers = 0;
    std::size_t runs = 0;
    double wallSeconds = 0.0;
    int stoppedBy = 0;  // the signal that ended the play early, 0 when it ran to the end
};

AutoplayResults PlayOnWorkers(const AutoplayPlan& plan);

// A game's result as the one line of text it travels as (from a worker, and in partial results).
std::string EncodeOutcome(const AutoplayOutcome& o);
AutoplayOutcome DecodeOutcome(const std::string& line);

// The most workers this process can feed: two pipes each within the open-file limit.
int MaxWorkers();

}  // namespace cascade
