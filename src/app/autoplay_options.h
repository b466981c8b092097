// The options `cascade autoplay` and `cascade report` share, their checks, and the play plan made
// from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/autoplay_pool.h"

namespace cascade {

struct AutoplayCommonOptions {
    int runs = 10;
    std::string seedText = "1";  // read by hand: CLI11 would wrap a negative into a huge seed
    std::string agent = "best";
    int jobs = 0;
    double timeoutSeconds = 120.0;
    double ciWidth = 0.05;
    double untilCi = 0.0;
};

// A seed in decimal, 0 to 2^64-1; nothing for anything else.
std::optional<std::uint64_t> ParseSeed(const std::string& text);
// The check of a --seed option that CLI11 reads into a std::uint64_t itself, which would wrap a
// negative or too large number into some other seed.
CLI::Validator SeedNumber();
// What is wrong with the options, in words for the person who typed them.
std::optional<std::string> ValidateAutoplay(const AutoplayCommonOptions& o, bool jobsGiven);
void AddAutoplayOptions(CLI::App* cmd, AutoplayCommonOptions& o, CLI::Option** jobs);
AutoplayPlan MakePlan(const AutoplayCommonOptions& o, std::vector<int> levels, bool jobsGiven);
std::vector<int> AllLevels();
// Prints the level check's errors of these levels to stderr under the command's name and says whether
// there were any: a level the check rejects is not played.
bool RefuseBrokenLevels(const std::vector<int>& levels, const char* command);
// 0 when every game ended, 2 when some failed, 128 + the signal when a stop cut the play short.
int ExitCode(const AutoplayResults& r);

}  // namespace cascade
