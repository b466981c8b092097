#include "app/window_game.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "art/art_atlas.h"
#include "art/sound_catalog.h"
#include "core/debug_board.h"
#include "level/level_assistant.h"
#include "level/level_design.h"
#include "map/map_view.h"
#include "platform/audio/audio.h"
#include "platform/audio/mixer_audio.h"
#include "platform/debug/debug_panel.h"
#include "platform/log.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/gles_renderer.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "platform/window/frame_loop.h"
#include "profile/current_user.h"
#include "profile/life_system_task.h"
#include "profile/true_time.h"
#include "rules/control_assistant.h"
#include "rules/level_rule.h"
#include "rules/rule_services.h"
#include "session/game_world.h"
#include "session/project.h"
#include "session/session_assistant.h"
#include "session/session_info.h"
#include "ui/audio_assistant.h"
#include "ui/button_sound.h"
#include "ui/language_selector.h"
#include "ui/localization_assistant.h"
#include "ui/system_language.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/ui_assistant.h"
#include "view/game_view.h"
#include "view/goal_summary.h"
#include "view/interface_view.h"
#include "view/level_autoplay.h"
#include "view/level_shot.h"
#include "view/level_start.h"

namespace cascade {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How long an idle frame waits for input before the next one.
constexpr int kIdleWaitMilliseconds = 50;

double MillisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// What the window does after a frame: play on, quit, or put another world on screen.
struct NextRun {
    enum class Kind { Play, Quit, Level, Map };
    NextRun() = default;
    NextRun(Kind what, int number, std::string firstPage, std::optional<int> seed = std::nullopt)
        : kind(what), level(number), page(std::move(firstPage)), designSeed(seed) {}

    Kind kind = Kind::Play;
    // The level to play, or the one the map's page is about.
    int level = 0;
    // The map's page to show first ("LevelList", or a popup about `level`).
    std::string page;
    // The seed drawn for the level's design when the map's popup showed it (Project::randomSeed):
    // the level then asks for the goals the popup showed. None: the level draws its own.
    std::optional<int> designSeed;
};

bool IsMapPage(const std::string& page) {
    return page == "LevelList" || page == LevelAssistant::pageLevelSelected ||
           page == LevelAssistant::pageNotEnoughLives || page == LevelAssistant::pageMoreLevels;
}

// What every world on screen shares: the world with its services, its pages and popups over the
// picture, the keys of the window and the debug panel.
class ScreenRun : public FrameBackend {
public:
    ScreenRun(Window& window, render::GlesRenderer& renderer, DebugPanel* panel, const render::Atlas& atlas,
              MixerAudio* audio, std::shared_ptr<PreferenceStore> store, const WindowGameOptions& services,
              std::uint64_t seed)
        : window_(window),
          renderer_(renderer),
          panel_(panel),
          atlas_(atlas),
          audio_(audio),
          seed_(seed),
          onFrameShown_(services.onFrameShown) {
        GameWorld::Options options;
        options.WithName("Game").WithStore(std::move(store)).WithSeed(seed);
        options.fixedClock = false;
        options.timeSource = services.timeSource;
        options.notifications = services.notifications;
        options.analyticsFile = services.analyticsFile;
        world_ = std::make_unique<GameWorld>(options);
        if (audio_) Audio::SetOutput(audio_);
    }
    ~ScreenRun() override {
        // Through this run's own world: another one may be current while this run is let go.
        if (pageListener_) UIAssistant::onShowPageIn(world_->scene().state()).RemoveListener(pageListener_);
        world_->scene().SetBackend(nullptr);
    }

    NextRun Frame(float delta) {
        frameStart_ = SteadyClock::now();
        frameMs_ = delta * 1000.0f;
        if (panel_) panel_->AddFrameTime(frameMs_);
        world_->scene().Frame(delta);
        AfterFrame();
        if (onFrameShown_ && interface_)
            onFrameShown_(FrameShown{*interface_, ShownMap(), ShownSession(), window_.drawableSize(),
                                     ShownField(), next_.kind != NextRun::Kind::Play});
        return next_;
    }

    // Leaving this world for another one (not quitting the game).
    virtual void Leave() {}

