#include "app/window_game.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "art/art_atlas.h"
#include "core/debug_board.h"
#include "art/sound_catalog.h"
#include "level/level_assistant.h"
#include "platform/audio/audio.h"
#include "platform/audio/mixer_audio.h"
#include "platform/debug/debug_panel.h"
#include "platform/log.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/gles_renderer.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "profile/current_user.h"
#include "profile/life_system_task.h"
#include "profile/true_time.h"
#include "rules/rule_services.h"
#include "rules/control_assistant.h"
#include "rules/level_rule.h"
#include "session/game_world.h"
#include "session/session_assistant.h"
#include "session/session_info.h"
#include "ui/language_selector.h"
#include "ui/localization_assistant.h"
#include "ui/audio_assistant.h"
#include "ui/button_sound.h"
#include "view/field_hud.h"
#include "view/game_view.h"
#include "view/goal_summary.h"
#include "view/level_autoplay.h"
#include "view/level_shot.h"
#include "view/level_start.h"

namespace cascade {
namespace {

using SteadyClock = std::chrono::steady_clock;

double MillisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// One level in its own world: made anew for every start, next level or retry.
class LevelRun final : public FrameBackend {
public:
    LevelRun(Window& window, render::GlesRenderer& renderer, DebugPanel* panel, const render::Atlas& atlas,
             MixerAudio* audio, std::shared_ptr<PreferenceStore> store, const WindowGameOptions& services, int level,
             std::uint64_t seed, bool resume, std::function<void(const BoardWaiting&)> onWaiting)
        : window_(window),
          renderer_(renderer),
          panel_(panel),
          atlas_(atlas),
          audio_(audio),
          level_(level),
          seed_(seed),
          onWaiting_(std::move(onWaiting)) {
        GameWorld::Options options;
        options.WithName("Game").WithStore(std::move(store)).WithSeed(seed);
        options.fixedClock = false;
        options.timeSource = services.timeSource;
        options.notifications = services.notifications;
        options.analyticsFile = services.analyticsFile;
        world_ = std::make_unique<GameWorld>(options);
        if (audio_) Audio::SetOutput(audio_);
        view_ = std::make_unique<GameView>(*world_, atlas, window.drawableSize());
        view_->SetTextMeasure(renderer_);
        world_->scene().SetBackend(this);
        WireControl();
        if (resume && Resume()) return;
        LevelStart start = StartLevel(*world_, level);
        if (!start.session) throw std::runtime_error(start.error);
        session_ = start.session;
        Log::Info("level {} starts (seed {})", level_, seed_);
        // The level map, which would offer the lives page instead, comes later; the window still plays.
        if (!RuleServices::HasLife()) Log::Warning("no lives left: the next one comes in {}", LivesTimer());
    }
    ~LevelRun() override { world_->scene().SetBackend(nullptr); }

    enum class Next { Play, Quit, Retry, NextLevel };

    Next Frame(float delta) {
        frameStart_ = SteadyClock::now();
        frameMs_ = delta * 1000.0f;
        if (panel_) panel_->AddFrameTime(frameMs_);
        world_->scene().Frame(delta);
        // The window's frame is the field's page (tagged for the soundtrack): the level's music, from
        // the second frame, once the first game's audio device is open (see WindowGame::Frame).
        if (++framesRun_ == 2) world_->sessions().OnShowPage(true);
        ReportWaiting();
        return next_;
    }
    int level() const { return level_; }

    // Leaving a level still in play (a retry or the next level) is an escape: it costs a life and
    // counts in the level's statistic. Quitting the game is not: the session resumes next time.
    void LeaveIfPlaying() {
        const LevelRule* rule = session_->rule.get();
        if (rule && rule->sessionRunning() && session_->isPlaying) world_->sessions().Quit();
    }
    // The audio device opened after this level's first frame: its channels take the settings.
    void AttachAudio(MixerAudio* audio) {
        audio_ = audio;
        Audio::SetOutput(audio);
        if (AudioAssistant* assistant = AudioAssistant::main()) {
            assistant->ChangeMusicVolume(AudioAssistant::musicVolume());
            assistant->ChangeSFXVolume(AudioAssistant::sfxVolume());
        }
    }

