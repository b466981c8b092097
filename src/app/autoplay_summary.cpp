/*
 * Turns the recorded games of a level into figures and prints them as a table. Describe sorts the
 * runs by how they ended, collects one list of numbers per measure from the games that count as
 * played, and reduces each list to a mean and quartiles or to a total in a JSON object. PrintTable
 * fills its rows from that object, so the keys set in one must match those the other looks up.
 */
#include "app/autoplay_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>

#include <fmt/format.h>

#include "core/wilson_interval.h"

namespace cascade {
namespace {

// Sorts its own copy, then interpolates linearly between the two ranks around q. For 10, 20, 30,
// 40 and q 0.25 the position is 0.75, between ranks 0 and 1, which gives 17.5. q must lie in 0 to
// 1, or the index leaves the list.
double Quantile(std::vector<double> v, double q) {
    // Must come before the size is used: size() - 1 on an empty list would wrap round to a huge
    // number.
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const double pos = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(pos));
    const auto hi = static_cast<std::size_t>(std::ceil(pos));
    return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
}

double Mean(const std::vector<double>& v) {
    return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

JsonObject Stats(const std::vector<double>& v) {
    return JsonObject{{"mean", Mean(v)}, {"q1", Quantile(v, 0.25)}, {"median", Quantile(v, 0.5)}, {"q3", Quantile(v, 0.75)}};
}

// A count over the played games: their sum and its mean per game.
JsonObject Count(const std::vector<double>& v) {
    return JsonObject{{"total", static_cast<std::int64_t>(std::accumulate(v.begin(), v.end(), 0.0))}, {"perRun", Mean(v)}};
}

}  // namespace

bool IsFailure(AutoplayOutcome::Kind kind) {
    return kind == AutoplayOutcome::Kind::Stuck || kind == AutoplayOutcome::Kind::Error ||
           kind == AutoplayOutcome::Kind::TimedOut;
}

// Stuck games count as played without being won, so they pull a win rate down. The kinds counted
// here must stay the same as those that reach the lists in Describe, because the difficulty report
// puts this count beside the rate worked out there.
int CountPlayed(const LevelSummary& s, int* wins) {
    int played = 0, won = 0;
    for (const auto& [seed, o] : s.runs) {
        if (o.kind == AutoplayOutcome::Kind::Won || o.kind == AutoplayOutcome::Kind::Lost ||
            o.kind == AutoplayOutcome::Kind::Stuck)
            ++played;
        if (o.kind == AutoplayOutcome::Kind::Won) ++won;
    }
    if (wins) *wins = won;
    return played;
}

// Each played game adds one entry to each list, so the length of one list is the number of played
// games. With 6 wins, 2 losses, 1 stuck game and 1 timeout, runs is 10 but the rate is 6 of 9.
JsonValue Describe(const LevelSummary& s, double ciWidth) {
    std::vector<double> moves, scores, simulated, wall, bombsMade, bombsExploded, bombMixes;
    int wins = 0, stuck = 0;
    std::map<int, int> stars;
    JsonArray stuckSeeds, errorRuns, timedOut;
    std::string notPlayable;
    for (const auto& [seed, o] : s.runs) {
        switch (o.kind) {
            // The continue goes on with the next run, past the lists below, while break leaves
            // only the switch and lets the game be counted. One run with a reason is enough to
            // make the whole level unplayable.
            case AutoplayOutcome::Kind::NotPlayable: notPlayable = o.detail; continue;
            case AutoplayOutcome::Kind::Stuck:
                ++stuck;
                stuckSeeds.push_back(JsonValue(seed));
                break;
            case AutoplayOutcome::Kind::Error:
                errorRuns.push_back(JsonObject{{"seed", seed}, {"error", o.detail}});
                continue;
            case AutoplayOutcome::Kind::TimedOut:
                timedOut.push_back(JsonObject{{"seed", seed}, {"after", o.wallSeconds}});
                continue;
            case AutoplayOutcome::Kind::Won: ++wins; break;
            case AutoplayOutcome::Kind::Lost: break;
        }
        moves.push_back(o.movesUsed);
        scores.push_back(o.score);
        simulated.push_back(o.simulatedSeconds);
        wall.push_back(o.wallSeconds);
        bombsMade.push_back(o.bombsMade);
        bombsExploded.push_back(o.bombsExploded);
        bombMixes.push_back(o.bombMixes);
        ++stars[o.stars];
    }
    JsonObject out;
    out.Set("level", s.level);
    out.Set("runs", static_cast<int>(s.runs.size()));
    // The playable key exists only in this short form, so readers test for it before they ask for
    // other figures.
    if (!notPlayable.empty()) {
        out.Set("playable", false);
        out.Set("reason", notPlayable);
        return out;
    }
    const int played = static_cast<int>(moves.size());
    const double rate = played ? static_cast<double>(wins) / played : 0.0;
    const RateInterval interval = WilsonInterval(wins, played);
    out.Set("wins", wins);
    out.Set("winRate", rate);
    out.Set("winRateLow", interval.low);
    out.Set("winRateHigh", interval.high);
    // Without a played game there is no rate to plan from, so 0.5 stands in, the rate that needs
    // the most games for a given width.
    out.Set("runsForWidth", TrialsForHalfWidth(played ? rate : 0.5, ciWidth));
    out.Set("movesUsed", Stats(moves));
    out.Set("score", Stats(scores));
    JsonObject starCounts;
    // Indexing the map adds a zero for a star count no game had, so the four keys are there even
    // for a level without played games.
    for (int k = 0; k <= 3; ++k) starCounts.Set(std::to_string(k), stars[k]);
    out.Set("stars", starCounts);
    out.Set("bombsMade", Count(bombsMade));
    out.Set("bombsExploded", Count(bombsExploded));
    out.Set("bombMixes", Count(bombMixes));
    out.Set("simulatedSecondsPerRun", Mean(simulated));
    out.Set("wallSecondsPerRun", Mean(wall));
    out.Set("stuck", stuck);
    out.Set("stuckSeeds", stuckSeeds);
    out.Set("errors", errorRuns);
    out.Set("timedOut", timedOut);
    return out;
}

namespace {

void PrintFailures(const LevelSummary& s) {
    for (const auto& [seed, o] : s.runs) {
        const auto n = static_cast<unsigned long long>(seed);
        if (o.kind == AutoplayOutcome::Kind::Stuck) std::printf("      stuck: seed %llu\n", n);
        if (o.kind == AutoplayOutcome::Kind::Error) std::printf("      error: seed %llu: %s\n", n, o.detail.c_str());
        if (o.kind == AutoplayOutcome::Kind::TimedOut)
            std::printf("      timed out: seed %llu after %.1f s\n", n, o.wallSeconds);
    }
}

}  // namespace

void PrintTable(const std::vector<LevelSummary>& levels, double ciWidth) {
    std::printf("%-5s %5s %5s %-15s %6s  %-19s  %-23s  %-15s %8s %8s %5s  %s\n", "level", "runs", "wins", "win% [95% CI]",
                "n@ci", "moves mean q1/q2/q3", "score mean q1/q2/q3", "stars 0/1/2/3", "sim s", "wall s", "stuck",
                "bombs made/exploded/mixes: all (per run)");
    for (const LevelSummary& s : levels) {
        const JsonValue d = Describe(s, ciWidth);
        if (d["playable"].IsBool() && !d["playable"].AsBool()) {
            std::printf("%-5d %5d  not playable: %s\n", s.level, static_cast<int>(s.runs.size()),
                        d["reason"].AsString().c_str());
            continue;
        }
        const JsonValue& m = d["movesUsed"];
        const JsonValue& sc = d["score"];
        const JsonValue& st = d["stars"];
        const JsonValue& made = d["bombsMade"];
        const JsonValue& exploded = d["bombsExploded"];
        const JsonValue& mixes = d["bombMixes"];
        const std::string bombs = fmt::format("{}/{}/{} ({:.1f}/{:.1f}/{:.1f})", made["total"].AsInt(),
                                              exploded["total"].AsInt(), mixes["total"].AsInt(), made["perRun"].AsDouble(),
                                              exploded["perRun"].AsDouble(), mixes["perRun"].AsDouble());
        const std::string rate = fmt::format("{:3.0f}% [{:.0f}–{:.0f}]", d["winRate"].AsDouble() * 100,
                                             d["winRateLow"].AsDouble() * 100, d["winRateHigh"].AsDouble() * 100);
        // The en dash in the rate takes three bytes in UTF-8 but one column, and printf pads by
        // bytes, so the width is 17 here against 15 in the heading. The casts match %lld, whatever
        // type the 64-bit integers have on the platform.
        std::printf("%-5d %5lld %5lld %-17s %6lld  %5.1f %4.0f/%3.0f/%3.0f  %7.0f %5.0f/%5.0f/%5.0f  %3lld/%3lld/%3lld/%3lld %8.1f %8.3f %5lld  %s\n",
                    s.level, static_cast<long long>(d["runs"].AsInt()), static_cast<long long>(d["wins"].AsInt()),
                    rate.c_str(), static_cast<long long>(d["runsForWidth"].AsInt()), m["mean"].AsDouble(),
                    m["q1"].AsDouble(), m["median"].AsDouble(), m["q3"].AsDouble(), sc["mean"].AsDouble(),
                    sc["q1"].AsDouble(), sc["median"].AsDouble(), sc["q3"].AsDouble(),
                    static_cast<long long>(st["0"].AsInt()), static_cast<long long>(st["1"].AsInt()),
                    static_cast<long long>(st["2"].AsInt()), static_cast<long long>(st["3"].AsInt()),
                    d["simulatedSecondsPerRun"].AsDouble(), d["wallSecondsPerRun"].AsDouble(),
                    static_cast<long long>(d["stuck"].AsInt()), bombs.c_str());
        PrintFailures(s);
    }
}

}  // namespace cascade
