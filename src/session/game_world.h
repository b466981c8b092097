// GameWorld: the main scene's managers, made at start-up in this order — the content registry (read
// from the data folder), the global settings (the "Project" prototype), the field builder, the level
// list, the session manager and the input control. Headless tools and the window share it.
#pragma once

#include "platform/scene/scene.h"

namespace cascade {

class Content;
class Project;
class FieldAssistant;
class LevelAssistant;
class SessionAssistant;
class ControlAssistant;

class GameWorld {
public:
    // Reads the content files and the level list; throws with a clear message when they are broken.
    // With `fixedClock`, the device clock follows the scene's unscaled time, so time gates measured on
    // it (the field builder's frame budget among them) behave the same on every run.
    explicit GameWorld(Scene& scene, bool fixedClock = true);
    ~GameWorld();

    Scene& scene() { return scene_; }
    Content& content() { return *content_; }
    Project& project() { return *project_; }
    FieldAssistant& field() { return *field_; }
    LevelAssistant& levels() { return *levels_; }
    SessionAssistant& sessions() { return *sessions_; }
    ControlAssistant& control() { return *control_; }

    // The game's start: one frame later the level list is read, then a saved session resumes or the
    // level map is shown. Tools that pick their own level do not call it.
    void StartGame();

private:
    Scene& scene_;
    Content* content_ = nullptr;
    Project* project_ = nullptr;
    FieldAssistant* field_ = nullptr;
    LevelAssistant* levels_ = nullptr;
    SessionAssistant* sessions_ = nullptr;
    ControlAssistant* control_ = nullptr;
};

}  // namespace cascade
