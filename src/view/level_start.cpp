/*
 * Turns a level number into a running session, or into a text saying why there is none, and tells
 * when such a session is ready for a move.
 */
#include "view/level_start.h"

#include <fmt/format.h>

#include "level/level_assistant.h"
#include "level/level_design.h"
#include "rules/level_rule.h"
#include "session/game_world.h"
#include "session/project.h"
#include "session/session_assistant.h"
#include "session/session_info.h"

namespace cascade {

LevelStart StartLevel(GameWorld& world, int level, std::optional<int> designSeed) {
    LevelStart start;
    const std::string page = LevelAssistant::SelectDesign(level, true);
    if (page != LevelAssistant::pageLevelSelected || !LevelDesign::selected()) {
        start.error = fmt::format("level {} is not in the level list", level);
        return start;
    }
    // Set before the session is made and started, so the seed is in place when the level's colours
    // are drawn from it.
    if (designSeed) Project::randomSeed() = *designSeed;
    auto session = std::make_shared<SessionInfo>(*LevelDesign::selected());
    world.sessions().StartSession(session, 0);
    // The rule is looked for only once StartSession has run.
    if (!session->rule) {
        start.error = fmt::format("level {} has no rule", level);
        return start;
    }
    start.session = std::move(session);
    return start;
}

bool WaitsForMove(const SessionInfo& session) {
    const LevelRule* rule = session.rule.get();
    return session.isPlaying && rule && rule->GetMode() == PlayingMode::Wait;
}

}  // namespace cascade