    // The audio device opened after the first frame: its channels take the settings and the music
    // of the page on screen starts.
    void AttachAudio(MixerAudio* audio) {
        audio_ = audio;
        Audio::SetOutput(audio);
        AudioAssistant* assistant = AudioAssistant::main();
        if (!assistant) return;
        assistant->ChangeMusicVolume(AudioAssistant::musicVolume());
        assistant->ChangeSFXVolume(AudioAssistant::sfxVolume());
        const std::string track = assistant->currentTrack;
        assistant->currentTrack.clear();
        if (!track.empty()) assistant->PlayMusic(track);
    }

    void Draw(Scene&) override {
        BuildPicture(list_);
        if (interface_) interface_->Draw(Camera(), list_);
        // A picture the same as the one on screen is not drawn again: an idle map or field costs its
        // update and its draw list, not the GPU's (or a software renderer's) work of a whole frame.
        const bool panelShown = panel_ && panel_->visible();
        unchanged_ = !panelShown && !window_.exposed() && shown_ && render::SameDrawing(list_, onScreen_);
        if (unchanged_) {
            cpuMs_ = MillisecondsSince(frameStart_);
            return;
        }
        renderer_.Render(list_);
        // The game's own work this frame: update, draw list and its drawing, before the panel.
        cpuMs_ = MillisecondsSince(frameStart_);
        if (panelShown) panel_->Draw(DebugEntries(), DebugCommands());
        window_.Present();
        ++framesDrawn_;
        // The panel drew over the picture: the next frame draws it whole again.
        shown_ = !panelShown;
        std::swap(list_, onScreen_);
    }

    // The last frame drew nothing new (nothing moved).
    bool unchanged() const { return unchanged_; }
    std::int64_t framesDrawn() const { return framesDrawn_; }

protected:
    // Makes the pages, starting on `firstPage`, drawn over the picture and not inside it.
    void MakeInterface(std::string_view firstPage, const std::function<void(Node*)>& skip) {
        interface_ = std::make_unique<InterfaceView>(*world_, atlas_, firstPage);
        interface_->SetTextMeasure(renderer_);
        FollowDensity();
        skip(interface_->root());
        interface_->onAction = [this](const std::string& action, const std::string& argument) {
            OnAction(action, argument);
        };
        pageListener_ = UIAssistant::onShowPageIn(world_->scene().state())
                            .AddListener([this](const UIAssistant::Page& page) { OnPage(page); });
        world_->scene().SetBackend(this);
    }

    virtual render::CameraView Camera() const = 0;
    virtual void BuildPicture(render::DrawList& out) = 0;
    virtual void AfterFrame() {}
    virtual void OnPage(const UIAssistant::Page&) {}
    virtual void OnAction(const std::string& action, const std::string& argument) {
        if (action == "exit")
            next_.kind = NextRun::Kind::Quit;
        else
            Log::Warning("the button's action \"{}\" {} is not known here", action, argument);
    }
    virtual void OnKey(Key) {}
    virtual const MapView* ShownMap() const { return nullptr; }
    virtual const SessionInfo* ShownSession() const { return nullptr; }
    virtual const GameView* ShownField() const { return nullptr; }
    virtual std::vector<DebugEntry> OwnDebugEntries() const { return {}; }
    virtual std::vector<DebugCommand> OwnDebugCommands() { return {}; }

    // Keys every page shares, and the pointer handed to the pages before anything under them.
    // True when the pages took the pointer.
    bool PollShared() {
        window_.PollEvents();
        if (window_.resized()) FollowDensity();
        if (window_.quitRequested()) next_.kind = NextRun::Kind::Quit;
        for (Key key : window_.keys()) {
            // The back key: the open question, the topmost panel's back button, the previous page;
            // with nothing to go back to, the game ends.
            if (key == Key::Escape && interface_ && !interface_->Back()) next_.kind = NextRun::Kind::Quit;
            if (key == Key::L) NextLanguage();
            if (key == Key::F1 && panel_) panel_->Toggle();
            OnKey(key);
        }
        if (OverPanel()) return true;
        return interface_ && interface_->Route(window_.pointer(), Camera());
    }

    bool OverPanel() const { return panel_ && panel_->WantsPointer(); }