    void PollInput(Scene&) override {
        window_.PollEvents();
        if (window_.quitRequested()) next_ = Next::Quit;
        for (Key key : window_.keys()) {
            if (key == Key::Escape) next_ = Next::Quit;
            if (key == Key::R) next_ = Next::Retry;
            if (key == Key::N) next_ = Next::NextLevel;
            if (key == Key::L) NextLanguage();
            if (key == Key::F1 && panel_) panel_->Toggle();
        }
        if (window_.resized()) view_->Resize(window_.drawableSize());
        const PointerState& pointer = window_.pointer();
        point_ = view_->ScreenToWorld(pointer.position);
        // The interface sees the pointer before the field and keeps what lands on it.
        overInterface_ = !OverPanel() && view_->RoutePointer(pointer);
        FieldHud* hud = view_->hud();
        if (hud) {
            // The overlay's buttons click through the interface (their ButtonSound plays the click).
            const FieldHud::Button button = hud->TakeClicked();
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
        const bool waiting = WaitsForMove(*session_);
        if (waiting && !waiting_ && onWaiting_)
            onWaiting_(BoardWaiting{*session_, *view_, atlas_, window_.drawableSize(), resumed_});
        waiting_ = waiting;
    }

    void WireControl() {
        ControlAssistant& control = world_->control();
        control.isBegan = [this] { return window_.pointer().began; };
        control.isPress = [this] { return window_.pointer().pressed; };
        control.getPoint = [this] { return point_; };
        control.IsOverUI = [this] {
            const FieldHud* hud = view_->hud();
            return OverPanel() || overInterface_ || view_->IsOverUI(window_.pointer().position) ||
                   (hud && hud->IsOverUI());
        };
    }

    bool OverPanel() const { return panel_ && panel_->WantsPointer(); }

    static std::string LivesTimer() {
        const CurrentUser* user = CurrentUser::main();
        return user ? user->lifeSystem->GetTimer() : "...";
    }
    // Every label shows the next language at once; the choice is kept for the next start.
    void NextLanguage() {
        const SystemLanguage language = SelectLanguage(+1);
        Log::Info("language: {}", LanguageName(language));
    }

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
        if (const LocalizationAssistant* localization = LocalizationAssistant::main())
            entries.push_back({"Session", "language", std::string(LanguageName(localization->current_language))});
        entries.push_back({"Session", "autoplay", autoplay_.running() ? "playing" : "off"});
        if (audio_) {
            const std::string music = audio_->currentMusic();
            entries.push_back({"Audio", "music", music.empty() ? "none" : music});
            entries.push_back({"Audio", "effects playing", std::to_string(audio_->effectsPlaying())});
            entries.push_back({"Audio", "sounds ready", std::to_string(audio_->readyClips())});
        } else {
            entries.push_back({"Audio", "device", "none: silent"});
        }
        for (const GoalSummary& goal : SummarizeGoals(*session_))
            entries.push_back({"Goals", goal.name, goal.done ? "done" : goal.text});
        const bool known = TrueTime::IsKnown();
        entries.push_back({"System", "True Time", known ? DateTimes::Format(TrueTime::Now()) : "Is Unknown"});
        entries.push_back({"System", "True Time Local", known ? DateTimes::Format(TrueTime::NowLocal()) : "Is Unknown"});
        entries.push_back({"System", "Time Zone", fmt::format("{:+} min", std::chrono::duration_cast<std::chrono::minutes>(TrueTime::Zone()).count())});
        if (CurrentUser* user = CurrentUser::main())
            entries.push_back({"Profile", "lives", fmt::format("{} / {} (next {})", (*user)[ItemID::life],
                                                               (*user)[ItemID::lifeslot], LivesTimer())});
        for (const DebugBoard::Entry& e : DebugBoard::Entries()) entries.push_back({e.category, e.label, e.text});
        return entries;
    }

    std::vector<DebugCommand> DebugCommands() {
        std::vector<DebugCommand> commands{
            {"Complete the level", [this] { world_->sessions().CompleteTheLevel(); }},
            {"Fail the level", [this] { world_->sessions().FailTheLevel(); }},
            {"Restart", [this] { next_ = Next::Retry; }},
            {"Next level", [this] { next_ = Next::NextLevel; }},
            {"Add five moves", [this] { session_->SetMove(session_->GetMovesCount() + 5); }},
            {"Next language (L)", [this] { NextLanguage(); }},
            {autoplay_.running() ? "Stop the automatic player" : "Let the automatic player play",
             [this] {
                 if (autoplay_.running()) autoplay_.Stop();
                 else if (!autoplay_.Start(*session_)) Log::Warning("this level's rule has no automatic player");
             }},
        };
        for (const DebugBoard::Command& c : DebugBoard::Commands()) commands.push_back({c.label, c.run});
        return commands;
    }

