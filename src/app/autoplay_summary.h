// The games of one level that the automatic player played, and their figures: win rate with its
// interval, moves, score, stars, failures; as JSON and as the table `cascade autoplay` prints.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/json.h"
#include "rules/autoplay.h"

namespace cascade {

struct LevelSummary {
    int level = 0;
    std::vector<std::pair<std::uint64_t, AutoplayOutcome>> runs;  // by seed once the play is over
};

// Games that end in a win or a loss, the ones a win rate is made of.
int CountPlayed(const LevelSummary& s, int* wins = nullptr);

// `ciWidth` is the half-width `runsForWidth` is counted for.
JsonValue Describe(const LevelSummary& s, double ciWidth);
void PrintTable(const std::vector<LevelSummary>& levels, double ciWidth);

bool IsFailure(AutoplayOutcome::Kind kind);

}  // namespace cascade