    // The controls' least hit size is in points: it follows the window's density; the pages keep
    // inside the screen's safe area.
    virtual void FollowDensity() {
        if (UiCanvas* canvas = interface_ ? interface_->canvas() : nullptr) {
            canvas->pixelsPerPoint = window_.pixelsPerPoint();
            canvas->safeArea = window_.safeArea();
        }
    }

    static std::string LivesTimer() {
        const CurrentUser* user = CurrentUser::main();
        return user ? user->lifeSystem->GetTimer() : "...";
    }
    // Every label shows the next language at once; the choice is kept for the next start.
    static void NextLanguage() {
        const SystemLanguage language = SelectLanguage(+1);
        Log::Info("language: {}", LanguageName(language));
    }

    Window& window_;
    render::GlesRenderer& renderer_;
    DebugPanel* panel_;
    const render::Atlas& atlas_;
    MixerAudio* audio_;
    std::uint64_t seed_;
    std::unique_ptr<GameWorld> world_;
    std::unique_ptr<InterfaceView> interface_;
    NextRun next_;

private:
    std::vector<DebugEntry> DebugEntries() const {
        std::vector<DebugEntry> entries{
            {"Frame", "frame", fmt::format("{:.1f} ms", frameMs_)},
            {"Frame", "game cpu", fmt::format("{:.2f} ms", cpuMs_)},
            {"Frame", "draw calls", std::to_string(renderer_.lastDrawCalls())},
        };
        if (const UIAssistant* ui = interface_ ? interface_->ui() : nullptr)
            if (const UIAssistant::Page* page = ui->GetCurrentPage())
                entries.push_back({"Interface", "page", page->name});
        for (DebugEntry& e : OwnDebugEntries()) entries.push_back(std::move(e));
        if (const LocalizationAssistant* localization = LocalizationAssistant::main())
            entries.push_back(
                {"Interface", "language", std::string(LanguageName(localization->current_language))});
        if (audio_) {
            const std::string music = audio_->currentMusic();
            entries.push_back({"Audio", "music", music.empty() ? "none" : music});
            entries.push_back({"Audio", "effects playing", std::to_string(audio_->effectsPlaying())});
            entries.push_back({"Audio", "sounds ready", std::to_string(audio_->readyClips())});
        } else {
            entries.push_back({"Audio", "device", "none: silent"});
        }
        const bool known = TrueTime::IsKnown();
        entries.push_back(
            {"System", "True Time",
             known ? DateTimes::Format(TrueTime::Now()) + (TrueTime::IsCounted() ? " (counted)" : "")
                   : "Is Unknown"});
        entries.push_back(
            {"System", "True Time Local", known ? DateTimes::Format(TrueTime::NowLocal()) : "Is Unknown"});
        entries.push_back(
            {"System", "Time Zone",
             fmt::format("{:+} min",
                         std::chrono::duration_cast<std::chrono::minutes>(TrueTime::Zone()).count())});
        if (CurrentUser* user = CurrentUser::main())
            entries.push_back({"Profile", "lives",
                               fmt::format("{} / {} (next {})", (*user)[ItemID::life],
                                           (*user)[ItemID::lifeslot], LivesTimer())});
        for (const DebugBoard::Entry& e : DebugBoard::Entries())
            entries.push_back({e.category, e.label, e.text});
        return entries;
    }

    std::vector<DebugCommand> DebugCommands() {
        std::vector<DebugCommand> commands = OwnDebugCommands();
        commands.push_back({"Next language (L)", [] { NextLanguage(); }});
        for (const DebugBoard::Command& c : DebugBoard::Commands()) commands.push_back({c.label, c.run});
        return commands;
    }

