/*
 * Counts down as pieces matching the target are about to be destroyed or, with
 * toDestroyAllTargets, waits until no such piece is left. SetInfo reads the number and subscribes
 * to the destruction event; a matching piece is passed to Collect, whose callback lowers `count`.
 * Completion, the shown value and the saved state then read `count`, while the other mode asks the
 * live pieces and saves nothing.
 */
#include "session/goals/collection_goal.h"

#include "content/slot_piece.h"
#include "field/slot.h"
#include "level/level_design.h"
#include "level/level_goal_info.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

// `count` and `_counter` belong to a running session, so they are not among the authored fields.
CASCADE_REGISTER_PART(CollectionGoal, ILevelGoal, [](auto& f) {
    f.Add("counter", &CollectionGoal::counter)
        .Add("collectionEffect", &CollectionGoal::collectionEffect)
        .Add("target", &CollectionGoal::target)
        .Add("toDestroyAllTargets", &CollectionGoal::toDestroyAllTargets);
})

bool CollectionGoal::IsTarget(const ISlotContent* piece) const {
    const ISlotContent* prototype = target.get();
    return piece && prototype && piece->EqualContent(prototype);
}

std::vector<ISlotContent*> CollectionGoal::LiveTargets(bool includeDestroying) const {
    const ISlotContent* prototype = target.get();
    // Without a target the list is empty, which IsComplete takes as finished when all targets are
    // to be destroyed.
    if (!prototype) return {};
    return ILiveContent::GetAll<ISlotContent>(
        [includeDestroying](const ISlotContent* piece) { return includeDestroying || !piece->destroying(); },
        prototype);
}

void CollectionGoal::SetInfo(const LevelGoalInfo& record, SessionInfo*) {
    // Setting the goal up again must not leave a second subscription, or one piece would be
    // counted twice.
    StopListening();
    if (!toDestroyAllTargets) count = RequiredInt(record, count_parameter);
    Listen(Project::onSlotContentPrepareToDestroy(), [this](ISlotContent* piece) { OnPrepareToDestroy(piece); });
}

void CollectionGoal::OnPrepareToDestroy(ISlotContent* piece) {
    if (!IsTarget(piece)) return;
    // `count` falls only in Collect's callback, so pieces still on their way are subtracted here.
    // With a count of 3 and 2 in flight one more is accepted; with 3 in flight the next is
    // ignored, which keeps `count` from going below zero.
    if (!toDestroyAllTargets && count - InFlight(0) < 1) return;
    Collect(collectionEffect.get(), piece->node(), piece->node()->position(), _counter.get(), ItemColor::Uncolored,
            false, 0, [this] { --count; });
}

bool CollectionGoal::IsComplete() {
    if (toDestroyAllTargets) return LiveTargets(false).empty();
    return count < 1;
}

bool CollectionGoal::IsFailed() { return false; }

std::vector<TargetCounter*> CollectionGoal::GetCurrentCounters(SessionInfo*) {
    TargetCounter* c = MakeCounter(counter.get());
    // Kept because OnPrepareToDestroy passes it to Collect; it is null when no counter was made.
    _counter = c;
    if (!c) return {};
    return {c};
}

std::vector<TargetCounter*> CollectionGoal::GetPreviewCounters(ILevelGoal* goal, const LevelDesign& design,
                                                               const LevelGoalInfo& record, PreviewType type) {
    int wanted = OptionalInt(record, count_parameter);
    if (toDestroyAllTargets) {
        // Every target piece the design places.
        wanted = 0;
        // The design knows pieces by name only, so the target's node name is compared: 4 matching
        // slot contents and 1 big object give 5. An unset target has an empty name and leaves the
        // number at 0.
        const ISlotContent* prototype = target.get();
        const std::string name = prototype ? prototype->node()->name() : std::string();
        if (!name.empty()) {
            for (const SlotSettings& slot : design.slots)
                for (const SlotContent& content : slot.content)
                    if (content.name == name) ++wanted;
            for (const BigObjectSettings& big : design.BigObjects())
                if (big.content.name == name) ++wanted;
        }
    }
    TargetCounter* c = MakePreviewCounter(counter.get(), goal, type, std::to_string(wanted));
    if (!c) return {};
    return {c};
}

void CollectionGoal::ShowValue(TargetCounter* shown) {
    if (!shown) return;
    const int remaining = toDestroyAllTargets ? static_cast<int>(LiveTargets(false).size()) : count;
    if (remaining <= 0) shown->Complete();
    else shown->ShowValue(std::to_string(remaining));
}

// Adds 10 for each target piece and then the destroy reward of the current content, target or not.
// Two targets in a slot whose current content rewards 3 give 23.
int CollectionGoal::GetAssess(const Slot* slot) {
    if (!slot) return 0;
    int value = 0;
    for (ISlotContent* piece : slot->Content())
        if (IsTarget(piece)) value += 10;
    ISlotContent* current = slot->GetCurrentContent();
    if (const IDestroyable* destroyable = current ? current->destroyable() : nullptr) value += destroyable->destroyReward();
    return value;
}

// Returns a shift relative to the present deepIndex, with 0 for staying. One target in an active
// slot, even one being destroyed, is enough to stay; otherwise the highest target decides. With
// that one at y 7 and a deepIndex of 9 the result is 5 - 9 = -4.
int CollectionGoal::ChangeDeepIndex() {
    const std::vector<ISlotContent*> pieces = LiveTargets(true);
    const Slot* highest = nullptr;
    for (ISlotContent* piece : pieces) {
        const Slot* s = piece->slot.get();
        if (!s) continue;
        if (s->isActiveSlot) return 0;
        if (!highest || s->y() > highest->y()) highest = s;
    }
    if (!highest) return 0;
    const SessionInfo* session = SessionInfo::current();
    const int deepIndex = session ? session->deepIndex : 0;
    // Brings that row to two rows above the lower edge of the window.
    return (highest->y() - 2) - deepIndex;
}

void CollectionGoal::Serialize(pugi::xml_node element) const {
    if (!toDestroyAllTargets) element.append_attribute(count_parameter).set_value(count);
}

void CollectionGoal::Deserialize(pugi::xml_node element, LevelGoalInfo& record) const {
    // Serialize wrote no count in this mode, so requiring the attribute would fail.
    if (toDestroyAllTargets) return;
    record.Parameter(count_parameter).SetInt(LevelXml::RequiredInt(element, count_parameter));
}

}  // namespace cascade
