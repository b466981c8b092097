/*
 * Builds a complete game inside one scene. The constructor first sets up what the managers depend
 * on (preferences, random seeds, the device clock, the content), then creates the managers as
 * parts of scene nodes, and wires the hooks and starts the profile last. The plain pointers kept
 * in the world refer to parts inside the scene, which alone is owned here. StartGame is a separate
 * later step: it sets the hooks that lead to a page or a saved session, then starts the
 * level-loading routine.
 */
#include "session/game_world.h"

#include <chrono>

#include "ads/analytics.h"
#include "ads/json_lines_analytics.h"
#include "core/content.h"
#include "core/device_clock.h"
#include "core/urandom.h"
#include "field/field_assistant.h"
#include "level/level_assistant.h"
#include "platform/prefs/preferences.h"
#include "platform/random.h"
#include "platform/time/running_clock.h"
#include "profile/notifications.h"
#include "profile/profile_assistant.h"
#include "profile/true_time.h"
#include "rules/control_assistant.h"
#include "rules/rule_services.h"
#include "session/project.h"
#include "session/session_assistant.h"
#include "session/session_info.h"
#include "ui/ui_assistant.h"
#include "ui/localization_assistant.h"
#include "ui/audio_assistant.h"
#include "ui/vibration.h"

namespace cascade {

GameWorld::GameWorld() : GameWorld(Options{}) {}

GameWorld::GameWorld(Options options) : scene_(std::make_unique<Scene>(options.sceneName)) {
    Scene& scene = *scene_;
    Content::StartRuntime();
    // Installed before any manager exists, so what they read from the preferences comes from this
    // store.
    if (options.store) Preferences::Install(options.store);
    // Seeded before content and managers are made, so a draw during their creation already follows
    // the seed.
    SeedRandom(options);
    if (options.fixedClock) {
        // The clock function outlives this constructor, so it captures the scene pointer by value;
        // it is usable only while the scene lives. An unscaledTime of 1.5 reads as 1.5 seconds
        // after the epoch.
        Scene* clockScene = scene_.get();
        DeviceClock::now() = [clockScene] {
            const auto since = std::chrono::duration<double>(clockScene->time().unscaledTime);
            return DeviceClock::TimePoint() + std::chrono::duration_cast<std::chrono::system_clock::duration>(since);
        };
    }
    content_ = scene.CreateNode("Content")->AddPart<Content>();
    // Either branch must finish before the GetPrefab calls below, which look their prototypes up
    // in this content.
    if (options.contentText) {
        content_->LoadFile(*options.contentText, options.contentName);
        content_->Initialize();
    } else {
        content_->LoadFromData();
    }

    // The authored settings, when the data has them; the built-in defaults otherwise.
    if (Node* prototype = Content::GetPrefab("Project"); prototype && prototype->GetPart<Project>()) {
        project_ = scene.Instantiate(*prototype)->GetPart<Project>();
    } else {
        project_ = scene.CreateNode("Project")->AddPart<Project>();
    }
    // The phrases of the player's language, when the data ships languages (small test worlds do not:
    // every text then shows its key).
    if (Node* prototype = Content::GetPrefab("Localization"); prototype && prototype->GetPart<LocalizationAssistant>())
        scene.Instantiate(*prototype);
    field_ = scene.CreateNode("FieldAssistant")->AddPart<FieldAssistant>();
    levels_ = scene.CreateNode("LevelAssistant")->AddPart<LevelAssistant>();
    if (!options.contentText) levels_->loadLevelLowData();
    sessions_ = scene.CreateNode("SessionAssistant")->AddPart<SessionAssistant>();
    control_ = scene.CreateNode("ControlAssistant")->AddPart<ControlAssistant>();
    if (options.analyticsFile) PlumoAnalytics::AddIntegration(std::make_shared<JsonLinesAnalytics>(options.analyticsFile));
    // Set even when the option is null, so a world without a service does not keep one set
    // earlier.
    Notifications::SetService(options.notifications);
    TrueTime::SetSource(options.timeSource);
    if (!options.fixedClock) {
        // The window's frame time is capped and stops in a suspend: the trusted clock counts the
        // running clock instead.
        TrueTime::SetRunningClock([start = RunningClock::now()] {
            // `start` is taken when the lambda is made, so the count begins near 0 seconds for
            // this world.
            return std::chrono::duration<double>(RunningClock::now() - start).count();
        });
    }
    trueTime_ = CreateManager<TrueTime>("TrueTime");
    profile_ = CreateManager<ProfileAssistant>("ProfileAssistant");
    // An inventory authored in the prototype is kept; only an empty one is filled, and that has to
    // happen before StartUp.
    if (profile_->firstStartInventory.empty()) profile_->firstStartInventory = ProfileAssistant::BuiltInFirstStartInventory();
    // The music and effects, as the content authors them (tests' own content may have none: their
    // sounds then reach the output by name).
    if (Node* prototype = Content::GetPrefab("AudioAssistant"); prototype && prototype->GetPart<AudioAssistant>())
        scene.Instantiate(*prototype);
    scene.CreateNode("Vibration")->AddPart<Vibration>();
    WireHooks();
    profile_->StartUp(options.endlessLives);
}

// A prototype counts only if it carries a T; a node of the right name without that part falls
// through to a new node. The part returned belongs to the instance, so changing it leaves the
// prototype alone.
template <typename T>
T* GameWorld::CreateManager(const char* name) {
    if (Node* prototype = Content::GetPrefab(name); prototype && prototype->GetPart<T>())
        return scene_->Instantiate(*prototype)->template GetPart<T>();
    return scene_->CreateNode(name)->template AddPart<T>();
}

// The shift leaves the low 21 bits to the wall clock alone and mixes both clocks in the bits
// above.
std::uint64_t GameWorld::ClockSeed() {
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint64_t>(wall) ^ (static_cast<std::uint64_t>(steady) << 21);
}

void GameWorld::SeedRandom(const Options& options) {
    // With seedFromClock set, options.seed is ignored.
    const std::uint64_t seed = options.seedFromClock ? ClockSeed() : options.seed;
    Random::engine().Seed(seed);
    // The generator behind URandom's unseeded instances gets its own stream of the same seed.
    URandom::genericRandom().Seed(seed ^ 0x9E3779B97F4A7C15ull);
}

// These hooks serve worlds that never call StartGame too. The lambdas capture nothing, so they
// hold no pointer to this world.
void GameWorld::WireHooks() {
    LevelAssistant::Hooks& hooks = LevelAssistant::hooks();
    hooks.drawRandomSeed = [] { Project::DrawRandomSeed(); };
    UIAssistant::reportShowPage() = [](const UIAssistant::Page& page) {
        PlumoAnalytics::Event("Show Page", std::vector<std::string>{"Page Name:" + page.name});
    };
}

void GameWorld::StartGame() {
    LevelAssistant::Hooks& hooks = LevelAssistant::hooks();
    hooks.showPage = [](const std::string& page) { RuleServices::ShowPage(page); };
    // Returns false when there is no saved session or no session manager, which tells the caller
    // that nothing was resumed. The manager is looked up at the time of the call.
    hooks.resumeSavedSession = [] {
        std::shared_ptr<SessionInfo> session = SessionInfo::Load();
        SessionAssistant* sessions = SessionAssistant::main();
        if (!session || !sessions) return false;
        sessions->StartSession(session, 0);
        return true;
    };
    // Started after the hooks are assigned, so the routine finds them in place.
    levels_->StartRoutine(levels_->LoadLevels());
}

// The scene ends the game's state with it.
GameWorld::~GameWorld() = default;

}  // namespace cascade
