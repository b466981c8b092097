// `cascade autoplay`: the automatic player over one level or the whole list, many seeds, on worker
// processes that each play many games (every game in a fresh world, so none leaves state behind for
// the next), with a progress bar and a summary per level.
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/autoplay_options.h"
#include "app/autoplay_partial.h"
#include "app/autoplay_pool.h"
#include "app/commands.h"
#include "app/json_print.h"
#include "core/json.h"

namespace cascade {

namespace {

// Filled in when the command line is parsed and read later by the command's action, after
// registration has returned; hence the shared pointer that the action captures.
struct AutoplayOptions {
    AutoplayCommonOptions common;
    std::vector<int> levels;  // in the order given; --level may be repeated
    bool all = false;
    bool json = false;
    // The text "I/N" as typed; empty means the whole play and the normal summary.
    std::string shard;
};

struct MergeOptions {
    std::vector<std::string> files;
    double ciWidth = 0.05;
    bool json = false;
};

// Shared by a direct play and by merge, so both print the same summary and end with the same exit
// code for the same results.
int PrintResults(const AutoplayResults& r, const std::string& agent, std::uint64_t seed, double ciWidth, bool json) {
    if (json) {
        JsonArray list;
        for (const LevelSummary& s : r.levels) list.push_back(Describe(s, ciWidth));
        JsonObject root{{"agent", agent}, {"seed", seed}, {"workers", r.workers}, {"wallSeconds", r.wallSeconds},
                        {"levels", list}};
        // The field is there only after a stop, so its presence tells a reader that the results
        // are cut short.
        if (r.stoppedBy) root.Set("stoppedBySignal", r.stoppedBy);
        std::puts(PrintJson(root).c_str());
    } else {
        PrintTable(r.levels, ciWidth);
        // 200 runs in 40 s print as 5.00 runs per second; a wall time of 0 prints 0.00 instead of
        // dividing by zero.
        std::printf("%zu runs on %d workers in %.1f s (%.2f runs per second)\n", r.runs, r.workers, r.wallSeconds,
                    r.wallSeconds > 0 ? static_cast<double>(r.runs) / r.wallSeconds : 0.0);
        if (r.stoppedBy) std::printf("stopped by signal %d: the results above are the games finished before it\n", r.stoppedBy);
    }
    std::fflush(stdout);
    return ExitCode(r);
}

// Expects options that have passed the three validations in the command's action, since the seed
// and the slice are unwrapped here without another check.
int RunAutoplay(const AutoplayOptions& o, bool jobsGiven) {
    AutoplayPlan plan = MakePlan(o.common, o.all ? AllLevels() : o.levels, jobsGiven);
    // Runs before any worker starts, and on the full level list, so every slice of a play refuses
    // the same broken levels.
    if (RefuseBrokenLevels(plan.levels, "cascade autoplay")) return 1;
    if (!o.shard.empty()) {
        const auto shard = ParseShard(o.shard);
        plan.shardIndex = shard->first;
        plan.shardCount = shard->second;
    }
    const AutoplayResults r = PlayOnWorkers(plan);
    // A slice prints its partial results as JSON with or without --json, because that output is
    // what merge reads back.
    if (o.shard.empty()) return PrintResults(r, o.common.agent, plan.seed, o.common.ciWidth, o.json);
    std::puts(PrintJson(PartialResults(plan, o.common.agent, r)).c_str());
    std::fflush(stdout);
    return ExitCode(r);
}

std::optional<std::string> ValidateLevels(const std::vector<int>& levels) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] <= 0) return fmt::format("--level must be a level number from 1, not {}", levels[i]);
        // A level twice would be played twice and summed into one line of twice the runs.
        for (std::size_t j = 0; j < i; ++j)
            if (levels[j] == levels[i]) return fmt::format("--level {} is given twice", levels[i]);
    }
    return std::nullopt;
}

// A slice takes every Nth run of each level: with --runs 10 --seed 1, slice 3/4 plays run indices
// 2 and 6, which are seeds 3 and 7.
std::optional<std::string> ValidateShard(const AutoplayOptions& o) {
    if (o.shard.empty()) return std::nullopt;
    const auto shard = ParseShard(o.shard);
    if (!shard) return fmt::format("--shard wants I/N with 1 <= I <= N, not \"{}\"", o.shard);
    // With 3 runs and N = 4, slice 4/4 would look for run index 3, which does not exist.
    if (shard->second > o.common.runs) return "--shard: N must be at most --runs, or some slices would be empty";
    if (o.common.untilCi > 0) return "--shard and --until-ci do not go together: a slice cannot tell when the whole is narrow enough";
    return std::nullopt;
}

void RegisterMergeCommand(CLI::App* autoplay) {
    auto options = std::make_shared<MergeOptions>();
    CLI::App* cmd = autoplay->add_subcommand("merge", "Combine the partial results of --shard runs into one summary");
    cmd->add_option("files", options->files, "Partial result files, one per slice")->required();
    cmd->add_option("--ci-width", options->ciWidth, "Half-width of the win rate's 95% interval that runsForWidth is counted for");
    cmd->add_flag("--json", options->json, "Print the summary as JSON");
    // The exit code is 1 when the files cannot be merged; otherwise it follows from the merged
    // games, so a failed game in one slice also shows in the merge.
    AddCommandAction(cmd, [options] {
        MergedResults merged;
        if (const auto problem = MergePartials(options->files, merged)) {
            std::fprintf(stderr, "cascade autoplay merge: %s\n", problem->c_str());
            return 1;
        }
        return PrintResults(merged.results, merged.agent, merged.seed, options->ciWidth, options->json);
    });
}

}  // namespace

void RegisterAutoplayCommand(CLI::App& app) {
    auto options = std::make_shared<AutoplayOptions>();
    CLI::App* cmd = app.add_subcommand("autoplay", "Let the automatic player play a level (or all) headless, many seeds");
    auto* level = cmd->add_option("--level", options->levels, "Level numbers, from 1 (--level 1 --level 2, or --level 1 2)");
    cmd->add_flag("--all", options->all, "Play every level of the list")->excludes(level);
    CLI::Option* jobs = nullptr;
    // Hands back the --jobs option itself, because its count tells "left out" (use all cores) from
    // a typed --jobs 0 (an error); both leave the value at 0.
    AddAutoplayOptions(cmd, options->common, &jobs);
    cmd->add_flag("--json", options->json, "Print the summary as JSON");
    cmd->add_option("--shard", options->shard, "Play only slice I of N of the runs and print its partial results (JSON)");
    RegisterMergeCommand(cmd);  // first: its action is the one to run when both are parsed
    AddCommandAction(cmd, [options, jobs] {
        if (!options->all && options->levels.empty()) {
            std::fprintf(stderr, "cascade autoplay: give --level N (from 1) or --all\n");
            return 1;
        }
        // The first problem found is the one reported. The slice check comes last because it
        // compares N with --runs, which has been checked by then.
        auto problem = ValidateLevels(options->levels);
        if (!problem) problem = ValidateAutoplay(options->common, jobs->count() > 0);
        if (!problem) problem = ValidateShard(*options);
        if (problem) {
            std::fprintf(stderr, "cascade autoplay: %s\n", problem->c_str());
            return 1;
        }
        return RunAutoplay(*options, jobs->count() > 0);
    });
}

}  // namespace cascade
