// `cascade levels check` and `cascade levels show FILE`: the designer's view of the level files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "app/commands.h"
#include "app/json_print.h"
#include "core/content.h"
#include "level/level_assistant.h"
#include "level/level_design.h"
#include "platform/resources/resources.h"
#include "session/field_check.h"
#include "session/game_world.h"

namespace cascade {
namespace {

int CheckLevels() {
    GameWorld::Options options;
    options.sceneName = "LevelCheck";
    GameWorld world(options);
    LevelAssistant& levels = world.levels();
    const int count = static_cast<int>(levels.designs.size());
    std::printf("%d levels in %s\n", count, (Resources::DataDirectory() / "level/leveldata.xml").string().c_str());
    for (int n = 1; n <= count; ++n) {
        const std::string file = levels.GetDesign(n)->strFileName;
        try {
            levels.loadOneLevel(n);
        } catch (const std::exception& e) {
            std::printf("%3d  %-16s  error: %s\n", n, file.c_str(), e.what());
            return 1;
        }
        const LevelDesign& design = *levels.GetDesign(n);
        const FieldCheckResult result = CheckField(world, design);
        const std::string size = fmt::format("{}x{}", design.width(), design.deep ? design.deepHeight : design.height());
        std::printf("%3d  %-16s  %-6s %4d slots  %d colours  %3d moves  %s\n", n, file.c_str(), size.c_str(),
                    result.slots, design.colorCount, design.movesCount,
                    result.ok ? "ok" : ("error: " + result.error).c_str());
        if (!result.ok) return 1;
    }
    return 0;
}

std::string ReadLevelText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Not a file on disk: a level of the data folder by name ("level_3" or "level_3.xml").
    std::string name = std::filesystem::path(file).filename().string();
    return Resources::LoadText(std::string(LevelAssistant::levelFolder) + name);
}

int ShowLevel(const std::string& file) {
    GameWorld::Options options;
    options.sceneName = "LevelShow";
    GameWorld world(options);
    const LevelDesign design = LevelDesign::LoadFromText(ReadLevelText(file), file);
    std::puts(PrintJson(DescribeDesign(design)).c_str());
    return 0;
}

}  // namespace

void RegisterLevelsCommand(CLI::App& app) {
    CLI::App* levels = app.add_subcommand("levels", "Check and inspect the level files");
    levels->require_subcommand(1);
    CLI::App* check = levels->add_subcommand(
        "check", "Load the level list and every level file, build each field headless, one line per level");
    AddCommandAction(check, [] { return CheckLevels(); });
    auto file = std::make_shared<std::string>();
    CLI::App* show = levels->add_subcommand("show", "Print one level file's design as the game reads it (JSON)");
    show->add_option("FILE", *file, "A level file, or the name of a level in the data folder")->required();
    AddCommandAction(show, [file] { return ShowLevel(*file); });
}

}  // namespace cascade
