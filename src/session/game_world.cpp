#include "session/game_world.h"

#include "core/content.h"
#include "field/field_assistant.h"
#include "level/level_assistant.h"
#include "session/project.h"

namespace cascade {

GameWorld::GameWorld(Scene& scene) : scene_(scene) {
    Content::StartRuntime();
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

}  // namespace cascade
