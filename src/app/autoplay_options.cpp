/*
 * Turns the command-line options for automatic play into an AutoplayPlan, and the results of the
 * play into an exit code. AddAutoplayOptions binds the options to an AutoplayCommonOptions, which
 * CLI11 fills while parsing; ValidateAutoplay must then accept it before MakePlan reads it,
 * because MakePlan takes the seed for granted. AllLevels and RefuseBrokenLevels serve the choice
 * of levels, and ExitCode sums up the finished play.
 */
#include "app/autoplay_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <unistd.h>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "app/commands.h"
#include "platform/resources/resources.h"

namespace cascade {

namespace {

int CountLevels() {
    const std::string text = Resources::LoadText("level/leveldata");
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) throw std::runtime_error("level/leveldata.xml is not valid XML");
    int count = 0;
    // Only element children of the root count as levels; comments and text between them would
    // otherwise raise the number.
    for (pugi::xml_node n : doc.document_element().children())
        if (n.type() == pugi::node_element) ++count;
    return count;
}

}  // namespace

std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    // The largest seed, 18446744073709551615, has 20 digits. Leading zeros count towards the
    // length, so 21 characters are refused whatever their value.
    if (text.empty() || text.size() > 20) return std::nullopt;
    // strtoull would skip leading blanks and take a sign, turning "-1" into the largest seed, so
    // anything but digits is refused first.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // strtoull sets errno only on failure, so an old ERANGE must be cleared. Twenty nines pass the
    // length test and are caught by the range error.
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0') return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

CLI::Validator SeedNumber() {
    return CLI::Validator(
        [](const std::string& text) {
            // CLI11 takes an empty string as accepted and any other text as the error to show.
            return ParseSeed(text)
                       ? std::string()
                       : fmt::format("must be a whole number from 0 to 18446744073709551615, not \"{}\"",
                                     text);
        },
        "SEED");
}

// Returns the first problem found, or nothing when all is well. `jobsGiven` matters because the
// default of 0 jobs stands for all cores and is wrong only when typed.
std::optional<std::string> ValidateAutoplay(const AutoplayCommonOptions& o, bool jobsGiven) {
    if (o.runs < 1) return "--runs must be at least 1 (games per level)";
    if (jobsGiven && o.jobs < 1) return "--jobs must be at least 1 (worker processes; leave it out for all cores)";
    if (!ParseSeed(o.seedText))
        return fmt::format("--seed must be a whole number from 0 to 18446744073709551615, not \"{}\"", o.seedText);
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(o.timeoutSeconds > 0)) return "--timeout must be above 0 seconds";
    if (!(o.ciWidth > 0 && o.ciWidth < 1)) return "--ci-width must be above 0 and below 1";
    // 0 passes: it is the default and means that no level stops early.
    if (!(o.untilCi >= 0 && o.untilCi < 1)) return "--until-ci must be above 0 and below 1";
    return std::nullopt;
}

void AddAutoplayOptions(CLI::App* cmd, AutoplayCommonOptions& o, CLI::Option** jobs) {
    cmd->add_option("--runs", o.runs, "Games per level (seeds S, S+1, ...); the most with --until-ci");
    cmd->add_option("--seed", o.seedText, "First seed, 0 to 2^64-1");
    cmd->add_option("--agent", o.agent, "Move selector")->check(CLI::IsMember({"best", "random"}));
    *jobs = cmd->add_option("--jobs", o.jobs, "Worker processes, at least 1 (default: all cores)");
    cmd->add_option("--timeout", o.timeoutSeconds, "Wall-clock seconds a game may take before it counts as timed out");
    cmd->add_option("--ci-width", o.ciWidth, "Half-width of the win rate's 95% interval that runsForWidth is counted for");
    cmd->add_option("--until-ci", o.untilCi, "Play each level until its win rate's 95% interval is at most this half-width");
}

AutoplayPlan MakePlan(const AutoplayCommonOptions& o, std::vector<int> levels, bool jobsGiven) {
    AutoplayPlan plan;
    plan.levels = std::move(levels);
    plan.runs = o.runs;
    // Dereferenced without a test: a seed text that ValidateAutoplay would refuse must not get
    // here.
    plan.seed = *ParseSeed(o.seedText);
    plan.agent = o.agent == "random" ? AutoplayAgent::Random : AutoplayAgent::Best;
    // hardware_concurrency may return 0 when the number of cores is unknown; one worker is used
    // then.
    plan.jobs = jobsGiven ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    plan.timeoutSeconds = o.timeoutSeconds;
    plan.untilHalfWidth = o.untilCi;
    // The bar redraws itself with carriage returns, so it is shown only when stderr is a terminal.
    plan.progress = isatty(STDERR_FILENO) != 0;
    return plan;
}

std::vector<int> AllLevels() {
    std::vector<int> levels;
    const int count = CountLevels();
    for (int n = 1; n <= count; ++n) levels.push_back(n);
    return levels;
}

bool RefuseBrokenLevels(const std::vector<int>& levels, const char* command) {
    const std::vector<std::string> errors = LevelErrors(levels);
    if (errors.empty()) return false;
    std::fprintf(stderr, "%s: not played, the level check rejects what follows (see cascade levels check):\n", command);
    for (const std::string& e : errors) std::fprintf(stderr, "    %s\n", e.c_str());
    return true;
}

int ExitCode(const AutoplayResults& r) {
    // A stop outranks failed games: after SIGINT, signal 2, the code is 130 even if a game had
    // failed.
    if (r.stoppedBy) return 128 + r.stoppedBy;
    for (const LevelSummary& s : r.levels)
        for (const auto& [seed, run] : s.runs)
            if (IsFailure(run.kind)) return 2;
    return 0;
}

}  // namespace cascade
