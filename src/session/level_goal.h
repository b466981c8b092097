// ILevelGoal: base of the level goals (collect colours, reach a score, ...).
#pragma once

#include "core/live_content.h"

namespace cascade {

class ILevelGoal : public ILiveContent {
    CASCADE_PART(ILevelGoal)
};

}  // namespace cascade
