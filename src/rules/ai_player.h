// AIPlayer: plays a level by itself for testing level designs. Every time the rule waits for a move
// it picks one of the rule's possible moves and performs it as the player's swipe would.
#pragma once

#include <memory>
#include <vector>

#include "platform/routine/routine.h"

namespace cascade {

class SessionInfo;

class AIPlayer {
public:
    virtual ~AIPlayer() = default;
    virtual bool IsSuitableFor(const SessionInfo& session) const = 0;
    // Runs for the rest of the session on the rule.
    virtual Routine Work(SessionInfo& session) = 0;
    virtual std::unique_ptr<AIPlayer> NewInstance() const = 0;

    // One instance of every player class.
    static const std::vector<std::unique_ptr<AIPlayer>>& players();
    // A new player of the first class suitable for the session, or null.
    static std::unique_ptr<AIPlayer> Create(const SessionInfo& session);
};

struct Move;

class MatchThreeSwapAIPlayer : public AIPlayer {
public:
    // The move whose solution is worth most to the goals still open (a mix starts from 0, a plain
    // match from its own size); the first in list order among equals.
    static const Move* SelectBest(const std::vector<Move>& moves, const SessionInfo& session);

    bool IsSuitableFor(const SessionInfo& session) const override;
    Routine Work(SessionInfo& session) override;
    std::unique_ptr<AIPlayer> NewInstance() const override { return std::make_unique<MatchThreeSwapAIPlayer>(); }
};

}  // namespace cascade
