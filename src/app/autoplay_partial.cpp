/*
 * Writes the games of one slice of a play as JSON and merges such files into one set of results.
 * PartialResults stores every game with its seed, along with the settings of the play.
 * MergePartials reads each file through ReadPartial, checks that it belongs to the same play as
 * the first, gathers the games by level and, once all slices are there, sorts them by seed.
 * Problems come back as text, and `out` may be partly filled by then, so it counts only when
 * nothing is returned.
 */
#include "app/autoplay_partial.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <set>

#include <fmt/format.h>

#include "app/autoplay_options.h"
#include "core/bounded_file.h"

namespace cascade {

std::optional<std::pair<int, int>> ParseShard(const std::string& text) {
    int index = 0, count = 0, consumed = 0;
    // %n is not counted in sscanf's result, so 2 means both numbers were read. It gives the
    // characters used, which must be the whole text: "2/4" uses 3 of 3 and gives (1, 4), while
    // "2/4x" uses 3 of 4 and is refused.
    if (std::sscanf(text.c_str(), "%d/%d%n", &index, &count, &consumed) != 2 ||
        consumed != static_cast<int>(text.size()) || count < 1 || index < 1 || index > count)
        return std::nullopt;
    return std::make_pair(index - 1, count);
}

JsonValue PartialResults(const AutoplayPlan& plan, const std::string& agent, const AutoplayResults& results) {
    JsonArray levels;
    for (const LevelSummary& s : results.levels) {
        JsonArray games;
        // The games go out one by one rather than as totals, since the merge needs each seed to
        // restore the order.
        for (const auto& [seed, o] : s.runs)
            games.push_back(JsonObject{{"seed", std::to_string(seed)}, {"result", EncodeOutcome(o)}});
        levels.push_back(JsonObject{{"level", s.level}, {"games", games}});
    }
    // Seeds as text and results as the workers' lines, so the merge reads back exactly what was played.
    return JsonObject{{"partial", true},         {"agent", agent},
                      {"seed", std::to_string(plan.seed)}, {"runs", plan.runs},
                      {"shard", plan.shardIndex + 1}, {"shards", plan.shardCount},
                      {"complete", results.stoppedBy == 0}, {"workers", results.workers},
                      {"wallSeconds", results.wallSeconds}, {"levels", levels}};
}

namespace {

std::optional<std::string> ReadPartial(const std::string& file, JsonValue& out) {
    std::string text;
    try {
        text = ReadBoundedRegularFile(file, maxPartialFileBytes, "a partial results file");
    } catch (const std::exception& e) {
        return e.what();
    }
    out = JSONUtility::Deserialize(text);
    if (!out["partial"].AsBool()) return fmt::format("{}: not the partial results of cascade autoplay --shard", file);
    // A slice cut short by a signal is written with `complete` false; merging it would silently
    // leave out the games it never played.
    if (!out["complete"].AsBool()) return fmt::format("{}: that slice was stopped before its end", file);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> MergePartials(const std::vector<std::string>& files, MergedResults& out) {
    std::map<int, LevelSummary> levels;
    std::vector<int> order;
    std::set<int> shards;
    JsonValue first;
    for (const std::string& file : files) {
        JsonValue part;
        if (auto problem = ReadPartial(file, part)) return problem;
        // The first file sets the agent and the seed of the merged play, and the later ones are
        // measured against it.
        if (first.IsNull()) {
            first = part;
            out.agent = part["agent"].AsString();
            const auto seed = ParseSeed(part["seed"].AsString());
            if (!seed) return fmt::format("{}: the first seed \"{}\" is not a seed", file, part["seed"].AsString());
            out.seed = *seed;
        }
        // With another first seed, number of runs or number of slices, the slices would not cover
        // the same games, so their union would not be one play.
        for (const char* key : {"agent", "seed", "runs", "shards"})
            if (!(part[key] == first[key])) return fmt::format("{}: its {} differs from {}'s", file, key, files[0]);
        // Workers and wall time are added up over the slices, so the time is the sum of their
        // durations even if they ran side by side.
        out.results.workers += static_cast<int>(part["workers"].AsInt());
        out.results.wallSeconds += part["wallSeconds"].AsDouble();
        if (!shards.insert(static_cast<int>(part["shard"].AsInt())).second)
            return fmt::format("{}: slice {} is there twice", file, part["shard"].AsInt());
        for (const JsonValue& level : part["levels"].AsArray()) {
            const int number = static_cast<int>(level["level"].AsInt());
            // Must come before levels[number], which inserts the entry. `order` keeps the levels
            // as they first appear, where the map would sort them by number.
            if (!levels.count(number)) order.push_back(number);
            LevelSummary& s = levels[number];
            s.level = number;
            for (const JsonValue& game : level["games"].AsArray()) {
                const auto seed = ParseSeed(game["seed"].AsString());
                if (!seed) return fmt::format("{}: a game of level {} has no seed", file, number);
                s.runs.emplace_back(*seed, DecodeOutcome(game["result"].AsString()));
            }
        }
    }
    if (files.empty()) return std::string("give the partial result files to merge");
    // Every file has passed the comparison with the first, so its `shards` holds for all of them.
    // With 3 slices and files for 1 and 3, the loop reports "slice 2/3 is missing".
    const int count = static_cast<int>(first["shards"].AsInt());
    for (int i = 1; i <= count; ++i)
        if (!shards.count(i)) return fmt::format("slice {}/{} is missing", i, count);
    for (int number : order) {
        LevelSummary s = std::move(levels[number]);
        // Slices take turns over the runs: with first seed 1 and two slices, one holds seeds 1, 3,
        // 5 and the other 2, 4, 6. Appending leaves them in blocks, and sorting restores 1 to 6.
        std::sort(s.runs.begin(), s.runs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        out.results.runs += s.runs.size();
        out.results.levels.push_back(std::move(s));
    }
    return std::nullopt;
}

}  // namespace cascade
