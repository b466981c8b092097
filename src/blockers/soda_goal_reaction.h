// SodaGoalReaction: on flood levels, two life buoys come back whenever none is left in play.
#pragma once

#include "rules/reaction.h"

namespace cascade {

class SodaGoalReaction : public Reaction {
public:
    int GetPriority() const override { return 0; }
    Routine React() override;
    ReactionType GetReactionType() const override { return ReactionType::Move; }
    // Only in a session with a flood goal.
    bool IsSuitable() const override;
};

}  // namespace cascade
