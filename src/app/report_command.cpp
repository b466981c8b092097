// `cascade report`: plays every level with the automatic player and writes the difficulty report,
// DIR/index.html (plots and table in one file) and DIR/levels.csv.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/autoplay_options.h"
#include "app/autoplay_pool.h"
#include "app/commands.h"
#include "app/difficulty_report.h"

namespace cascade {
namespace {

struct ReportOptions {
    AutoplayCommonOptions common;
    std::string out;
};

// Returns whether the whole text reached the file, after printing the reason to standard error if
// not. Binary mode keeps line ends as they are in the text on every platform.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    // Closed before the test because buffered text may fail only when it is flushed. A failed
    // open, write or close all leave the stream in a failed state, so one check covers them.
    file.close();
    if (file) return true;
    std::fprintf(stderr, "cascade report: cannot write %s\n", path.string().c_str());
    return false;
}

// Broken levels and an unusable folder are found before the games are played, so a long run is not
// spent on a report that cannot be made or saved.
int RunReport(const ReportOptions& o, bool jobsGiven) {
    const AutoplayPlan plan = MakePlan(o.common, AllLevels(), jobsGiven);
    if (RefuseBrokenLevels(plan.levels, "cascade report")) return 1;
    std::error_code error;
    std::filesystem::create_directories(o.out, error);
    // An existing folder is no error, so a report can be written again into the same place,
    // replacing its files.
    if (error || !std::filesystem::is_directory(o.out)) {
        std::fprintf(stderr, "cascade report: cannot make the folder %s\n", o.out.c_str());
        return 1;
    }
    const AutoplayResults r = PlayOnWorkers(plan);
    const std::vector<LevelFigures> figures = MakeFigures(r.levels);
    const std::filesystem::path dir(o.out);
    // The table is not attempted once the page has failed.
    if (!WriteFile(dir / "index.html", ReportHtml(figures, o.common.runs, plan.seed)) ||
        !WriteFile(dir / "levels.csv", ReportCsv(figures)))
        return 1;
    int flagged = 0;
    // Counts levels with at least one flag, not flags: a level with three adds 1.
    for (const LevelFigures& f : figures) flagged += f.flags.empty() ? 0 : 1;
    std::printf("%zu levels, %zu runs in %.1f s, %d flagged: %s\n", figures.size(), r.runs, r.wallSeconds, flagged,
                (dir / "index.html").string().c_str());
    // Zero means that no signal ended the run. A stopped run still gets its files, made from the
    // finished games.
    if (r.stoppedBy) std::printf("stopped by signal %d: the report holds the games finished before it\n", r.stoppedBy);
    return ExitCode(r);
}

}  // namespace

void RegisterReportCommand(CLI::App& app) {
    auto options = std::make_shared<ReportOptions>();
    options->common.runs = 100;
    CLI::App* cmd = app.add_subcommand("report", "Play every level and write a difficulty report (HTML and CSV)");
    CLI::Option* jobs = nullptr;
    // Sets jobs, so it must run before the action below copies that pointer. Its count, read after
    // parsing, tells a given option from a default.
    AddAutoplayOptions(cmd, options->common, &jobs);
    cmd->add_option("--out", options->out, "Folder for index.html and levels.csv")->required();
    AddCommandAction(cmd, [options, jobs] {
        if (const auto problem = ValidateAutoplay(options->common, jobs->count() > 0)) {
            std::fprintf(stderr, "cascade report: %s\n", problem->c_str());
            return 1;
        }
        return RunReport(*options, jobs->count() > 0);
    });
}

}  // namespace cascade