    std::function<void(const FrameShown&)> onFrameShown_;
    SteadyClock::time_point frameStart_ = SteadyClock::now();
    float frameMs_ = 0.0f;
    double cpuMs_ = 0.0;
    render::DrawList list_;
    // What is on screen, and whether it is all there (nothing drawn over it since).
    render::DrawList onScreen_;
    bool shown_ = false;
    bool unchanged_ = false;
    std::int64_t framesDrawn_ = 0;
    int pageListener_ = 0;
};

// One level in its own world: made anew for every start, next level or retry. Its pages are the
// field, the pause, the question and the result; a page of the map ends it.
class LevelRun final : public ScreenRun {
public:
    // `level` 0 with `resume`: the saved session or, without one, the map.
    LevelRun(Window& window, render::GlesRenderer& renderer, DebugPanel* panel, const render::Atlas& atlas,
             MixerAudio* audio, std::shared_ptr<PreferenceStore> store, const WindowGameOptions& services,
             int level, std::optional<int> designSeed, std::uint64_t seed, bool resume,
             std::function<void(const BoardWaiting&)> onWaiting)
        : ScreenRun(window, renderer, panel, atlas, audio, std::move(store), services, seed),
          level_(level),
          onWaiting_(std::move(onWaiting)) {
        view_ = std::make_unique<GameView>(*world_, atlas, window.drawableSize());
        view_->SetTextMeasure(renderer_);
        MakeInterface("Field", [this](Node* root) { view_->SkipInScene(root); });
        FollowDensity();
        WireControl();
        if (resume && Resume()) return;
        if (level_ <= 0) {
            next_ = NextRun{NextRun::Kind::Map, 0, "LevelList"};
            return;
        }
        LevelStart start = StartLevel(*world_, level_, designSeed);
        if (!start.session) throw std::runtime_error(start.error);
        session_ = start.session;
        Log::Info("level {} starts (seed {})", level_, seed_);
        if (!RuleServices::HasLife()) Log::Warning("no lives left: the next one comes in {}", LivesTimer());
    }

    int level() const { return level_; }

    // Leaving a level still in play (a retry, the next level, the map) is an escape: it costs a life
    // and counts in the level's statistic. Quitting the game is not: the session resumes next time.
    // A level won or lost is no longer in play, though its field may still be sliding out.
    void Leave() override {
        if (!session_) return;
        const LevelRule* rule = session_->rule.get();
        if (rule && rule->sessionRunning() && session_->isPlaying && !session_->ended) {
            leaving_ = true;
            world_->sessions().Quit();
        }
    }

    void PollInput(Scene&) override {
        const bool taken = PollShared();
        if (window_.resized()) view_->Resize(window_.drawableSize());
        const PointerState& pointer = window_.pointer();
        point_ = view_->ScreenToWorld(pointer.position);
        // The pages see the pointer first, then the top bar; the field gets what neither keeps.
        overInterface_ = taken || view_->RoutePointer(pointer);
        WatchResult();
    }

private:
    render::CameraView Camera() const override { return view_->Camera(); }
    void BuildPicture(render::DrawList& out) override { view_->BuildDrawList(out); }
    void FollowDensity() override {
        ScreenRun::FollowDensity();
        if (view_) view_->SetSafeArea(window_.safeArea());
    }
    void AfterFrame() override { ReportWaiting(); }
    const SessionInfo* ShownSession() const override { return session_.get(); }
    const GameView* ShownField() const override { return view_.get(); }

    void OnKey(Key key) override {
        if (key == Key::R) next_ = NextRun{NextRun::Kind::Level, level_, {}};
        if (key == Key::N) next_ = NextRun{NextRun::Kind::Level, level_ + 1, {}};
    }

    // The session's own steps (quit, retry, the next level) go through the map's pages: the map
    // takes over at the first of them, with the popup of the level a retry or the next level chose
    // (the routine would show it once the map page is in, which this world does not live to see).
    void OnPage(const UIAssistant::Page& page) override {
        if (leaving_ || !IsMapPage(page.name)) return;
        if (const int chosen = world_->sessions().levelToPlay(); chosen > 0) {
            next_ = NextRun{NextRun::Kind::Map, chosen, LevelAssistant::pageLevelSelected};
            return;
        }
        const LevelDesign* selected = LevelDesign::selected().get();
        next_ = NextRun{NextRun::Kind::Map, selected ? selected->number : level_, page.name};
    }

    // Starts the session the profile holds; false when it holds none that can be read (Load says why).
    bool Resume() {
        if (world_->levels().designs.empty()) world_->levels().loadLevelLowData();
        std::shared_ptr<SessionInfo> saved = SessionInfo::Load();
        if (!saved) return false;
        world_->sessions().StartSession(saved, 0);
        if (!saved->rule) {
            Log::Warning("the saved session of level {} has no rule; the level starts anew", saved->level());
            return false;
        }
        session_ = std::move(saved);
        level_ = session_->level();
        resumed_ = true;
        Log::Info("resumed the saved session of level {}: {} moves left, score {}", level_,
                  session_->GetMovesCount(), session_->GetScore());
        return true;
    }

