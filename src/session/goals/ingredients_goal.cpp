/*
 * Counts down ingredients as they are destroyed and tells the automatic player which slots hold
 * them up. The two counts live in the world state and not in the instance, so SetInfo overwrites
 * them for every IngredientsGoal of that world. A destroyed ingredient lowers the target only when
 * its collection effect finishes.
 */
#include "session/goals/ingredients_goal.h"
#include "platform/scene/world_state.h"

#include <algorithm>

#include "content/slot_piece.h"
#include "field/slot.h"
#include "level/level_goal_info.h"
#include "session/project.h"

namespace cascade {

namespace {
struct IngredientCounts {
    int target = 0;
    int active = 0;
};
}  // namespace

int& IngredientsGoal::targetCount() { return WorldState::Of<IngredientCounts>().target; }
int& IngredientsGoal::activeCount() { return WorldState::Of<IngredientCounts>().active; }

CASCADE_REGISTER_PART(IngredientsGoal, ILevelGoal, [](auto& f) {
    f.Add("counter", &IngredientsGoal::counter).Add("collectionEffect", &IngredientsGoal::collectionEffect);
})

bool IngredientsGoal::IsIngredient(const ISlotContent* piece) const {
    // Both tests are needed: other content may also declare itself compatible, but only chips
    // count.
    if (!dynamic_cast<const IChip*>(piece)) return false;
    const auto* exclusive = dynamic_cast<const IGoalExclusive*>(piece);
    return exclusive && exclusive->IsCompatibleWithGoal(this);
}

void IngredientsGoal::SetInfo(const LevelGoalInfo& record, SessionInfo*) {
    // Clears old subscriptions, so setting the goal up again does not count an ingredient twice.
    StopListening();
    targetCount() = RequiredInt(record, targetCount_parameter);
    activeCount() = RequiredInt(record, activeCount_parameter);
    Listen(Project::onSlotContentDestroyed(), [this](ISlotContent* piece) { OnDestroyed(piece); });
}

void IngredientsGoal::OnDestroyed(ISlotContent* piece) {
    if (!IsIngredient(piece)) return;
    // The callback captures nothing, since the count it lowers is static. Until it runs,
    // IsComplete still sees the old number.
    Collect(collectionEffect.get(), piece->node(), piece->node()->position(), _counter.get(), ItemColor::Uncolored,
            false, 0, [] { --targetCount(); });
}

// Below 1 and not equal to 0, so a count that drops past zero is still complete.
bool IngredientsGoal::IsComplete() { return targetCount() < 1; }
bool IngredientsGoal::IsFailed() { return false; }

std::vector<TargetCounter*> IngredientsGoal::GetCurrentCounters(SessionInfo*) {
    TargetCounter* c = MakeCounter(counter.get());
    _counter = c;
    if (!c) return {};
    return {c};
}

std::vector<TargetCounter*> IngredientsGoal::GetPreviewCounters(ILevelGoal* goal, const LevelDesign&,
                                                                const LevelGoalInfo& record, PreviewType type) {
    // Takes the number from the record, because the shared count belongs to the level being
    // played.
    TargetCounter* c =
        MakePreviewCounter(counter.get(), goal, type, std::to_string(OptionalInt(record, targetCount_parameter)));
    if (!c) return {};
    return {c};
}

void IngredientsGoal::ShowValue(TargetCounter* shown) {
    if (!shown) return;
    if (IsComplete()) shown->Complete();
    else shown->ShowValue(std::to_string(targetCount()));
}

int IngredientsGoal::GetAssess(const Slot* slot) {
    if (!slot) return 0;
    // The search starts two rows above the slot and walks up the column; an ingredient two rows up
    // weighs 10, one row further 9, and so on down to 1.
    int value = 0;
    int distance = 2;
    // The walk ends at the first missing slot, so ingredients beyond a gap add nothing. Weights
    // are summed: ingredients at distances 2 and 5 give 10 + 7 = 17. From distance 11 on, each
    // still gives 1.
    for (const Slot* s = Slot::HasSlot(slot->x(), slot->y() + 2); s; s = s->nearSlot(Side::Top), ++distance)
        if (IsIngredient(s->chip())) value += std::max(1, 12 - distance);
    return value;
}

void IngredientsGoal::Serialize(pugi::xml_node element) const {
    // Writes the counts as they stand now, so during play this is what remains.
    element.append_attribute(targetCount_parameter).set_value(targetCount());
    element.append_attribute(activeCount_parameter).set_value(activeCount());
}

void IngredientsGoal::Deserialize(pugi::xml_node element, LevelGoalInfo& record) const {
    record.Parameter(targetCount_parameter).SetInt(LevelXml::RequiredInt(element, targetCount_parameter));
    record.Parameter(activeCount_parameter).SetInt(LevelXml::RequiredInt(element, activeCount_parameter));
}

}  // namespace cascade
