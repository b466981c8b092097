/*
 * Holds what a goal panel counter shows and where effects aim. Completion is one-way here: the
 * label is hidden and nothing in this code shows it again.
 */
#include "session/goals/target_counter.h"

#include "content/content_presentation.h"
#include "platform/scene/node.h"
#include "session/level_goal.h"

namespace cascade {

CASCADE_REGISTER_PART(TargetCounter, Part, [](auto& f) {
    f.Add("counter", &TargetCounter::counter).Add("nodeTarget", &TargetCounter::nodeTarget);
})
CASCADE_REGISTER_PART(TargetCounterColor, TargetCounter, CASCADE_NO_FIELDS)

void TargetCounter::OnCreate() {
    // An animator that is already set is kept.
    if (!animator) animator = GetPart<ContentAnimator>();
}

void TargetCounter::Complete() {
    complete = true;
    if (Node* label = counter.get()) label->SetActive(false);
    if (ContentAnimator* a = animator.get()) a->Play("Complete");
}

Node* TargetCounter::FlightTarget() const {
    if (Node* target = nodeTarget.get()) return target;
    return node();
}

void TargetCounterColor::SetColor(ItemColor value) {
    // The colour is stored even when there is no node to tint.
    color_ = value;
    if (node()) ItemColorTint::TintNode(*node(), value);
}

}  // namespace cascade
