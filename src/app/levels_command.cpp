// `cascade levels check` and `cascade levels show FILE`: the designer's view of the level files.
#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "app/commands.h"
#include "app/json_print.h"
#include "level/level_file_read.h"
#include "core/content.h"
#include "level/level_assistant.h"
#include "level/level_design.h"
#include "platform/resources/resources.h"
#include "session/field_check.h"
#include "session/level_check.h"
#include "session/game_world.h"

namespace cascade {
namespace {

// The text of the list's level N as the game loads it, and the path to show for it.
std::optional<std::string> ListedLevelText(LevelAssistant& levels, int n, std::string& shownFile) {
    // The number counts from 1 and must lie within the list; both callers see to that before they
    // call.
    const std::string file = levels.GetDesign(n)->strFileName;
    shownFile = (Resources::DataDirectory() / LevelAssistant::levelFolder / file).string();
    // The resource is looked up without its ending, so the last four characters go: "level_7.xml"
    // becomes "level_7". A name of four characters or fewer stays whole.
    const std::string stem = file.size() > 4 ? file.substr(0, file.size() - 4) : file;
    return Resources::TryLoadText(std::string(LevelAssistant::levelFolder) + stem);
}

// Prints one line for the level ("ok" once its field builds headless), then each of its problems with
// file and line. The field is built only when no problem is an error. Returns whether the level passed.
bool CheckOneLevel(GameWorld& world, const std::string& label, std::string_view text, const std::string& shownFile) {
    const LevelFileCheck check = CheckLevelText(text, shownFile);
    bool passed = false;
    // A text that gives no design has nothing to build and counts as one error in the summary
    // line, however many problems are listed below it.
    if (!check.design || HasErrors(check.problems)) {
        const int errors = check.design ? CountErrors(check.problems) : 1;
        std::printf("%-20s  error: %d %s\n", label.c_str(), errors, errors == 1 ? "error" : "errors");
    } else {
        const LevelDesign& design = *check.design;
        const FieldCheckResult result = CheckField(world, design);
        // A deep level shows its deep height instead of the plain one: 9 wide with a deep height
        // of 20 prints as "9x20".
        const std::string size = fmt::format("{}x{}", design.width(), design.deep ? design.deepHeight : design.height());
        std::printf("%-20s  %-6s %4d slots  %d colours  %3d moves  %s\n", label.c_str(), size.c_str(), result.slots,
                    design.colorCount, design.movesCount, result.ok ? "ok" : ("error: " + result.error).c_str());
        passed = result.ok;
    }
    // Runs after both branches, so a level that passed still shows the problems that are not
    // errors.
    for (const LevelProblem& problem : check.problems) std::printf("    %s\n", FormatProblem(problem, shownFile).c_str());
    return passed;
}

// Returns the exit code: 0 when every level passed, else 1. No files means the whole level list.
// One world serves all the levels of a run.
int CheckLevels(const std::vector<std::string>& files) {
    GameWorld::Options options;
    options.sceneName = "LevelCheck";
    GameWorld world(options);
    bool allPassed = true;
    if (!files.empty()) {
        for (const std::string& file : files) {
            std::string text;
            try {
                text = ReadLevelFile(file);
            } catch (const std::exception& e) {
                // A file that cannot be read fails the run but does not end it; the remaining
                // files are still checked.
                std::printf("%-20s  error: %s\n", file.c_str(), e.what());
                allPassed = false;
                continue;
            }
            // The check stands left of the && so that it runs even after an earlier failure. With
            // the operands swapped, the first failed level would silence all later ones.
            allPassed = CheckOneLevel(world, file, text, file) && allPassed;
        }
        return allPassed ? 0 : 1;
    }
    LevelAssistant& levels = world.levels();
    const int count = static_cast<int>(levels.designs.size());
    std::printf("%d levels in %s\n", count, (Resources::DataDirectory() / "level/leveldata.xml").string().c_str());
    for (int n = 1; n <= count; ++n) {
        const std::string file = levels.GetDesign(n)->strFileName;
        std::string shownFile;
        const std::optional<std::string> text = ListedLevelText(levels, n, shownFile);
        if (!text) {
            std::printf("%3d  %-15s  error: the level list names %s, which cannot be read\n", n, file.c_str(), shownFile.c_str());
            allPassed = false;
            continue;
        }
        allPassed = CheckOneLevel(world, fmt::format("{:3}  {}", n, file), *text, shownFile) && allPassed;
    }
    return allPassed ? 0 : 1;
}

// Catches nothing itself: an unreadable file throws out of here before the world is built.
int ShowLevel(const std::string& file) {
    const std::string text = ReadLevelFile(file);
    GameWorld::Options options;
    options.sceneName = "LevelShow";
    GameWorld world(options);
    // Declared after the world, so the design is destroyed before it.
    const LevelDesign design = LevelDesign::LoadFromText(text, file);
    std::puts(PrintJson(DescribeDesign(design)).c_str());
    return 0;
}

}  // namespace

// Collects the error lines of the given levels from their texts alone. No field is built, so a
// level whose field fails to build is not reported here, unlike in the full check. An empty result
// means no errors were found, and a number given twice is reported twice.
std::vector<std::string> LevelErrors(const std::vector<int>& numbers) {
    GameWorld::Options options;
    options.sceneName = "LevelCheck";
    GameWorld world(options);
    LevelAssistant& levels = world.levels();
    std::vector<std::string> errors;
    for (const int n : numbers) {
        if (n < 1 || n > static_cast<int>(levels.designs.size())) continue;  // told apart by the player itself
        std::string shownFile;
        const std::optional<std::string> text = ListedLevelText(levels, n, shownFile);
        if (!text) {
            // An unreadable level becomes an error line of its own, and the loop goes on to the
            // next number.
            errors.push_back(fmt::format("{}: error: level {} of the list cannot be read", shownFile, n));
            continue;
        }
        for (const LevelProblem& problem : CheckLevelText(*text, shownFile).problems)
            if (problem.error()) errors.push_back(FormatProblem(problem, shownFile));
    }
    return errors;
}

// Only declares the commands; the actions run later, once the command line has been parsed.
void RegisterLevelsCommand(CLI::App& app) {
    CLI::App* levels = app.add_subcommand("levels", "Check and inspect the level files");
    levels->require_subcommand(1);
    CLI::App* check = levels->add_subcommand(
        "check", "Check every level of the list (or the FILEs): each problem with its file and line, then build each "
        "field headless; exits 1 when any level has an error");
    // The parser writes into this vector after this function has returned, so it cannot be a
    // local. The action's copy of the shared pointer keeps it alive, and the same holds for the
    // file name below.
    auto files = std::make_shared<std::vector<std::string>>();
    check->add_option("FILE", *files, "Level files to check instead of the level list (paths)");
    AddCommandAction(check, [files] { return CheckLevels(*files); });
    auto file = std::make_shared<std::string>();
    CLI::App* show = levels->add_subcommand("show", "Print one level file's design as the game reads it (JSON)");
    show->add_option("FILE", *file, "A level file, or the name of a level in the data folder")->required();
    AddCommandAction(show, [file] { return ShowLevel(*file); });
}

}  // namespace cascade
