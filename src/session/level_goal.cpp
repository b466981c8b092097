#include "session/level_goal.h"

namespace cascade {

CASCADE_REGISTER_PART(ILevelGoal, ILiveContent, CASCADE_NO_FIELDS)

}  // namespace cascade
