// GameWorld: one running game. It owns the scene, and with it every piece of the game's state
// (WorldState): making a world starts a game from nothing and destroying it ends all of it, so two
// worlds in a row in one process play exactly as two processes do.
//
// The main scene's managers are made at start-up in this order: the content registry (read from the
// data folder, or from a text for tests), the global settings (the "Project" prototype), the phrases
// of the player's language (the "Localization" prototype, when the content has it), the field
// builder, the level list, the session manager, the input control, the trusted clock, the profile
// manager (which reads the stored profile), the audio (when the content has its prototype) and the
// vibration channel. Headless tools, tests and the window share it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/prefs/preference_store.h"
#include "platform/scene/scene.h"

namespace cascade {

class Content;
class Project;
class FieldAssistant;
class LevelAssistant;
class SessionAssistant;
class ControlAssistant;
class ProfileAssistant;
class TrueTime;
class NetworkTimeSource;
class NotificationService;
class EventLineFile;

class GameWorld {
public:
    struct Options {
        std::string sceneName = "Game";
        // Every random draw of the game follows from it, unless `seedFromClock` (the window's games).
        std::uint64_t seed = 0;
        bool seedFromClock = false;
        // The device clock follows the scene's unscaled time, so time gates measured on it (the
        // field builder's frame budget among them) behave the same on every run.
        bool fixedClock = true;
        // Prototypes from this text instead of the data folder's content files (tests); the level
        // list is then not read either.
        std::optional<std::string> contentText;
        std::string contentName = "content.xml";
        // The player's settings and saves; an empty in-memory store when null.
        std::shared_ptr<PreferenceStore> store;
        // Network time for the trusted clock; none: the time stays unknown (lives do not refill). With
        // one that does not answer, the clock counts the game's running time (the steady clock when
        // not `fixedClock`).
        std::shared_ptr<NetworkTimeSource> timeSource;
        // Where local notifications go; none: they are logged as not planned.
        std::shared_ptr<NotificationService> notifications;
        // The analytics events' JSON-lines file; none: events go nowhere.
        std::shared_ptr<EventLineFile> analyticsFile;
        // The automatic player's games: lives are never taken.
        bool endlessLives = false;

        Options& WithName(std::string name) {
            sceneName = std::move(name);
            return *this;
        }
        Options& WithSeed(std::uint64_t value) {
            seed = value;
            return *this;
        }
        Options& WithStore(std::shared_ptr<PreferenceStore> value) {
            store = std::move(value);
            return *this;
        }
        Options& WithContent(std::string text, std::string name = "content.xml") {
            contentText = std::move(text);
            contentName = std::move(name);
            return *this;
        }
    };

    // Reads the content files and the level list; throws with a clear message when they are broken.
    GameWorld();
    explicit GameWorld(Options options);
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // A seed from the wall and steady clocks, for games that should differ from run to run.
    static std::uint64_t ClockSeed();

    Scene& scene() { return *scene_; }
    Content& content() { return *content_; }
    Project& project() { return *project_; }
    FieldAssistant& field() { return *field_; }
    LevelAssistant& levels() { return *levels_; }
    SessionAssistant& sessions() { return *sessions_; }
    ControlAssistant& control() { return *control_; }
    ProfileAssistant& profile() { return *profile_; }

    // The game's start: one frame later the level list is read, then a saved session resumes or the
    // level map is shown. Tools that pick their own level do not call it.
    void StartGame();

private:
    void SeedRandom(const Options& options);
    void WireHooks();
    // The manager from its prototype in the content when there is one, else with built-in values.
    template <typename T>
    T* CreateManager(const char* name);

    std::unique_ptr<Scene> scene_;
    Content* content_ = nullptr;
    Project* project_ = nullptr;
    FieldAssistant* field_ = nullptr;
    LevelAssistant* levels_ = nullptr;
    SessionAssistant* sessions_ = nullptr;
    ControlAssistant* control_ = nullptr;
    TrueTime* trueTime_ = nullptr;
    ProfileAssistant* profile_ = nullptr;
};

}  // namespace cascade
