// `cascade play`: the game in a window, played with the mouse or a finger. It opens on the level map
// (or in the level left unfinished last time, or in the level of --level). Escape is the back key;
// on the map, or closing the window, it quits and saves. Without a display it stops at once and names the headless commands.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <filesystem>
#include <vector>

#include "app/autoplay_options.h"
#include "app/commands.h"
#include "app/language_option.h"
#include "app/window_game.h"
#include "app/window_size.h"
#include "platform/prefs/profile_lock.h"
#include "platform/prefs/profile_paths.h"
#include "platform/prefs/profile_store.h"
#include "platform/services/event_line_file.h"
#include "platform/services/network_time.h"
#include "platform/services/notification_service.h"
#include "platform/services/sntp_client.h"
#include "platform/window/frame_loop.h"
#include "platform/window/window.h"
#include "ui/localization_assistant.h"

namespace cascade {
namespace {

// Defaults here serve both `cascade play` without options and RunPlayDefault, so changing one
// changes both. A level of 0 means none was asked for; the command line cannot produce it, because
// --level accepts positive numbers only.
struct PlayOptions {
    int level = 0;
    std::string size = "540x960";
    bool fullscreen = false;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> language;
    bool noSound = false;
    std::vector<std::string> timeServers;  // none: the configured ones
};

// Reached from two places in RunPlay: the probe before any work, and the handler for a display
// that fails only once the window is being made. Both end with exit code 3.
int NoDisplay(const std::string& reason) {
    std::fprintf(stderr,
                 "cascade play: no display to open a window on (%s).\n"
                 "Headless, the game runs as `cascade autoplay --level N` (the automatic player) and\n"
                 "`cascade screenshot --level N --out FILE.png` (an offscreen picture).\n",
                 reason.c_str());
    return 3;
}

// Checks run from cheapest to most lasting: display, options, profile lock, and only then the
// store. A wrong option therefore ends the command before the profile is touched. Exit codes: 0
// after play, 1 for another error, 2 for a bad option, 3 without a display, 4 when the profile is
// in use.
int RunPlay(const PlayOptions& options, const GlobalOptions& global) {
    // Taken before anything else, so that the start time handed to the game covers the checks and
    // the opening of the store as well.
    const auto started = std::chrono::steady_clock::now();
    std::string reason;
    if (!HasDisplay(&reason)) return NoDisplay(reason);
    const std::optional<PixelSize> size = ParsePixelSize(options.size);
    if (!size) {
        std::fprintf(stderr, "cascade play: --size wants WxH, each side from 16 to 8192 (got '%s')\n", options.size.c_str());
        return 2;
    }
    // Only the verdict of the parse is used; the texts themselves go to the time source further
    // down. An empty list passes straight through.
    for (const std::string& server : options.timeServers) {
        std::string error;
        if (!ParseTimeServer(server, &error)) {
            std::fprintf(stderr, "cascade play: --time-server: %s\n", error.c_str());
            return 2;
        }
    }
    std::optional<std::string> language;
    if (options.language) {
        std::string error;
        language = ResolveLanguageOption(*options.language, error);
        if (!language) {
            std::fprintf(stderr, "cascade play: %s\n", error.c_str());
            return 2;
        }
    }
    try {
        WindowGameOptions game;
        game.window.width = size->width;
        game.window.height = size->height;
        game.window.fullscreen = options.fullscreen;
        // Exactly one of the two is set: a level asked for by number wins over the saved session,
        // which is then not resumed.
        if (options.level > 0) game.level = options.level;
        else game.resumeSavedSession = true;
        game.seed = options.seed;
        game.sound = !options.noSound;
        game.started = started;
        const std::filesystem::path directory = ResolveProfileDirectory(global.profileDirectory);
        // One game per profile: a second one would interleave its writes with the first's.
        std::string holder;
        // Declared before the store and the window, so it is released after those locals when the
        // block is left, by return or by exception.
        std::optional<ProfileLock> lock = ProfileLock::TryAcquire(directory, &holder);
        if (!lock) {
            std::fprintf(stderr, "cascade play: the profile in %s is in use by %s; close that game first\n",
                         directory.string().c_str(), holder.c_str());
            return 4;
        }
        game.timeSource = std::make_shared<SntpTimeSource>(options.timeServers);
        game.notifications = MakeDesktopNotifications();
        game.analyticsFile = std::make_shared<EventLineFile>(directory / kAnalyticsFileName);
        // Opened only once the lock is held. The language has to be written before the next step,
        // because the store is moved into the window there and this pointer is empty afterwards.
        auto store = OpenProfileStore(directory);
        // Chosen as in the settings: the game keeps speaking it on the next start.
        if (language) store->SetString(LocalizationAssistant::kLanguageKey, *language);
        auto window = std::make_shared<WindowGame>(game, std::move(store));
        // The lambda captures the shared pointer by value, so the loop's callback co-owns the
        // window and cannot outlive it.
        RunFrameLoop([window] { return window->Frame(); });
        return 0;
    } catch (const NoDisplayError& e) {
        // A display can pass the early probe and still fail here; this handler gives that case the
        // same hints and exit code 3 instead of the general 1.
        return NoDisplay(e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cascade play: %s\n", e.what());
        return 1;
    }
}
}  // namespace

// Parsing happens after this function has returned and writes through references into the options,
// so they live in a shared pointer that the action keeps a copy of. The global options are
// captured by reference and must outlive the parsed command.
void RegisterPlayCommand(CLI::App& app, GlobalOptions& global) {
    auto options = std::make_shared<PlayOptions>();
    CLI::App* cmd = app.add_subcommand("play", "Play in a window, from the level map (Escape goes back, and quits on the map; in a level R retries, N skips; L switches the language, F1 debug panel)");
    cmd->add_option("--level", options->level, "Start in this level, from 1, instead of on the map")->check(CLI::PositiveNumber);
    cmd->add_option("--size", options->size, "Window size in pixels, WxH (default 540x960)");
    cmd->add_flag("--fullscreen", options->fullscreen, "Fill the screen");
    // The target is an optional: without the option it stays empty, which the game can tell apart
    // from any seed given, 0 included.
    cmd->add_option("--seed", options->seed, "Seed of every game (default: from the clock)")
        ->check(SeedNumber());
    cmd->add_option("--lang", options->language,
                    "Language of the texts, kept for the next start: a code (en, de) or name (default: as chosen before, "
                    "else the system's)");
    cmd->add_flag("--no-sound", options->noSound, "Open no audio device: the game runs silent");
    cmd->add_option(
           "--time-server", options->timeServers,
           "A time server of the trusted clock, HOST or HOST:PORT (again for more; default: configured)")
        ->type_name("HOST[:PORT]");
    AddCommandAction(cmd, [options, &global] { return RunPlay(*options, global); });
}

int RunPlayDefault(const GlobalOptions& global) { return RunPlay(PlayOptions{}, global); }

}  // namespace cascade
