// LevelAutoplay: the automatic player making the moves of a level in play, started and stopped at
// will (the screenshot tool, the debug panel's "let the automatic player play").
#pragma once

#include <memory>

#include "platform/routine/routine_scheduler.h"
#include "rules/ai_player.h"

namespace cascade {

class SessionInfo;

class LevelAutoplay {
public:
    // Starts playing the session from its next move on; false when the session's rule has no
    // automatic player or no rule runs.
    bool Start(SessionInfo& session);
    void Stop() { worker_.Stop(); }
    bool running() const { return worker_.IsRunning(); }
    // Whether the session's rule has an automatic player.
    static bool Available(const SessionInfo& session);

private:
    std::unique_ptr<AIPlayer> player_;
    RoutineHandle worker_;
};

}  // namespace cascade
