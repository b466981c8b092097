// `cascade screenshot`: a level rendered offscreen to a PNG after the automatic player made some
// moves and the field came to rest. Needs no display (SDL's offscreen driver on Mesa's EGL).
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/autoplay_options.h"
#include "app/commands.h"
#include "app/language_option.h"
#include "app/window_size.h"
#include "map/map_shot.h"
#include "platform/prefs/memory_store.h"
#include "platform/prefs/profile_paths.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/render/png_file.h"
#include "view/game_view.h"
#include "view/level_shot.h"

namespace cascade {
namespace {

// CLI11 fills this struct while it parses the command line, through the references handed out in
// RegisterScreenshotCommand. Size, language and the stage lists stay as raw text until
// RunScreenshot parses them into `shot`, which is what LevelShot is built from.
struct ScreenshotOptions {
    ShotOptions shot;
    std::string size = "540x960";
    std::string out;
    // Each list keeps its texts in the order given, but the order between the three options is
    // lost; RunScreenshot fixes it again.
    std::vector<std::string> place, hit, effect;
    std::optional<std::string> language;
    std::string result;
    // Unset means the bare field. RunScreenshot also sets it from `result`, so after that step
    // this field alone decides the page.
    std::optional<std::string> page;
};

// Writes the picture with SIGINT and SIGTERM held back, so a stop leaves the whole picture or none
// (a stop before this point ends the program with nothing written).
void WritePicture(const render::Image& image, const std::string& path) {
    // `old` keeps the mask found on entry, so a signal that was already blocked before the call
    // stays blocked after it.
    sigset_t stops, old;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    // A stop that arrives while blocked stays pending and takes effect when the mask is restored,
    // by which time the file is complete.
    sigprocmask(SIG_BLOCK, &stops, &old);
    try {
        render::WritePng(image, path);
    } catch (...) {
        // Without this step a failed write would leave both signals blocked, and Ctrl+C would no
        // longer end the program.
        sigprocmask(SIG_SETMASK, &old, nullptr);
        throw;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// The pages drawn over the map, and those over a level's field.
const char* const kMapPages[] = {"Map",        "LevelList", "LevelSelectedPopup", "NotEnoughLifes",
                                 "MoreLevels", "Settings"};
// RunScreenshot checks a page against these names before it plays the level, so a mistyped name
// fails at once. A new page has to be listed here, or in kMapPages, to be accepted and to show up
// in the error's list.
const char* const kLevelPages[] = {"Field",           "Pause",  "Leave",   "Question",
                                   "TargetIsReached", "YouWin", "YouLose", "Loading"};

// Joins both tables for the error message. Only the first loop has to test for the empty string:
// kMapPages is not empty, so every level page follows some text and takes a comma.
std::string PageList() {
    std::string out;
    for (const char* name : kMapPages) out += (out.empty() ? "" : ", ") + std::string(name);
    for (const char* name : kLevelPages) out += ", " + std::string(name);
    return out;
}

// The keys of the player's record the map reads, copied so that a picture never changes the store.
const char* const kMapProfileKeys[] = {"currentUser", "currentUser@", "deviceID"};

// Hands MapShot a store in memory, filled from the player's profile. The file is opened read-only
// and closed on return, so whatever the map writes afterwards lands in the copy.
std::shared_ptr<MemoryStore> CopyOfProfile(const GlobalOptions& global) {
    auto copy = std::make_shared<MemoryStore>();
    const std::filesystem::path file = PreferenceFilePath(ResolveProfileDirectory(global.profileDirectory));
    // With no profile yet the map gets an empty store, and no database is opened.
    if (!std::filesystem::exists(file)) return copy;
    SqliteStore stored(file, SqliteStore::Access::ReadOnly);
    // A key missing from the profile stays missing in the copy instead of becoming an empty text.
    for (const char* key : kMapProfileKeys)
        if (const auto text = stored.GetString(key)) copy->SetString(key, *text);
    return copy;
}

// Draws a page over the map. `options.page` must be set, and the caller has matched it against
// kMapPages. Of the shot options only the language and the level count here; moves, seed and
// stages are not used. Returns 0 when the picture is written and 1 on any reported failure.
int RunMapScreenshot(const ScreenshotOptions& options, const PixelSize& size, const GlobalOptions& global) {
    try {
        const auto start = std::chrono::steady_clock::now();
        MapShotOptions shotOptions;
        shotOptions.width = size.width;
        shotOptions.height = size.height;
        shotOptions.language = options.shot.language;
        shotOptions.store = CopyOfProfile(global);
        MapShot shot(shotOptions);
        std::string error;
        if (!shot.ShowPage(*options.page, options.shot.level, error)) {
            std::fprintf(stderr, "cascade screenshot: %s\n", error.c_str());
            return 1;
        }
        const render::Image image = shot.Render();
        WritePicture(image, options.out);
        // The time runs from before the profile is copied until the PNG is written.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("page %s: %s, %dx%d, %d draw calls, %.2f s\n", options.page->c_str(), options.out.c_str(),
                    image.Width(), image.Height(), shot.drawCalls(), seconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cascade screenshot: %s\n", e.what());
        return 1;
    }
}

// "X,Y" into the stage's cell; false when it is not two whole numbers.
bool ParseCell(std::string_view text, ShotStage& stage) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    // from_chars skips no spaces and takes no plus sign, and the end check refuses leftovers: "3"
    // passes, "3x", " 3" and "" fail. A minus sign is accepted, so whether the cell exists on the
    // field is not decided here.
    const auto number = [](std::string_view part, int& out) {
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return ec == std::errc() && end == part.data() + part.size();
    };
    // The split is at the first comma, so "1,2,3" fails on its second part "2,3". On failure
    // stage.x may already be written; callers must drop the stage.
    return number(text.substr(0, comma), stage.x) && number(text.substr(comma + 1), stage.y);
}

// "NAME@X,Y" (or "X,Y" when the stage names nothing) into a stage; false when malformed.
bool ParseStage(std::string_view text, ShotStage::Kind kind, ShotStage& stage) {
    stage.kind = kind;
    if (kind != ShotStage::Kind::Hit) {
        // The last '@' splits the text, so a name may hold one itself: "a@b@3,4" gives the name
        // "a@b" and the cell 3,4. An '@' in first place would mean an empty name and is refused.
        const std::size_t at = text.rfind('@');
        if (at == std::string_view::npos || at == 0) return false;
        stage.name = std::string(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    return ParseCell(text, stage);
}

// Checks and completes the options, then renders. Returns 2 for a bad command line, 1 when
// playing, staging or drawing fails, and 0 when the picture is written. It appends to
// `options.shot.stages`, so one set of options is good for one run.
int RunScreenshot(ScreenshotOptions& options, const GlobalOptions& global) {
    const std::optional<PixelSize> size = ParsePixelSize(options.size);
    if (!size) {
        std::fprintf(stderr, "cascade screenshot: --size wants WxH, each side from 16 to 8192 (got '%s')\n",
                     options.size.c_str());
        return 2;
    }
    if (options.language) {
        std::string error;
        const std::optional<std::string> name = ResolveLanguageOption(*options.language, error);
        if (!name) {
            std::fprintf(stderr, "cascade screenshot: %s\n", error.c_str());
            return 2;
        }
        options.shot.language = *name;
    }
    // --page wins over --result, which is looked at only when no page was named.
    if (options.page) {
        const std::string& page = *options.page;
        // A map page leaves here, before the stage texts are parsed; with one, --place, --hit and
        // --effect are neither checked nor used.
        for (const char* name : kMapPages)
            if (page == name) return RunMapScreenshot(options, *size, global);
        bool known = false;
        for (const char* name : kLevelPages) known = known || page == name;
        if (!known) {
            std::fprintf(stderr, "cascade screenshot: no page '%s'; the pages are %s\n", page.c_str(),
                         PageList().c_str());
            return 2;
        }
    } else if (options.result == "won") {
        options.page = "YouWin";
    } else if (options.result == "lost") {
        options.page = "YouLose";
    }
    options.shot.width = size->width;
    options.shot.height = size->height;
    // This order is the order of the stages: all pieces placed, then all hits, then all effects,
    // however the options were mixed on the command line. So a hit can set off a piece placed by
    // the same command.
    const std::pair<const std::vector<std::string>*, ShotStage::Kind> lists[] = {
        {&options.place, ShotStage::Kind::Place},
        {&options.hit, ShotStage::Kind::Hit},
        {&options.effect, ShotStage::Kind::Effect}};
    for (const auto& [texts, kind] : lists)
        for (const std::string& text : *texts) {
            // A fresh stage for each text, so no name or cell carries over from the one before.
            ShotStage stage;
            if (!ParseStage(text, kind, stage)) {
                std::fprintf(stderr, "cascade screenshot: '%s' is not %s\n", text.c_str(),
                             kind == ShotStage::Kind::Hit ? "X,Y" : "NAME@X,Y");
                return 2;
            }
            options.shot.stages.push_back(stage);
        }
    try {
        const auto start = std::chrono::steady_clock::now();
        LevelShot shot(options.shot);
        std::string error;
        // The order matters: the field must be at rest before it is staged, and a failed play
        // skips the staging. Whichever step fails leaves its reason in `error`.
        if (!shot.PlayToRest(error) || !shot.Stage(error)) {
            std::fprintf(stderr, "cascade screenshot: level %d: %s\n", options.shot.level, error.c_str());
            return 1;
        }
        // The page comes after the staging, so it lies over the field as the stages left it.
        if (options.page && !shot.ShowPage(*options.page, error)) {
            std::fprintf(stderr, "cascade screenshot: %s\n", error.c_str());
            return 1;
        }
        const render::Image image = shot.Render();
        WritePicture(image, options.out);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The cast makes the seed match %llu on platforms where a 64-bit integer is a different
        // type.
        std::printf("level %d after %d moves (seed %llu): %s, %dx%d, %d draw calls, %d particles, %.2f s\n",
                    options.shot.level, options.shot.moves,
                    static_cast<unsigned long long>(options.shot.seed), options.out.c_str(), image.Width(),
                    image.Height(), shot.drawCalls(), shot.drawList().particles, seconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cascade screenshot: %s\n", e.what());
        return 1;
    }
}

}  // namespace

// The options live in a shared_ptr because CLI11 keeps references to the fields and writes to them
// at parse time, after this function has returned. `global` is captured by reference and must
// outlive the parsing and the action.
void RegisterScreenshotCommand(CLI::App& app, GlobalOptions& global) {
    auto options = std::make_shared<ScreenshotOptions>();
    CLI::App* cmd = app.add_subcommand("screenshot", "Render a level offscreen to a PNG (no display needed)");
    cmd->add_option("--level", options->shot.level, "Level number, from 1")->check(CLI::PositiveNumber);
    cmd->add_option("--moves", options->shot.moves, "Moves the automatic player makes first")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--then", options->shot.thenFrames,
                    "Frames (1/60 s) played on after the rest while the automatic player moves again")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--idle", options->shot.idleFrames,
                    "Frames (1/60 s) played on after that with nobody playing (a hint shows after 10 s)")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option(
        "--place", options->place,
        "NAME@X,Y: after the rest, put a new piece of prototype NAME in the slot at cell X,Y (repeatable)");
    cmd->add_option("--hit", options->hit,
                    "X,Y: then hit the slot at cell X,Y, setting off what is there (repeatable)");
    cmd->add_option(
        "--effect", options->effect,
        "NAME@X,Y: then play effect NAME at cell X,Y in its chip's colour; a mix prototype runs as a "
        "mix of that chip (repeatable)");
    cmd->add_option("--after", options->shot.afterSeconds,
                    "Seconds of game time played on after that, nobody playing")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--seed", options->shot.seed, "Seed of the game")->check(SeedNumber());
    // No check is attached: RunScreenshot parses the text and reports a bad size with its own
    // message.
    cmd->add_option("--size", options->size, "Picture size in pixels, WxH (default 540x960)");
    cmd->add_option("--lang", options->language,
                    "Language of the texts: a code (en, de) or name (default English)");
    // The check lets only these two words through, so RunScreenshot needs no branch for an unknown
    // result; an empty text means the option was not given.
    cmd->add_option("--result", options->result,
                    "Show the end of the level over the field: won or lost (the pages YouWin and YouLose)")
        ->check(CLI::IsMember({"won", "lost"}));
    cmd->add_option("--out", options->out, "The PNG file to write")->required();
    cmd->add_option(
        "--page", options->page,
        "The page to render. Over the map, at the profile's current level: Map (or LevelList), Settings, "
        "LevelSelectedPopup and NotEnoughLifes (about --level), MoreLevels. Over the level of --level: "
        "Field (as without --page), Pause, Leave (the question over the pause), Question (the extra-moves "
        "offer), TargetIsReached, YouWin, "
        "YouLose, Loading");
    AddCommandAction(cmd, [options, &global] { return RunScreenshot(*options, global); });
}

}  // namespace cascade
