// The game in the browser: the page's canvas is the window, the profile lives in the page's
// IndexedDB folder and the data comes packed with the page. The desktop's sub-commands (the level
// tools, the automatic player's worker processes) have no place in a page and are not built here.
//
// The page passes its address's settings as environment variables (web/pre.js): CASCADE_LEVEL (the
// level to start on; without it the session saved in the profile resumes, when there is one, else the
// level map opens),
// CASCADE_SEED (every game's seed), CASCADE_VERBOSE (log everything), CASCADE_REPORT (the board and
// screen reports of app/web/board_report.h, for the browser test) and CASCADE_BENCH (instead of the game, the
// cascade benchmark of app/web/cascade_bench.h over that many frames, or its default when empty) and
// CASCADE_LANG (the language of the texts by code or name, kept as the player's choice).
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/web/board_report.h"
#include "app/web/cascade_bench.h"
#include "app/window_game.h"
#include "platform/log.h"
#include "platform/prefs/profile_store.h"
#include "platform/services/network_time.h"
#include "platform/services/notification_service.h"
#include "platform/resources/resources.h"
#include "platform/window/frame_loop.h"
#include "ui/localization_assistant.h"
#include "ui/system_language.h"

namespace {

// ?lang=de: the language, when the game has its phrases, becomes the player's choice.
void ChooseLanguage(cascade::PreferenceStore& store) {
    const char* code = std::getenv("CASCADE_LANG");
    if (!code || !*code) return;
    const std::optional<cascade::SystemLanguage> language = cascade::LanguageFromCode(code);
    const std::string name(language ? cascade::LanguageName(*language) : std::string_view());
    if (!language || !cascade::Resources::Locate("Languages/" + name)) {
        cascade::Log::Warning("?lang={}: the game has no phrases in that language", code);
        return;
    }
    store.SetString(cascade::LocalizationAssistant::kLanguageKey, name);
}

// A whole number from the environment; nullopt when unset or not a number.
template <typename T>
std::optional<T> NumberFromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return std::nullopt;
    const std::string_view digits(text);
    T value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        cascade::Log::Warning("{}={} is no number; ignored", name, digits);
        return std::nullopt;
    }
    return value;
}

}  // namespace

int main() {
    using namespace cascade;
    Log::SetConsoleLevel(std::getenv("CASCADE_VERBOSE") ? LogLevel::Debug : LogLevel::Warning);
    Resources::SetDataDirectory("/data");

    if (std::getenv("CASCADE_BENCH")) {
        CascadeBenchOptions bench;
        if (const std::optional<int> frames = NumberFromEnvironment<int>("CASCADE_BENCH"); frames && *frames >= 1)
            bench.frames = *frames;
        if (const std::optional<std::uint64_t> seed = NumberFromEnvironment<std::uint64_t>("CASCADE_SEED"))
            bench.seed = *seed;
        // In the first frame, so that its errors reach the page as the game's do; one frame is all it runs.
        RunFrameLoop([bench] {
            RunCascadeBench(bench);
            return false;
        });
        return 0;
    }

    WindowGameOptions options;
    // The browser's animation frames already follow the display.
    options.window.vsync = false;
    options.saveWhenHidden = true;
    if (const std::optional<int> level = NumberFromEnvironment<int>("CASCADE_LEVEL"); level && *level >= 1)
        options.level = *level;
    else
        options.resumeSavedSession = true;
    if (std::getenv("CASCADE_REPORT")) {
        options.onWaitingForMove = ReportBoard;
        options.onFrameShown = [last = std::string()](const FrameShown& frame) mutable {
            ReportScreen(frame, last);
        };
    }
    options.seed = NumberFromEnvironment<std::uint64_t>("CASCADE_SEED");
    // A page sends no UDP: its trusted time is its own host's clock (the Date of an uncached request
    // to the page's address). It has no notification service but the log.
    options.timeSource = std::make_shared<PageDateTimeSource>();
    options.notifications = MakeDesktopNotifications();

    // Made in the first frame, so an error opening the profile or the window reaches the page the way
    // any error of a frame does.
    std::shared_ptr<WindowGame> game;
    RunFrameLoop([options, game]() mutable {
        if (!game) {
            auto store = OpenProfileStore(std::string(kBrowserProfileDirectory));
            ChooseLanguage(*store);
            game = std::make_shared<WindowGame>(options, std::move(store));
        }
        return game->Frame();
    });
    return 0;
}
