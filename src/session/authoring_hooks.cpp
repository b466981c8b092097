/*
 * Carries out the level editor's two test requests, then deletes the request's preference key and
 * flushes, so it does not repeat. TestLevel starts a session directly, while RunAI only adds a
 * listener that acts at level start.
 */
#include "session/authoring_hooks.h"

#include "level/level_assistant.h"
#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "rules/ai_player.h"
#include "rules/level_rule.h"
#include "session/project.h"
#include "session/session_assistant.h"
#include "session/session_info.h"

namespace cascade::Authoring {

void TestLevel(int n) {
    LevelAssistant* levels = LevelAssistant::main();
    // An unknown level returns here, before the selection or the preferences are touched.
    if (!levels || !levels->GetDesign(n)) return;
    levels->loadOneLevel(n);
    LevelDesign::selected() = levels->GetDesign(n);
    if (SessionAssistant* sessions = SessionAssistant::main()) sessions->StartSession(*LevelDesign::selected());
    Preferences::store().DeleteKey("TestLevel");
    Preferences::store().Flush();
}

void RunAI() {
    // The player outlives this call; the level start hands it to the rule's routine.
    Project::onLevelStart().AddListener([] {
        SessionInfo* session = SessionInfo::current();
        if (!session || !session->rule) return;
        std::shared_ptr<AIPlayer> player = AIPlayer::Create(*session);
        if (!player) {
            Log::Warning("AI player is not implemented for this kind of levels");
            return;
        }
        // The player goes in as a parameter, not a capture: the coroutine frame keeps its own
        // shared_ptr, while captures would die with the lambda when the listener returns.
        auto work = [](std::shared_ptr<AIPlayer> p, SessionInfo* s) -> Routine { co_yield p->Work(*s); };
        session->rule->StartRoutine(work(player, session));
    });
    Preferences::store().DeleteKey("TestLevelAI");
    Preferences::store().Flush();
}

}  // namespace cascade::Authoring
