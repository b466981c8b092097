// The sub-commands of the `cascade` program.
#pragma once

#include <functional>
#include <optional>
#include <string>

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

// `cascade` without a sub-command.
int RunGame(const GlobalOptions& options);

}  // namespace cascade
