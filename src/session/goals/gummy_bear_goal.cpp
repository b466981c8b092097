/*
 * Tracks the pieces still to be freed by asking the live content each time, so no remaining count
 * is stored. A destroyed bear triggers a counter refresh, and CollectionEffect adds only the
 * flight. The preview has no live field to ask and counts prototypes in the design instead.
 */
#include "session/goals/gummy_bear_goal.h"

#include "content/slot_piece.h"
#include "core/content.h"
#include "field/slot.h"
#include "level/level_design.h"
#include "session/project.h"

namespace cascade {

CASCADE_REGISTER_PART(GummyBearGoal, ILevelGoal, [](auto& f) {
    f.Add("counter", &GummyBearGoal::counter)
        .Add("collectionEffect", &GummyBearGoal::collectionEffect)
        .Add("dirtClass", &GummyBearGoal::dirtClass);
})

bool GummyBearGoal::IsBear(const ISlotContent* piece) const {
    // The cast of a null piece gives null, so null is simply not a bear.
    const auto* exclusive = dynamic_cast<const IGoalExclusive*>(piece);
    return exclusive && exclusive->IsCompatibleWithGoal(this);
}

std::vector<ISlotContent*> GummyBearGoal::LiveBears() const {
    // A bear already being destroyed is left out, so the goal can be complete before the last one
    // is gone.
    return ILiveContent::GetAll<ISlotContent>(
        [this](const ISlotContent* piece) { return IsBear(piece) && !piece->destroying(); });
}

void GummyBearGoal::SetInfo(const LevelGoalInfo&, SessionInfo*) {
    StopListening();
    // Bears without an icon fly nothing; their counter still follows them.
    Listen(Project::onSlotContentDestroyed(), [this](ISlotContent* piece) {
        if (IsBear(piece)) Control();
    });
}

void GummyBearGoal::CollectionEffect(ISlotContent* bear, Node* icon) {
    if (!bear) return;
    // Without an icon the bear's own node is flown.
    Node* picture = icon ? icon : bear->node();
    // The landing callback is empty because the number shown comes from LiveBears, not from a
    // tally kept here.
    Collect(collectionEffect.get(), picture, picture->position(), _counter.get(), ItemColor::Uncolored, false, 0, [] {});
}

bool GummyBearGoal::IsComplete() { return LiveBears().empty(); }
bool GummyBearGoal::IsFailed() { return false; }

std::vector<TargetCounter*> GummyBearGoal::GetCurrentCounters(SessionInfo*) {
    TargetCounter* c = MakeCounter(counter.get());
    _counter = c;
    if (!c) return {};
    return {c};
}

std::vector<TargetCounter*> GummyBearGoal::GetPreviewCounters(ILevelGoal* goal, const LevelDesign& design,
                                                              const LevelGoalInfo&, PreviewType type) {
    // Bears can be big objects or ordinary slot content, so both lists are counted: one big bear
    // and two in slots show 3.
    int bears = 0;
    for (const BigObjectSettings& big : design.BigObjects())
        if (IsBear(Content::GetPrefab<ISlotContent>(big.content.name))) ++bears;
    for (const SlotSettings& slot : design.slots)
        for (const SlotContent& content : slot.content)
            if (IsBear(Content::GetPrefab<ISlotContent>(content.name))) ++bears;
    TargetCounter* c = MakePreviewCounter(counter.get(), goal, type, std::to_string(bears));
    if (!c) return {};
    return {c};
}

void GummyBearGoal::ShowValue(TargetCounter* shown) {
    if (!shown) return;
    const int bears = static_cast<int>(LiveBears().size());
    if (bears <= 0) shown->Complete();
    else shown->ShowValue(std::to_string(bears));
}

int GummyBearGoal::GetAssess(const Slot* slot) {
    if (!slot) return 0;
    // The class is looked up by name on each call; a name that matches no class makes every slot
    // worth 0.
    const PartClass* dirt = PartClass::Find(dirtClass);
    if (!dirt) return 0;
    // The first matching piece decides, so two layers of dirt still give 100, not 200.
    for (ISlotContent* piece : slot->Content())
        if (piece->Class().IsA(*dirt)) return 100;
    return 0;
}

}  // namespace cascade
