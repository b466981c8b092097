// The difficulty report of a level list: each level's figures from the automatic player, the flags a
// designer looks at first, and the page (inline SVG plots and a table) and CSV they are written as.
#pragma once

#include <string>
#include <vector>

#include "app/autoplay_summary.h"

namespace cascade {

struct LevelFigures {
    int level = 0;
    int runs = 0, played = 0, wins = 0;
    double winRate = 0, winRateLow = 0, winRateHigh = 1;
    double movesMean = 0, movesQ1 = 0, movesMedian = 0, movesQ3 = 0;
    double scoreMean = 0;
    int stars[4] = {0, 0, 0, 0};
    double starsMean = 0;
    // Per played game: bomb chips that entered the field, bombs set off, mixes started.
    double bombsMadeMean = 0, bombsExplodedMean = 0, bombMixesMean = 0;
    int stuck = 0, failed = 0;  // failed: errors and timed-out games
    bool playable = true;
    std::vector<std::string> flags;  // "unwinnable", "trivial", "out of line"
};

// A level won every time in at most this many moves on average asks nothing of the player.
inline constexpr double kTrivialMoves = 6.0;
// Out of line: the win rate is this far from the mean of its neighbours (two each side) and that
// mean lies outside the level's own interval, so the gap is not noise.
inline constexpr double kOutOfLineGap = 0.25;

std::vector<LevelFigures> MakeFigures(const std::vector<LevelSummary>& levels);
std::string ReportCsv(const std::vector<LevelFigures>& figures);
std::string ReportHtml(const std::vector<LevelFigures>& figures, int runsPerLevel, std::uint64_t seed);

}  // namespace cascade
