/*
 * Puts a level text on a live field for tests that need no full game start. Build parses the text,
 * makes the session and its rule current, and then runs the field's creation routine on a host
 * node to its end.
 */
#include "support/field_fixture.h"

#include "platform/scene/routine_host.h"

namespace cascade::testing {

// The content text below names these classes in its part records, so they are registered under the
// same names.
CASCADE_REGISTER_PART(TestIce, IBlock, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(TestDirt, ISlotModifier, CASCADE_NO_FIELDS)

const char* const kFieldContent = R"x(<content>
  <prototype name="Slot"><part class="Slot"/></prototype>
  <prototype name="SimpleChip"><part class="SimpleChip"/></prototype>
  <prototype name="Ice"><part class="TestIce"/></prototype>
  <prototype name="Dirt"><part class="TestDirt"/></prototype>
  <prototype name="Wall"><part class="Wall"/></prototype>
  <prototype name="AntiGravitation"><part class="AntiGravitation"/></prototype>
  <prototype name="SwapRule"><part class="MatchThreeSwapRule"/></prototype>
  <prototype name="ColorCollectionGoal"><part class="ColorCollectionGoal"/></prototype>
</content>)x";

FieldFixture::FieldFixture(const char* contentText, std::uint64_t seed, const char* contentName)
    : WorldFixture(TestWorld(contentText, seed, contentName)) {}

void FieldFixture::Build(const std::string& levelText) {
    const LevelDesign design = LevelDesign::LoadFromText(levelText, "test level");
    session = std::make_shared<SessionInfo>(design);
    SessionInfo::SetCurrent(session);
    // A plain pointer to the rule the session holds, so it is usable only while that rule lives.
    rule = session->rule.get();
    LevelRule::SetCurrent(rule);
    auto* builder = scene.CreateNode("Builder")->AddPart<RoutineHost>();
    ASSERT_TRUE(RunFramesToEnd(*builder, field->CreateField())) << "the field was not built";
}

}  // namespace cascade::testing
