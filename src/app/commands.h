// The sub-commands of the `cascade` program.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace cascade {

struct GlobalOptions {
    std::optional<std::string> profileDirectory;
    std::optional<std::string> dataDirectory;
    bool verbose = false;
};


void ApplyGlobalOptions(const GlobalOptions& options);
void RegisterCommands(CLI::App& app, GlobalOptions& options);

// What a sub-command does once the command line is parsed and the global options applied; the exit code.
void AddCommandAction(CLI::App* command, std::function<int()> action);
// Runs the action of the sub-command that was given; nullopt when none was.
std::optional<int> RunParsedCommand();

// The errors of `cascade levels check` in the list's levels of these numbers ("FILE:LINE: error: …");
// none when they can all be played. Numbers outside the list are left to the caller.
std::vector<std::string> LevelErrors(const std::vector<int>& numbers);

// `cascade` without a sub-command.
int RunGame(const GlobalOptions& options);

}  // namespace cascade
