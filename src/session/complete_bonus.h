// CompleteBonus: what a level does with the moves left once its goals are reached.
#pragma once

#include "core/live_content.h"

namespace cascade {

class CompleteBonus : public ILiveContent {
    CASCADE_PART(CompleteBonus)
};

}  // namespace cascade