    // Once each time the session comes to wait for a move.
    void ReportWaiting() {
        if (!session_) return;
        const bool waiting = WaitsForMove(*session_);
        if (waiting && !waiting_ && onWaiting_)
            onWaiting_(BoardWaiting{*session_, *view_, atlas_, window_.drawableSize(), resumed_});
        waiting_ = waiting;
    }

public:
    // The world outlives this run's own members and destructor: its control must not call into them.
    ~LevelRun() override {
        ControlAssistant& control = world_->control();
        control.isBegan = [] { return false; };
        control.isPress = [] { return false; };
        control.getPoint = [] { return Vector2{}; };
        control.IsOverUI = [] { return false; };
    }

private:
    void WireControl() {
        ControlAssistant& control = world_->control();
        control.isBegan = [this] { return window_.pointer().began; };
        control.isPress = [this] { return window_.pointer().pressed; };
        control.getPoint = [this] { return point_; };
        control.IsOverUI = [this] {
            const Vector2 at = window_.pointer().position;
            return OverPanel() || overInterface_ || view_->IsOverUI(at) ||
                   (interface_ && interface_->IsOverUI(at));
        };
    }

    std::vector<DebugEntry> OwnDebugEntries() const override {
        std::vector<DebugEntry> entries;
        if (!session_) return entries;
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

    std::vector<DebugCommand> OwnDebugCommands() override {
        if (!session_) return {};
        return {
            {"Complete the level", [this] { world_->sessions().CompleteTheLevel(); }},
            {"Fail the level", [this] { world_->sessions().FailTheLevel(); }},
            {"Restart",
             [this] {
                 next_ = NextRun{NextRun::Kind::Level, level_, {}};
             }},
            {"Next level",
             [this] {
                 next_ = NextRun{NextRun::Kind::Level, level_ + 1, {}};
             }},
            {"Add five moves", [this] { session_->SetMove(session_->GetMovesCount() + 5); }},
            {autoplay_.running() ? "Stop the automatic player" : "Let the automatic player play",
             [this] {
                 if (autoplay_.running())
                     autoplay_.Stop();
                 else if (!autoplay_.Start(*session_))
                     Log::Warning("this level's rule has no automatic player");
             }},
        };
    }

    // A session that has ended is not resumed: the next start plays a level anew.
    void WatchResult() {
        if (!session_ || saveRemoved_) return;
        const LevelRule* rule = session_->rule.get();
        const PlayingMode mode = rule ? rule->GetMode() : PlayingMode::NA;
        const bool result = mode == PlayingMode::YouWin || mode == PlayingMode::YouLose;
        if (result && (!rule || !rule->sessionRunning())) {
            saveRemoved_ = true;
            SessionInfo::RemoveSavedSession();
        }
    }

    int level_;
    std::function<void(const BoardWaiting&)> onWaiting_;
    bool resumed_ = false;
    bool waiting_ = false;
    bool leaving_ = false;
    LevelAutoplay autoplay_;
    std::unique_ptr<GameView> view_;
    std::shared_ptr<SessionInfo> session_;
    Vector2 point_;
    bool overInterface_ = false;
    bool saveRemoved_ = false;
};

// The level map with its pages: the lives and settings over it, the popup of a chosen level, the
// lives page and the end of the levels. "Play" on the popup hands the level to a LevelRun.
class MapRun final : public ScreenRun {
public:
    MapRun(Window& window, render::GlesRenderer& renderer, DebugPanel* panel, const render::Atlas& atlas,
           MixerAudio* audio, std::shared_ptr<PreferenceStore> store, const WindowGameOptions& services,
           std::uint64_t seed, std::string page, int level)
        : ScreenRun(window, renderer, panel, atlas, audio, std::move(store), services, seed),
          firstPage_(std::move(page)),
          firstLevel_(level) {
        // The level a page is about is selected before the map is built, so the map opens scrolled to it.
        if (!firstPage_.empty() && firstPage_ != "LevelList")
            firstPage_ = MapView::PageToOpen(firstPage_, firstLevel_);
        map_ = std::make_unique<MapView>(*world_, atlas, window.drawableSize());
        MakeInterface("LevelList", [this](Node* root) { map_->SkipInScene(root); });
        FollowDensity();
        map_->onLevelSelected = [this](int, const std::string& selectedPage) {
            if (UIAssistant* ui = interface_->ui()) ui->ShowPage(selectedPage);
        };
        Log::Info("the level map");
    }

