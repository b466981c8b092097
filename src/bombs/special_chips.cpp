/*
 * Destruction and colouring of both chips: each plays its sound and clip and holds its routine
 * until the clip ends, so the piece outlasts its own animation. The buoy also adds 10 points when
 * a session exists.
 */
#include "bombs/special_chips.h"

#include "content/content_presentation.h"
#include "content/simple_chip.h"
#include "session/goals/flood_goal.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(LifeBuoyChip, ColoredChip, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(Pearl, IChip, CASCADE_NO_FIELDS)

Routine LifeBuoyChip::Destroying() {
    if (SessionInfo* session = SessionInfo::current()) session->AddScorePoint(10);
    PlaySound("Destroying");
    PlayAnimation("Destroying");
    co_yield WaitWhile{[this] { return AnimationPlaying("Destroying"); }};
}

void LifeBuoyChip::OnSetup(Slot*) { Repaint(this, RandomSessionColor()); }

bool LifeBuoyChip::IsCompatibleWithGoal(const ILevelGoal* goal) const {
    // The cast also accepts goals derived from FloodGoal, and gives false for a null goal.
    return dynamic_cast<const FloodGoal*>(goal) != nullptr;
}

Routine Pearl::Destroying() {
    // Restores the universal tint before the clip starts.
    OnUnpress();
    PlaySound("Destroying");
    if (ContentAnimator* a = animator.get()) co_yield a->PlayAndWait("Destroying");
}

void Pearl::OnUnpress() {
    ISlotContent::OnUnpress();
    ItemColorTint::TintNode(*node(), ItemColor::Universal);
}

}  // namespace cascade
