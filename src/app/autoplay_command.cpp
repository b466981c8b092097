// `cascade autoplay`: the automatic player over one level or the whole list, many seeds, on worker
// processes that each play many games (every game in a fresh world, so none leaves state behind for
// the next), with a progress bar and a summary per level.
#include <cstdio>
#include <string>

#include "app/autoplay_options.h"
#include "app/autoplay_pool.h"
#include "app/commands.h"
#include "app/json_print.h"
#include "core/json.h"

namespace cascade {

namespace {

struct AutoplayOptions {
    AutoplayCommonOptions common;
    int level = 0;
    bool all = false;
    bool json = false;
};

int RunAutoplay(const AutoplayOptions& o, bool jobsGiven) {
    const AutoplayPlan plan = MakePlan(o.common, o.all ? AllLevels() : std::vector<int>{o.level}, jobsGiven);
    const AutoplayResults r = PlayOnWorkers(plan);
    if (o.json) {
        JsonArray list;
        for (const LevelSummary& s : r.levels) list.push_back(Describe(s, o.common.ciWidth));
        JsonObject root{{"agent", o.common.agent}, {"seed", plan.seed}, {"workers", r.workers},
                        {"wallSeconds", r.wallSeconds}, {"levels", list}};
        if (r.stoppedBy) root.Set("stoppedBySignal", r.stoppedBy);
        std::puts(PrintJson(root).c_str());
    } else {
        PrintTable(r.levels, o.common.ciWidth);
        std::printf("%zu runs on %d workers in %.1f s (%.2f runs per second)\n", r.runs, r.workers, r.wallSeconds,
                    r.wallSeconds > 0 ? static_cast<double>(r.runs) / r.wallSeconds : 0.0);
        if (r.stoppedBy) std::printf("stopped by signal %d: the results above are the games finished before it\n", r.stoppedBy);
    }
    std::fflush(stdout);
    return ExitCode(r);
}

}  // namespace

void RegisterAutoplayCommand(CLI::App& app) {
    auto options = std::make_shared<AutoplayOptions>();
    CLI::App* cmd = app.add_subcommand("autoplay", "Let the automatic player play a level (or all) headless, many seeds");
    auto* level = cmd->add_option("--level", options->level, "Level number, from 1");
    cmd->add_flag("--all", options->all, "Play every level of the list")->excludes(level);
    CLI::Option* jobs = nullptr;
    AddAutoplayOptions(cmd, options->common, &jobs);
    cmd->add_flag("--json", options->json, "Print the summary as JSON");
    AddCommandAction(cmd, [options, jobs] {
        if (!options->all && options->level <= 0) {
            std::fprintf(stderr, "cascade autoplay: give --level N (from 1) or --all\n");
            return 1;
        }
        if (const auto problem = ValidateAutoplay(options->common, jobs->count() > 0)) {
            std::fprintf(stderr, "cascade autoplay: %s\n", problem->c_str());
            return 1;
        }
        return RunAutoplay(*options, jobs->count() > 0);
    });
}

}  // namespace cascade
