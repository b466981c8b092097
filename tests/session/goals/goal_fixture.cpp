/*
 * Supplies the world the goal tests run in: prototypes for test pieces, counters and goals,
 * helpers that write level text, and a fixture that turns such a text into a playing level. Start
 * builds session, rule and field, makes the goals from the design's records and then announces the
 * level start. After that, tests destroy pieces through the fixture, which runs frames until the
 * pieces are gone. Played effects are recorded in the world state, where tests can look them up.
 */
#include "goal_fixture.h"

#include <algorithm>

#include <fmt/format.h>

#include "physics/chip_physic.h"
#include "platform/scene/world_state.h"
#include "session/goals/flood_goal.h"
#include "session/goals/gummy_bear_goal.h"
#include "session/goals/ingredients_goal.h"

namespace cascade::testing {
namespace {

// Goal records and slot texts refer to these prototype names, so renaming one means changing the
// tests too. The two colour goals share a part and differ in `collectionEffect`, which makes the
// second wait for a flight. The Fly value of 10 frames is what the tests wait for with Frames(10).
constexpr const char* kGoalContent = R"x(<content>
  <prototype name="Slot"><part class="Slot"/></prototype>
  <prototype name="SimpleChip"><part class="SimpleChip"/></prototype>
  <prototype name="Box"><part class="GoalTestBox"/></prototype>
  <prototype name="Ingredient"><part class="GoalTestIngredient"/></prototype>
  <prototype name="Float"><part class="GoalTestFloat"/></prototype>
  <prototype name="Bear"><part class="GoalTestBear"/></prototype>
  <prototype name="Mud"><part class="GoalTestDirt"/></prototype>
  <prototype name="Fly"><part class="GoalTestEffect" frames="10"/></prototype>
  <prototype name="GoalRule"><part class="StubRule"/></prototype>
  <prototype name="Counter">
    <part class="TargetCounter" counter="#Text" nodeTarget="#Target"/>
    <node name="Text"/><node name="Target"/>
  </prototype>
  <prototype name="ColorCounter">
    <part class="TargetCounterColor" counter="#Text" nodeTarget="#Target"/>
    <node name="Text"/><node name="Target"/>
    <node name="Icon"><part class="TintState"/><part class="ItemColorTint"/></node>
  </prototype>
  <prototype name="ColorCollectionGoal"><part class="ColorCollectionGoal" counter="ColorCounter"/></prototype>
  <prototype name="FlyingColorGoal"><part class="ColorCollectionGoal" counter="ColorCounter" collectionEffect="Fly"/></prototype>
  <prototype name="BoxGoal"><part class="CollectionGoal" counter="Counter" target="Box"/></prototype>
  <prototype name="AllBoxesGoal"><part class="CollectionGoal" counter="Counter" target="Box" toDestroyAllTargets="1"/></prototype>
  <prototype name="FloodGoal">
    <part class="FloodGoal" counter="Counter" sodaChip="Float" sodaLevel="#Water"/>
    <node name="Water"/>
  </prototype>
  <prototype name="IngredientsGoal"><part class="IngredientsGoal" counter="Counter"/></prototype>
  <prototype name="TimerGoal">
    <part class="TimerGoal" counter="Counter"/>
    <part class="ContentSound" onlyDuringSession="1"><clips><item name="TickTock" clip="TestTick"/></clips></part>
  </prototype>
  <prototype name="GummyBearGoal"><part class="GummyBearGoal" counter="Counter" collectionEffect="Fly" dirtClass="GoalTestDirt"/></prototype>
  <prototype name="StarsGoal"><part class="StarsGoal" counter="Counter"/></prototype>
</content>)x";

}  // namespace

// The three checks are defined here because the casts need the complete goal types, while the
// header knows only ILevelGoal. A null goal gives false.
bool GoalTestIngredient::IsCompatibleWithGoal(const ILevelGoal* goal) const {
    return dynamic_cast<const IngredientsGoal*>(goal) != nullptr;
}
bool GoalTestFloat::IsCompatibleWithGoal(const ILevelGoal* goal) const {
    return dynamic_cast<const FloodGoal*>(goal) != nullptr;
}
bool GoalTestBear::IsCompatibleWithGoal(const ILevelGoal* goal) const {
    return dynamic_cast<const GummyBearGoal*>(goal) != nullptr;
}

namespace {
// The list is kept in the world state and not in a static variable, so it belongs to the game that
// played the effects.
struct PlayedEffects {
    std::vector<Handle<GoalTestEffect>> list;
};
}  // namespace

std::vector<Handle<GoalTestEffect>>& GoalTestEffect::played_list() { return WorldState::Of<PlayedEffects>().list; }

void GoalTestEffect::Play() {
    played = true;
    played_list().emplace_back(this);
}

// The short circuit keeps `elapsed_` at 0 until Play has been called. With 10 frames, updates 1 to
// 9 return early and the tenth lands.
void GoalTestEffect::Update() {
    if (!played || ++elapsed_ < frames) return;
    // Cleared before the actions run, so a further update cannot run them a second time.
    played = false;
    for (const auto& action : onReach) action();
    Kill();
}

LevelSpec GoalLevel() {
    LevelSpec spec;
    spec.type = "GoalRule";
    spec.mask = "3,1,0,2";
    return spec;
}

