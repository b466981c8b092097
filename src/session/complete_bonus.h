// CompleteBonus: what a level does with the moves left once its goals are reached.
#pragma once

#include "core/live_content.h"
#include "platform/routine/routine.h"

namespace cascade {

class CompleteBonus : public ILiveContent {
    CASCADE_PART(CompleteBonus)
public:
    // Nothing left to do.
    virtual bool IsComplete() = 0;
    // Spends the moves left (one run; the rule runs it again until the bonus is complete).
    virtual Routine Logic() = 0;
};

}  // namespace cascade
