/*
 * Breaks ice, and spreads it to one more chip when a run of the reaction finds that none broke.
 * The two halves meet in the shared flag iceCrushed: Ice::Destroying raises it, and
 * IceReaction::React reads and lowers it. The blocker listens for matches from Initialize until
 * OnKill.
 */
#include "blockers/ice.h"

#include "content/content_presentation.h"
#include "core/content.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "platform/random.h"

namespace cascade {

CASCADE_REGISTER_PART(Ice, IBlock, CASCADE_NO_FIELDS)

void Ice::Initialize() {
    ISlotContent::Initialize();
    listener_.Listen(this, true, nullptr);
}

void Ice::OnKill() {
    listener_.Stop();
    ISlotContent::OnKill();
}

Routine Ice::Destroying() {
    Blockers::Flags().iceCrushed = true;
    PlaySound("Destroying");
    if (ContentAnimator* a = animator.get()) co_yield a->PlayAndWait("Destroying");
}

Routine IceReaction::React() {
    BlockerFlags& flags = Blockers::Flags();
    // One broken ice cancels growth for this run only; lowering the flag lets the next run grow
    // ice again unless more breaks.
    if (flags.iceCrushed) {
        flags.iceCrushed = false;
        co_return;
    }
    std::vector<Slot*> iced;
    for (Slot* s : Slot::allActive())
        if (dynamic_cast<Ice*>(s->GetCurrentContent())) iced.push_back(s);
    if (iced.empty()) co_return;
    // Only cells with a chip and no block qualify, so ice is not stacked on another blocker.
    const std::vector<Slot*> candidates =
        Blockers::StraightNeighbours(iced, [](const Slot* s) { return !s->block && s->chip(); });
    if (candidates.empty()) co_return;
    const auto* ice = Content::GetPrefab<ISlotContent>(std::function<bool(const ISlotContent*)>(
        [](const ISlotContent* p) { return dynamic_cast<const Ice*>(p) != nullptr; }));
    FieldAssistant* field = FieldAssistant::main();
    if (!ice || !field) co_return;
    Slot* chosen = candidates[static_cast<std::size_t>(Random::engine().Range(0, static_cast<int>(candidates.size())))];
    field->Add(ice, chosen, ItemColor::Unknown);
    co_yield ReactionResult::Gravity;
}

}  // namespace cascade
