/*
 * Lets ingredient chips be destroyed only on holder cells and limits when new ones may be
 * generated. IngredientReaction::React finds the chips on holders and hits them;
 * IngredientChip::Hit checks for the holder again before passing the hit on. Destroying stamps the
 * shared ingredientLastDestroyDate with the match date, which GenerationCondition reads and the
 * reaction resets.
 */
#include "blockers/ingredient.h"

#include "blockers/blocker_support.h"
#include "content/content_presentation.h"
#include "field/slot.h"
#include "platform/random.h"
#include "session/goals/ingredients_goal.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(IngredientChip, IChip, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(IngredientHolder, ISlotModifier, CASCADE_NO_FIELDS)

int IngredientChip::Hit(const HitContext& hitContext) {
    const Slot* s = slot.get();
    if (!s || !s->GetModifier<IngredientHolder>()) return 0;
    return ISlotContent::Hit(hitContext);
}

Routine IngredientChip::Destroying() {
    Blockers::Flags().ingredientLastDestroyDate = Blockers::MatchDate();
    PlaySound("Destroying");
    if (ContentAnimator* a = animator.get()) co_yield a->PlayAndWait("Destroying");
}

bool IngredientChip::IsCompatibleWithGoal(const ILevelGoal* goal) const {
    return dynamic_cast<const IngredientsGoal*>(goal) != nullptr;
}

bool IngredientChip::GenerationCondition() const {
    const SessionInfo* session = SessionInfo::current();
    if (!session) return false;
    bool open = false;
    for (ILevelGoal* goal : session->GetGoals())
        if (dynamic_cast<IngredientsGoal*>(goal) && !goal->IsComplete()) open = true;
    if (!open) return false;
    // With an active count of 2, the second live ingredient already stops generation.
    if (ILiveContent::Count<IngredientChip>() >= IngredientsGoal::activeCount()) return false;
    // A chip destroyed at match date 5 blocks generation while the date is still 5; at 6 this test
    // lets it through.
    if (Blockers::Flags().ingredientLastDestroyDate >= Blockers::MatchDate()) return false;
    return Random::engine().Value() > 0.4f;
}

bool IngredientHolder::IsCompatibleWithGoal(const ILevelGoal* goal) const {
    return dynamic_cast<const IngredientsGoal*>(goal) != nullptr;
}

Routine IngredientReaction::React() {
    Blockers::Flags().ingredientLastDestroyDate = 0;
    // Targets are gathered before the first hit, since a hit may destroy chips while the holders
    // are being walked. Handles let a chip that went away meanwhile be skipped.
    std::vector<Handle<IChip>> collected;
    for (IngredientHolder* holder : ILiveContent::GetAll<IngredientHolder>()) {
        Slot* s = holder->slot.get();
        if (!s || !dynamic_cast<IngredientChip*>(s->chip())) continue;
        collected.emplace_back(s->chip());
    }
    if (collected.empty()) co_return;
    const HitContext context(HitReason::Reaction);
    for (const Handle<IChip>& h : collected)
        if (IChip* chip = h.get()) chip->Hit(context);
    co_yield ReactionResult::GravityAndRepeate;
    co_yield WaitSeconds{1.0};
}

}  // namespace cascade
