// The end-of-move reactions of the blockers and modifiers, registered from one place so that those of
// equal priority always keep this order, whatever order the linker gives the files.
#include <memory>

#include "blockers/ice.h"
#include "blockers/ingredient.h"
#include "blockers/river.h"
#include "blockers/soda_goal_reaction.h"
#include "blockers/stone_chip.h"
#include "bombs/special_chips.h"
#include "core/content.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "session/goals/flood_goal.h"
#include "session/session_info.h"

namespace cascade {

namespace {

template <typename R>
bool Registered() {
    return Reaction::Register([] { return std::make_unique<R>(); });
}

const bool registered = Registered<IngredientReaction>() && Registered<WaterReaction>() &&
                        Registered<LavaChipReaction>() && Registered<RiverReaction>() &&
                        Registered<SodaGoalReaction>() && Registered<IceReaction>();

}  // namespace

bool SodaGoalReaction::IsSuitable() const {
    const SessionInfo* session = SessionInfo::current();
    if (!session) return false;
    for (ILevelGoal* goal : session->GetGoals())
        if (dynamic_cast<FloodGoal*>(goal)) return true;
    return false;
}

Routine SodaGoalReaction::React() {
    for (Slot* s : Slot::allActive())
        if (dynamic_cast<LifeBuoyChip*>(s->chip())) co_return;
    const auto* buoy = Content::GetPrefab<ISlotContent>(std::function<bool(const ISlotContent*)>(
        [](const ISlotContent* p) { return dynamic_cast<const LifeBuoyChip*>(p) != nullptr; }));
    if (!buoy) co_return;
    for (int i = 0; i < 2; ++i) {
        if (FieldAssistant* field = FieldAssistant::main()) field->Add(buoy, nullptr, ItemColor::Unknown);
        co_yield WaitSeconds{0.2};
    }
}

}  // namespace cascade
