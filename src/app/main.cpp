// The command-line front end: `cascade` starts the game; sub-commands run the headless tools.
#include <cstdio>
#include <exception>

#include <CLI/CLI.hpp>

#include "app/commands.h"
#include "platform/application.h"
#include "platform/log.h"

// The options object is bound by reference while the commands are registered, so it must outlive
// both the parsing and the run. Registration has to come before parsing, or the sub-commands would
// be unknown.
int main(int argc, char** argv) {
    using namespace cascade;
    CLI::App app{"Cascade — a match-three puzzle game and its level tools", "cascade"};
    app.set_version_flag("--version", std::string(Application::productName) + " " + Application::version);
    app.require_subcommand(0, 1);

    GlobalOptions options;
    app.add_option("--profile", options.profileDirectory, "Folder of the saved profile and settings")
        ->type_name("DIR")
        ->check(CLI::Validator(
            [](const std::string& value) { return value.empty() ? std::string("needs a folder, not an empty text") : std::string(); },
            "DIR"));
    app.add_option("--data", options.dataDirectory, "Folder of the game data (default: data next to the program)")
        ->type_name("DIR");
    app.add_flag("-v,--verbose", options.verbose, "Log everything, not only warnings and errors");

    RegisterCommands(app, options);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests also arrive as this exception; exit prints their text and
        // returns 0, and a nonzero code for real errors.
        return app.exit(e);
    }
    try {
        ApplyGlobalOptions(options);
        // An empty result means no sub-command was given, and the game starts instead.
        if (const std::optional<int> code = RunParsedCommand()) return *code;
        return RunGame(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cascade: %s\n", e.what());
        return 1;
    }
}