    void PollInput(Scene&) override {
        const bool taken = PollShared();
        if (window_.resized()) map_->Resize(window_.drawableSize());
        const PointerState& pointer = window_.pointer();
        // A press that began on the map stays with it; one the pages took never reaches it.
        if (pointer.began) mapHolds_ = !taken;
        if (!mapHolds_) return;
        if (pointer.began)
            map_->PointerDown(pointer.position);
        else if (pointer.pressed)
            map_->PointerMove(pointer.position);
        if (pointer.released) {
            map_->PointerUp(pointer.position);
            mapHolds_ = false;
        }
    }

private:
    render::CameraView Camera() const override { return map_->Camera(); }
    void BuildPicture(render::DrawList& out) override { map_->BuildDrawList(out); }
    void FollowDensity() override {
        ScreenRun::FollowDensity();
        if (map_) map_->SetPixelsPerPoint(window_.pixelsPerPoint());
    }
    const MapView* ShownMap() const override { return map_.get(); }

    // The popup a level's page asked for opens once the pages have started (after the first frame).
    void AfterFrame() override {
        if (firstPage_.empty() || firstPage_ == "LevelList") return;
        const std::string page = std::move(firstPage_);
        firstPage_.clear();
        if (UIAssistant* ui = interface_->ui()) ui->ShowPage(page);
    }

    void OnAction(const std::string& action, const std::string& argument) override {
        if (action != "play") {
            ScreenRun::OnAction(action, argument);
            return;
        }
        const LevelDesign* selected = LevelDesign::selected().get();
        if (!selected || UIAssistant::IsAnimation()) return;
        if (!RuleServices::HasLife()) {
            if (UIAssistant* ui = interface_->ui()) ui->ShowPage(LevelAssistant::pageNotEnoughLives);
            return;
        }
        next_ = NextRun{NextRun::Kind::Level, selected->number, {}, Project::randomSeed()};
    }

    std::vector<DebugEntry> OwnDebugEntries() const override {
        std::vector<DebugEntry> entries;
        if (const LevelDesign* selected = LevelDesign::selected().get())
            entries.push_back({"Map", "selected level", std::to_string(selected->number)});
        return entries;
    }

    std::string firstPage_;
    int firstLevel_;
    std::unique_ptr<MapView> map_;
    bool mapHolds_ = false;
};

int LevelCount() {
    LevelAssistant list;
    list.loadLevelLowData();
    return static_cast<int>(list.designs.size());
}

}  // namespace

struct WindowGame::State {
    Window window;
    render::Atlas atlas;
    render::GlesRenderer renderer;
    DebugPanel panel;
    std::shared_ptr<PreferenceStore> store;
    std::optional<std::uint64_t> seed;
    std::function<void(const BoardWaiting&)> onWaitingForMove;
    WindowGameOptions services;
    SteadyClock::time_point started;
    RealClock clock;
    // Outlives every world, which plays through it.
    std::unique_ptr<MixerAudio> audio;
    bool wantsSound = true;
    std::unique_ptr<ScreenRun> run;
    // What comes on screen when no world is: the first one, then each run's successor.
    NextRun pending;
    bool resumePending = false;
    bool drawn = false;
    // Frames that drew a picture, in all and of the world on screen.
    std::int64_t framesDrawn = 0;
    std::int64_t runFramesDrawn = 0;
    // The shipped list's length, read once: the level after the last one starts over at 1.
    int levelCount = 0;

    State(const WindowGameOptions& options, std::shared_ptr<PreferenceStore> preferences)
        : window(options.window),
          atlas(art::BuildAtlas()),
          renderer(atlas.GetImage(), GameRendererOptions(atlas)),
          panel(window),
          store(std::move(preferences)),
          seed(options.seed),
          onWaitingForMove(options.onWaitingForMove),
          services(options),
          started(options.started) {
        if (options.saveWhenHidden) window.OnHidden([this] { SaveWhenHidden(); });
        wantsSound = options.sound;
        if (options.showDebugPanel) panel.Toggle();
        // A level asked for plays at once; otherwise a saved session resumes, or the map opens.
        if (options.level)
            pending = NextRun{NextRun::Kind::Level, *options.level, {}};
        else if (options.resumeSavedSession)
            resumePending = true;
        else
            pending = NextRun{NextRun::Kind::Map, 0, "LevelList"};
    }

