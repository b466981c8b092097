// PlayedLevel: a level played move after move by the automatic player's best-move choice, stopped
// on the frames of a running cascade (chips falling, generators refilling, matches resolving). A new
// game starts, on the next seed, whenever one ends. The cascade benchmark and the page's ?bench time
// the same frames with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "level/level_design.h"
#include "platform/time/time.h"

namespace cascade {

class GameWorld;
class MatchThreeSwapRule;
class Scene;
class SessionInfo;

class PlayedLevel {
public:
    // `design` is made anew in each new world, since it refers to that world's prototypes.
    // `onNewWorld` runs on every new world before its session starts (where a view must be made).
    explicit PlayedLevel(std::function<LevelDesign()> design, std::uint64_t firstSeed = 1,
                         std::function<void(GameWorld&)> onNewWorld = {});
    ~PlayedLevel();
    PlayedLevel(const PlayedLevel&) = delete;
    PlayedLevel& operator=(const PlayedLevel&) = delete;

    // Frames until a cascade is running: a swap was made and the rule resolves it.
    void RunUpToCascade();
    // One frame on the fixed clock.
    void Frame();
    bool InCascade() const;
    Scene& scene();

private:
    MatchThreeSwapRule* rule() const;
    bool Ended() const;
    bool Waiting() const;
    void MakeMove();
    void Restart();

    std::function<LevelDesign()> design_;
    std::function<void(GameWorld&)> onNewWorld_;
    FixedClock clock_;
    std::unique_ptr<GameWorld> world_;
    std::shared_ptr<SessionInfo> session_;
    std::uint64_t seed_;
    bool moved_ = false;
};

// The design of a shipped level (from 1), read from the level list of the current world.
LevelDesign ShippedDesign(int level);

}  // namespace cascade
