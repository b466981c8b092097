#include "session/game_world.h"

#include "core/content.h"
#include "core/device_clock.h"
#include "field/field_assistant.h"
#include "level/level_assistant.h"
#include "session/project.h"

namespace cascade {

GameWorld::GameWorld(Scene& scene, bool fixedClock) : scene_(scene) {
    Content::StartRuntime();
    if (fixedClock) {
        DeviceClock::now = [&scene] {
            const auto since = std::chrono::duration<double>(scene.time().unscaledTime);
            return DeviceClock::TimePoint() + std::chrono::duration_cast<std::chrono::system_clock::duration>(since);
        };
    }
    content_ = scene.CreateNode("Content")->AddPart<Content>();
    content_->LoadFromData();

    // The authored settings, when the data has them; the built-in defaults otherwise.
    if (Node* prototype = Content::GetPrefab("Project"); prototype && prototype->GetPart<Project>()) {
        project_ = scene.Instantiate(*prototype)->GetPart<Project>();
    } else {
        project_ = scene.CreateNode("Project")->AddPart<Project>();
    }
    LevelAssistant::drawRandomSeed = [] { Project::DrawRandomSeed(); };

    field_ = scene.CreateNode("FieldAssistant")->AddPart<FieldAssistant>();
    levels_ = scene.CreateNode("LevelAssistant")->AddPart<LevelAssistant>();
    levels_->loadLevelLowData();
}

GameWorld::~GameWorld() { DeviceClock::now = nullptr; }

}  // namespace cascade