// A negative `chipColor` leaves out the plain chip, and a name in `more` adds a piece on top of it
// or alone. Ingredient and Float are chips and are written with 0 like the plain chip, other
// pieces with 2.
std::string SlotText(int x, int y, int chipColor, const std::vector<std::string>& more) {
    std::string pieces = chipColor >= 0 ? PieceText("SimpleChip", 0, chipColor) : "";
    for (const std::string& name : more) {
        const bool chip = name == "Ingredient" || name == "Float";
        pieces += PieceText(name, chip ? 0 : 2);
    }
    // The string argument selects the three-argument overload that wraps finished piece text, so
    // this is not a recursive call.
    return testing::SlotText(x, y, pieces);
}

std::string Block(int x0, int x1, int y0, int y1, int color) {
    std::string out;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) out += SlotText(x, y, color);
    return out;
}

GoalFixture::GoalFixture() : WorldFixture(TestWorld(kGoalContent, 0, "goal-test.xml")) {}

// The order matters: session and rule are made current before the field is built, and goals are
// made once the field exists, since they are attached to its scene folder. The level start is
// announced last, when every goal is initialized and can react to it. A failed ASSERT here leaves
// only this method, so the test itself continues and should check its goal pointer.
void GoalFixture::Start(const LevelSpec& spec) {
    const LevelDesign design = LevelDesign::LoadFromText(LevelText(spec), "goal test level");
    session = SessionInfo::Unbaked(design);
    session->chipPhysic = IChipPhysic::Find(session->design().chipPhysic);
    SessionInfo::SetCurrent(session);
    rule = Content::Emit<LevelRule>("GoalRule");
    session->rule = rule;
    LevelRule::SetCurrent(rule);

    ASSERT_TRUE(RunFramesToEnd(*field, field->CreateField())) << "the field was not built";

    MakeGoals();
    Project::onLevelStart().Invoke();
    session->isPlaying = true;
}

void GoalFixture::MakeGoals() {
    // Goals are initialized in a second pass, so each one finds the session's goal list complete
    // and all goals set up.
    session->goals.clear();
    for (LevelGoalInfo& record : session->design().goals) {
        ASSERT_TRUE(record.prototype) << "a goal record names no known prototype";
        ILevelGoal* goal = Content::Emit<ILevelGoal>(record.prototype.get());
        ASSERT_NE(goal, nullptr);
        if (Node* root = field->sceneFolder.get()) goal->node()->SetParent(root);
        goal->SetInfo(record, session.get());
        session->goals.emplace_back(goal);
    }
    for (const Handle<ILevelGoal>& goal : session->goals) goal->Initialize();
}

// Counters come out in goal order, then in the order each goal returns them, which is why tests
// can index them. Subscribing comes before the forced update, because that update is what fills in
// their first text.
std::vector<TargetCounter*> GoalFixture::Panel() {
    std::vector<TargetCounter*> out;
    for (const Handle<ILevelGoal>& g : session->goals) {
        ILevelGoal* goal = g.get();
        for (TargetCounter* counter : goal->GetCurrentCounters(session.get())) {
            goal->SubsribeToUpdate(counter);
            out.push_back(counter);
        }
        goal->ForceUpdateCounters();
    }
    return out;
}

void GoalFixture::Destroy(ISlotContent* piece) {
    ASSERT_NE(piece, nullptr);
    // The handle turns false when the piece is removed, which makes it the signal to wait for; the
    // raw pointer must not be used after that. The limit of 300 turns a piece that never goes away
    // into a failure instead of an endless loop.
    Handle<ISlotContent> h(piece);
    piece->StartDestroying();
    scene.RunUntil([&] { return !h; }, 300, clock);
    ASSERT_FALSE(h) << "the piece was not destroyed";
}

void GoalFixture::DestroyChips(const std::vector<int2>& cells) {
    // All handles are collected before any destruction starts, so every cell is read from the
    // untouched field and the chips go as one burst. The test with three chips for one remaining
    // place depends on this.
    std::vector<Handle<ISlotContent>> pieces;
    for (int2 cell : cells) {
        Slot* s = At(cell.x, cell.y);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->chip(), nullptr) << "no chip at " << cell.ToString();
        pieces.emplace_back(s->chip());
    }
    for (const auto& h : pieces) h->StartDestroying();
    scene.RunUntil([&] { return std::none_of(pieces.begin(), pieces.end(), [](const auto& h) { return bool(h); }); },
                   300, clock);
    for (const auto& h : pieces) ASSERT_FALSE(h) << "a piece was not destroyed";
}

// Returns fewer than `n` cells when the colour runs out. Chips already being destroyed are
// skipped, so the result can be passed to DestroyChips.
std::vector<int2> GoalFixture::CellsOf(ItemColor color, int n) const {
    std::vector<int2> out;
    for (Slot* s : Slot::all()) {
        if (static_cast<int>(out.size()) >= n) break;
        const auto* chip = dynamic_cast<const SimpleChip*>(s->chip());
        if (chip && !chip->destroying() && chip->color() == color) out.push_back(s->position);
    }
    return out;
}

}  // namespace cascade::testing

namespace cascade {
using namespace cascade::testing;
// The names registered here are those used as `class` in the prototypes above, so a new test piece
// needs both entries. Only the effect exposes a field, which lets the prototype set `frames`.
CASCADE_REGISTER_PART(GoalTestBox, ISlotModifier, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(GoalTestIngredient, IChip, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(GoalTestFloat, IChip, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(GoalTestBear, ISlotModifier, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(GoalTestDirt, ISlotModifier, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(GoalTestEffect, ILiveContent, [](auto& f) { f.Add("frames", &GoalTestEffect::frames); })
}  // namespace cascade
