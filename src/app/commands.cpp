/*
 * Collects the sub-commands with the function each one runs. RegisterCommands fills the shared
 * list before the command line is parsed; afterwards ApplyGlobalOptions sets the log level and
 * data directory, and RunParsedCommand looks for the sub-command that was given.
 */
#include "app/commands.h"

#include <cstdio>
#include <vector>

#include "app/engine_smoke.h"
#include "platform/log.h"
#include "platform/resources/resources.h"

namespace cascade {
namespace {
// A local static is built on first use, so the list exists whenever the first action is added.
std::vector<std::pair<CLI::App*, std::function<int()>>>& Actions() {
    static std::vector<std::pair<CLI::App*, std::function<int()>>> actions;
    return actions;
}
}  // namespace

void AddCommandAction(CLI::App* command, std::function<int()> action) { Actions().emplace_back(command, std::move(action)); }

std::optional<int> RunParsedCommand() {
    for (const auto& [command, action] : Actions())
        if (command->parsed()) return action();
    return std::nullopt;
}

void ApplyGlobalOptions(const GlobalOptions& options) {
    Log::SetConsoleLevel(options.verbose ? LogLevel::Debug : LogLevel::Warning);
    if (options.dataDirectory) Resources::SetDataDirectory(*options.dataDirectory);
}

void RegisterLevelsCommand(CLI::App& app);
void RegisterAutoplayCommand(CLI::App& app);
void RegisterScreenshotCommand(CLI::App& app, GlobalOptions& global);
void RegisterReportCommand(CLI::App& app);
void RegisterPlayCommand(CLI::App& app, GlobalOptions& global);
void RegisterProfileCommand(CLI::App& app, GlobalOptions& global);
void RegisterTimeCommand(CLI::App& app);
void RegisterSoundsCommand(CLI::App& app);
int RunPlayDefault(const GlobalOptions& global);

void RegisterCommands(CLI::App& app, GlobalOptions& options) {
    // Sub-commands take this setting over when they are created, so it has to come before the
    // registrations; it lets global options also stand after a sub-command's name.
    app.fallthrough();
    RegisterLevelsCommand(app);
    RegisterAutoplayCommand(app);
    RegisterReportCommand(app);
    RegisterScreenshotCommand(app, options);
    RegisterPlayCommand(app, options);
    RegisterProfileCommand(app, options);
    RegisterTimeCommand(app);
    RegisterSoundsCommand(app);
    CLI::App* check = app.add_subcommand("check", "A quick headless check of the engine and the first level");
    // Captured by reference because parsing fills in the values later, so the options must outlive
    // the action.
    AddCommandAction(check, [&options] { return RunEngineSmoke(options); });
}

int RunGame(const GlobalOptions& options) { return RunPlayDefault(options); }

}  // namespace cascade
