#include "view/level_autoplay.h"

#include "rules/level_rule.h"
#include "session/session_info.h"

namespace cascade {

bool LevelAutoplay::Available(const SessionInfo& session) { return AIPlayer::Create(session) != nullptr; }

bool LevelAutoplay::Start(SessionInfo& session) {
    worker_.Stop();
    LevelRule* rule = session.rule.get();
    if (!rule) return false;
    // A new player each time: a player keeps what it learnt of the session it plays.
    player_ = AIPlayer::Create(session);
    if (!player_) return false;
    worker_ = rule->StartRoutine(player_->Work(session));
    return true;
}

}  // namespace cascade
