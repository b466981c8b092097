#include "session/game_world.h"

#include "core/content.h"
#include "core/device_clock.h"
#include "field/field_assistant.h"
#include "level/level_assistant.h"
#include "rules/control_assistant.h"
#include "rules/rule_services.h"
#include "session/session_assistant.h"
#include "session/session_info.h"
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
    sessions_ = scene.CreateNode("SessionAssistant")->AddPart<SessionAssistant>();
    control_ = scene.CreateNode("ControlAssistant")->AddPart<ControlAssistant>();
}

void GameWorld::StartGame() {
    LevelAssistant::showPage = [](const std::string& page) { RuleServices::ShowPage(page); };
    LevelAssistant::resumeSavedSession = [] {
        std::shared_ptr<SessionInfo> session = SessionInfo::Load();
        SessionAssistant* sessions = SessionAssistant::main();
        if (!session || !sessions) return false;
        sessions->StartSession(session, 0);
        return true;
    };
    levels_->StartRoutine(levels_->LoadLevels());
}

GameWorld::~GameWorld() { DeviceClock::now = nullptr; }

}  // namespace cascade
