#include "level/level_test_support.h"

namespace cascade {

CASCADE_REGISTER_PART(LevelTestWall, ILevelExtension, CASCADE_NO_FIELDS)

}  // namespace cascade