    std::unique_ptr<ScreenRun> MakeRun() {
        const std::uint64_t gameSeed = seed.value_or(GameWorld::ClockSeed());
        if (resumePending) {
            resumePending = false;
            return std::make_unique<LevelRun>(window, renderer, &panel, atlas, audio.get(), store, services,
                                              0, std::nullopt, gameSeed, true, onWaitingForMove);
        }
        if (pending.kind == NextRun::Kind::Level) {
            if (levelCount == 0) levelCount = LevelCount();
            const bool wraps = pending.level > levelCount;
            return std::make_unique<LevelRun>(
                window, renderer, &panel, atlas, audio.get(), store, services, wraps ? 1 : pending.level,
                wraps ? std::nullopt : pending.designSeed, gameSeed, false, onWaitingForMove);
        }
        return std::make_unique<MapRun>(window, renderer, &panel, atlas, audio.get(), store, services,
                                        gameSeed, pending.page, pending.level);
    }

    static std::unique_ptr<MixerAudio> OpenAudio() {
        MixerAudio::Options audioOptions;
        audioOptions.clips = art::EffectClipNames();
        for (const std::string& music : art::MusicClipNames()) audioOptions.clips.push_back(music);
        audioOptions.job = [](const std::string& name) { return art::StartSound(name); };
        return MixerAudio::Open(std::move(audioOptions));
    }
    ~State() { window.OnHidden(nullptr); }

    void SaveWhenHidden() {
        // Called from inside the event system, where nothing may be thrown.
        try {
            Log::Debug("the window was hidden: saving");
            store->Flush();
        } catch (const std::exception& e) {
            Log::Error("saving when hidden: {}", e.what());
        }
    }
};

WindowGame::WindowGame(const WindowGameOptions& options, std::shared_ptr<PreferenceStore> store)
    : state_(std::make_unique<State>(options, std::move(store))) {}

WindowGame::~WindowGame() = default;

std::int64_t WindowGame::framesDrawn() const {
    return state_->framesDrawn;
}

bool WindowGame::Frame() {
    State& s = *state_;
    if (!s.run) s.run = s.MakeRun();
    // Nothing moved in the last frame: wait for the player (the loop would otherwise draw nothing at
    // 250 frames a second without vsync). A while at most, so that timers, the lives' countdown and
    // animations that start by themselves come on screen within a moment.
    else if (s.run->unchanged())
        s.window.WaitForInput(kIdleWaitMilliseconds);
    if (s.audio) s.audio->Pump();
    const NextRun next = s.run->Frame(s.clock.NextFrameDelta());
    s.framesDrawn += s.run->framesDrawn() - s.runFramesDrawn;
    s.runFramesDrawn = s.run->framesDrawn();
    if (!s.drawn) {
        s.drawn = true;
        Log::Info("first frame drawn {:.0f} ms after start", MillisecondsSince(s.started));
        ReportFirstPicture();
        // SDL's probe of the audio drivers takes a good tenth of a second: after the first picture.
        if (s.wantsSound && (s.audio = State::OpenAudio())) s.run->AttachAudio(s.audio.get());
    }
    if (next.kind == NextRun::Kind::Play) return true;
    if (next.kind != NextRun::Kind::Quit) s.run->Leave();
    // The page's cover after the game speaks the player's language (read while the world lives).
    if (next.kind == NextRun::Kind::Quit) {
        const LocalizationAssistant* localization = LocalizationAssistant::main();
        const auto code = localization ? LanguageCode(localization->current_language) : std::nullopt;
        SetPageGoodbye(LocalizationAssistant::Get("page/saved"),
                       LocalizationAssistant::Get("page/play-again"), code ? std::string(*code) : "en");
    }
    s.store->Flush();
    s.run.reset();
    s.runFramesDrawn = 0;
    if (next.kind == NextRun::Kind::Quit) return false;
    s.pending = next;
    return true;
}

}  // namespace cascade
