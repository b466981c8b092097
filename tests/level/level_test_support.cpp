/*
 * Registers the test extension's part class and builds the level tests' world from inline content;
 * the two rule prototypes share one class, so tests tell them apart by prototype, not by type.
 */
#include "level/level_test_support.h"

namespace cascade {

CASCADE_REGISTER_PART(LevelTestWall, ILevelExtension, CASCADE_NO_FIELDS)

LevelContentTest::LevelContentTest()
    : WorldFixture(testing::TestWorld(R"~(<content>
  <prototype name="SwapRule"><part class="MatchThreeSwapRule"/></prototype>
  <prototype name="ClickRule"><part class="MatchThreeSwapRule"/></prototype>
  <prototype name="MovesBonus"><part class="BombsBonus"/></prototype>
  <prototype name="CollectGoal"><part class="ILevelGoal"/></prototype>
  <prototype name="Walls"><part class="LevelTestWall"/></prototype>
</content>)~",
                                      0, "test.xml")) {}

}  // namespace cascade
