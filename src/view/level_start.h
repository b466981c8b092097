// Starting a chosen level of the list in a game world, as the level map's start button would, for the
// window and the screenshot tool (which open a level directly, without the map).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace cascade {

class GameWorld;
class SessionInfo;

struct LevelStart {
    std::shared_ptr<SessionInfo> session;  // null when the level could not start
    std::string error;                     // why not
};

// Selects level `level` (from 1) and starts its session; the field is built over the next frames.
// `designSeed` is the seed drawn when the level was chosen on the map (Project::randomSeed): with it
// the level asks for the colours its popup showed; without it a fresh one is drawn.
LevelStart StartLevel(GameWorld& world, int level, std::optional<int> designSeed = std::nullopt);

// The session is in play and waits for the player's move.
bool WaitsForMove(const SessionInfo& session);

}  // namespace cascade
