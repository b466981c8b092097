// `cascade play`: the game in a window. One level at a time, played with the mouse or a finger; at
// its end a small overlay offers the next level or a retry. Escape or closing the window quits and
// saves. Without a display it stops at once and names the headless commands.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/commands.h"
#include "app/window_size.h"
#include "art/art_atlas.h"
#include "level/level_assistant.h"
#include "platform/debug/debug_panel.h"
#include "platform/log.h"
#include "platform/prefs/profile_paths.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/render/gles_renderer.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "platform/window/window.h"
#include "rules/control_assistant.h"
#include "rules/level_rule.h"
#include "session/game_world.h"
#include "session/session_assistant.h"
#include "session/session_info.h"
#include "view/field_hud.h"
#include "view/goal_summary.h"
#include "view/level_autoplay.h"
#include "view/game_view.h"
#include "view/level_shot.h"
#include "view/level_start.h"

namespace cascade {
namespace {

struct PlayOptions {
    int level = 1;
    std::string size = "540x960";
    bool fullscreen = false;
    std::optional<std::uint64_t> seed;
};

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One level in its own world: made anew for every start, next level or retry.
class LevelRun final : public FrameBackend {
public:
    LevelRun(Window& window, render::GlesRenderer& renderer, DebugPanel* panel, const render::Atlas& atlas,
             std::shared_ptr<PreferenceStore> store, int level, std::uint64_t seed)
        : window_(window), renderer_(renderer), panel_(panel), level_(level), seed_(seed) {
        GameWorld::Options options;
        options.WithName("Game").WithStore(std::move(store)).WithSeed(seed);
        options.fixedClock = false;
        world_ = std::make_unique<GameWorld>(options);
        view_ = std::make_unique<GameView>(*world_, atlas, window.drawableSize());
        world_->scene().SetBackend(this);
        WireControl();
        LevelStart start = StartLevel(*world_, level);
        if (!start.session) throw std::runtime_error(start.error);
        session_ = start.session;
    }
    ~LevelRun() override { world_->scene().SetBackend(nullptr); }

    enum class Next { Play, Quit, Retry, NextLevel };

    Next Frame(float delta) {
        frameStart_ = Clock::now();
        frameMs_ = delta * 1000.0f;
        if (panel_) panel_->AddFrameTime(frameMs_);
        world_->scene().Frame(delta);
        return next_;
    }
    int level() const { return level_; }

    void PollInput(Scene&) override {
        window_.PollEvents();
        if (window_.quitRequested()) next_ = Next::Quit;
        for (Key key : window_.keys()) {
            if (key == Key::Escape) next_ = Next::Quit;
            if (key == Key::R) next_ = Next::Retry;
            if (key == Key::N) next_ = Next::NextLevel;
            if (key == Key::F1 && panel_) panel_->Toggle();
        }
        if (window_.resized()) view_->Resize(window_.drawableSize());
        const PointerState& pointer = window_.pointer();
        point_ = view_->ScreenToWorld(pointer.position);
        FieldHud* hud = view_->hud();
        if (hud && pointer.began && !OverPanel()) {
            const FieldHud::Button button = hud->ButtonAt(point_);
            if (button == FieldHud::Button::Next) next_ = Next::NextLevel;
            if (button == FieldHud::Button::Retry) next_ = Next::Retry;
        }
        WatchResult();
    }

    void Draw(Scene&) override {
        view_->BuildDrawList(list_);
        renderer_.Render(list_);
        // The game's own work this frame: update, draw list and its drawing, before the panel.
        cpuMs_ = MillisecondsSince(frameStart_);
        if (panel_ && panel_->visible()) panel_->Draw(DebugEntries(), DebugCommands());
        window_.Present();
    }

private:
    void WireControl() {
        ControlAssistant& control = world_->control();
        control.isBegan = [this] { return window_.pointer().began; };
        control.isPress = [this] { return window_.pointer().pressed; };
        control.getPoint = [this] { return point_; };
        control.IsOverUI = [this] {
            const FieldHud* hud = view_->hud();
            return OverPanel() || (hud && hud->IsOverUI(point_));
        };
    }

    bool OverPanel() const { return panel_ && panel_->WantsPointer(); }

    std::vector<DebugEntry> DebugEntries() const {
        std::vector<DebugEntry> entries{
            {"Frame", "frame", fmt::format("{:.1f} ms", frameMs_)},
            {"Frame", "game cpu", fmt::format("{:.2f} ms", cpuMs_)},
            {"Frame", "draw calls", std::to_string(renderer_.lastDrawCalls())},
        };
        const LevelRule* rule = session_->rule.get();
        entries.push_back({"Session", "level", std::to_string(level_)});
        entries.push_back({"Session", "seed", std::to_string(seed_)});
        entries.push_back({"Session", "mode", rule ? ToString(rule->GetMode()) : "none"});
        entries.push_back({"Session", "moves", std::to_string(session_->GetMovesCount())});
        entries.push_back({"Session", "score", std::to_string(session_->GetScore())});
        entries.push_back({"Session", "autoplay", autoplay_.running() ? "playing" : "off"});
        for (const GoalSummary& goal : SummarizeGoals(*session_))
            entries.push_back({"Goals", goal.name, goal.done ? "done" : goal.text});
        return entries;
    }

