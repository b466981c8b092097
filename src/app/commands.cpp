#include "app/commands.h"

#include <cstdio>

#include "app/engine_smoke.h"
#include "platform/log.h"
#include "platform/resources/resources.h"

namespace cascade {

void ApplyGlobalOptions(const GlobalOptions& options) {
    Log::SetConsoleLevel(options.verbose ? LogLevel::Debug : LogLevel::Warning);
    if (options.dataDirectory) Resources::SetDataDirectory(*options.dataDirectory);
}

void RegisterLevelsCommand(CLI::App& app);

void RegisterCommands(CLI::App& app, GlobalOptions& options) {
    (void)options;
    app.fallthrough();
    RegisterLevelsCommand(app);
}

int RunGame(const GlobalOptions& options) {
    std::puts("Cascade: the game window comes in a later version; running a headless engine check instead.");
    return RunEngineSmoke(options);
}

}  // namespace cascade