    // The overlay comes once the session has ended with a result.
    void WatchResult() {
        const LevelRule* rule = session_->rule.get();
        const PlayingMode mode = rule ? rule->GetMode() : PlayingMode::NA;
        if (mode == PlayingMode::YouWin) result_ = FieldHud::Overlay::Won;
        if (mode == PlayingMode::YouLose) result_ = FieldHud::Overlay::Lost;
        const bool ended = result_ != FieldHud::Overlay::None && (!rule || !rule->sessionRunning());
        FieldHud* hud = view_->hud();
        if (hud && ended) hud->ShowOverlay(result_);
        // A session that has ended is not resumed: the next start plays a level anew.
        if (ended && !saveRemoved_) {
            saveRemoved_ = true;
            SessionInfo::RemoveSavedSession();
        }
    }

    Window& window_;
    render::GlesRenderer& renderer_;
    DebugPanel* panel_;
    const render::Atlas& atlas_;
    MixerAudio* audio_;
    int level_;
    std::uint64_t seed_;
    std::function<void(const BoardWaiting&)> onWaiting_;
    bool resumed_ = false;
    bool waiting_ = false;
    LevelAutoplay autoplay_;
    SteadyClock::time_point frameStart_ = SteadyClock::now();
    float frameMs_ = 0.0f;
    double cpuMs_ = 0.0;
    std::unique_ptr<GameWorld> world_;
    std::unique_ptr<GameView> view_;
    std::shared_ptr<SessionInfo> session_;
    render::DrawList list_;
    Vector2 point_;
    bool overInterface_ = false;
    FieldHud::Overlay result_ = FieldHud::Overlay::None;
    bool saveRemoved_ = false;
    int framesRun_ = 0;
    Next next_ = Next::Play;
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
    int level;
    std::optional<std::uint64_t> seed;
    // Only the first level resumes a saved session; a retry or the next level starts anew.
    bool resume;
    std::function<void(const BoardWaiting&)> onWaitingForMove;
    WindowGameOptions services;
    SteadyClock::time_point started;
    RealClock clock;
    // Outlives every level's world, which plays through it.
    std::unique_ptr<MixerAudio> audio;
    bool wantsSound = true;
    std::unique_ptr<LevelRun> run;
    bool drawn = false;

    State(const WindowGameOptions& options, std::shared_ptr<PreferenceStore> preferences)
        : window(options.window),
          atlas(art::BuildAtlas()),
          renderer(atlas.GetImage(), GameRendererOptions(atlas)),
          panel(window),
          store(std::move(preferences)),
          level(options.level),
          seed(options.seed),
          resume(options.resumeSavedSession),
          onWaitingForMove(options.onWaitingForMove),
          services(options),
          started(options.started) {
        if (options.saveWhenHidden) window.OnHidden([this] { SaveWhenHidden(); });
        wantsSound = options.sound;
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

bool WindowGame::Frame() {
    State& s = *state_;
    if (!s.run) {
        s.run = std::make_unique<LevelRun>(s.window, s.renderer, &s.panel, s.atlas, s.audio.get(), s.store, s.services,
                                           s.level,
                                           s.seed.value_or(GameWorld::ClockSeed()), s.resume, s.onWaitingForMove);
        s.resume = false;
        s.level = s.run->level();
    }
    if (s.audio) s.audio->Pump();
    const LevelRun::Next next = s.run->Frame(s.clock.NextFrameDelta());
    if (!s.drawn) {
        s.drawn = true;
        Log::Info("first frame drawn {:.0f} ms after start", MillisecondsSince(s.started));
        // SDL's probe of the audio drivers takes a good tenth of a second: after the first picture.
        if (s.wantsSound && (s.audio = State::OpenAudio())) s.run->AttachAudio(s.audio.get());
    }
    if (next == LevelRun::Next::Play) return true;
    if (next != LevelRun::Next::Quit) s.run->LeaveIfPlaying();
    s.store->Flush();
    s.run.reset();
    if (next == LevelRun::Next::Quit) return false;
    if (next == LevelRun::Next::NextLevel) s.level = s.level >= LevelCount() ? 1 : s.level + 1;
    return true;
}

}  // namespace cascade