    std::vector<DebugCommand> DebugCommands() {
        return {
            {"Complete the level", [this] { world_->sessions().CompleteTheLevel(); }},
            {"Fail the level", [this] { world_->sessions().FailTheLevel(); }},
            {"Restart", [this] { next_ = Next::Retry; }},
            {"Next level", [this] { next_ = Next::NextLevel; }},
            {"Add five moves", [this] { session_->SetMove(session_->GetMovesCount() + 5); }},
            {autoplay_.running() ? "Stop the automatic player" : "Let the automatic player play",
             [this] {
                 if (autoplay_.running()) autoplay_.Stop();
                 else if (!autoplay_.Start(*session_)) Log::Warning("this level's rule has no automatic player");
             }},
        };
    }

    // The overlay comes once the session has ended with a result.
    void WatchResult() {
        const LevelRule* rule = session_->rule.get();
        const PlayingMode mode = rule ? rule->GetMode() : PlayingMode::NA;
        if (mode == PlayingMode::YouWin) result_ = FieldHud::Overlay::Won;
        if (mode == PlayingMode::YouLose) result_ = FieldHud::Overlay::Lost;
        FieldHud* hud = view_->hud();
        if (hud && result_ != FieldHud::Overlay::None && (!rule || !rule->sessionRunning())) hud->ShowOverlay(result_);
    }

    Window& window_;
    render::GlesRenderer& renderer_;
    DebugPanel* panel_;
    int level_;
    std::uint64_t seed_;
    LevelAutoplay autoplay_;
    Clock::time_point frameStart_ = Clock::now();
    float frameMs_ = 0.0f;
    double cpuMs_ = 0.0;
    std::unique_ptr<GameWorld> world_;
    std::unique_ptr<GameView> view_;
    std::shared_ptr<SessionInfo> session_;
    render::DrawList list_;
    Vector2 point_;
    FieldHud::Overlay result_ = FieldHud::Overlay::None;
    Next next_ = Next::Play;
};

int LevelCount() {
    LevelAssistant list;
    list.loadLevelLowData();
    return static_cast<int>(list.designs.size());
}

int RunPlay(const PlayOptions& options, const GlobalOptions& global) {
    const auto started = Clock::now();
    std::string reason;
    if (!HasDisplay(&reason)) {
        std::fprintf(stderr,
                     "cascade play: no display to open a window on (%s).\n"
                     "Headless, the game runs as `cascade autoplay --level N` (the automatic player) and\n"
                     "`cascade screenshot --level N --out FILE.png` (an offscreen picture).\n",
                     reason.c_str());
        return 3;
    }
    const std::optional<PixelSize> size = ParsePixelSize(options.size);
    if (!size) {
        std::fprintf(stderr, "cascade play: --size wants WxH, each side from 16 to 8192 (got '%s')\n", options.size.c_str());
        return 2;
    }
    try {
        WindowOptions windowOptions;
        windowOptions.width = size->width;
        windowOptions.height = size->height;
        windowOptions.fullscreen = options.fullscreen;
        Window window(windowOptions);
        const render::Atlas atlas = art::BuildAtlas();
        render::GlesRenderer renderer(atlas.GetImage(), GameRendererOptions(atlas));
        DebugPanel panel(window);
        auto store = std::make_shared<SqliteStore>(PreferenceFilePath(ResolveProfileDirectory(global.profileDirectory)));
        int level = options.level;
        RealClock clock;
        bool first = true;
        while (true) {
            LevelRun run(window, renderer, &panel, atlas, store, level, options.seed.value_or(GameWorld::ClockSeed()));
            LevelRun::Next next = LevelRun::Next::Play;
            while (next == LevelRun::Next::Play) {
                next = run.Frame(clock.NextFrameDelta());
                if (first) {
                    first = false;
                    Log::Info("first frame drawn {:.0f} ms after start",
                              MillisecondsSince(started));
                }
            }
            store->Flush();
            if (next == LevelRun::Next::Quit) break;
            if (next == LevelRun::Next::NextLevel) level = level >= LevelCount() ? 1 : level + 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cascade play: %s\n", e.what());
        return 1;
    }
}

}  // namespace

void RegisterPlayCommand(CLI::App& app, GlobalOptions& global) {
    auto options = std::make_shared<PlayOptions>();
    CLI::App* cmd = app.add_subcommand("play", "Play a level in a window (Escape quits, R retries, N skips, F1 debug panel)");
    cmd->add_option("--level", options->level, "Level number, from 1")->check(CLI::PositiveNumber);
    cmd->add_option("--size", options->size, "Window size in pixels, WxH (default 540x960)");
    cmd->add_flag("--fullscreen", options->fullscreen, "Fill the screen");
    cmd->add_option("--seed", options->seed, "Seed of every game (default: from the clock)");
    AddCommandAction(cmd, [options, &global] { return RunPlay(*options, global); });
}

int RunPlayDefault(const GlobalOptions& global) { return RunPlay(PlayOptions{}, global); }

}  // namespace cascade
