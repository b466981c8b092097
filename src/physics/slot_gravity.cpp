// Passing a chip from its slot to the next one along the falling links.
#include <cmath>

#include "content/slot_piece.h"
#include "field/slot.h"
#include "physics/chip_physic.h"
#include "rules/level_rule.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

bool Slot::GravityReaction() {
    // Every test before the strategy's choice only reads, so the cheap and selective ones go first;
    // the choice itself (which may draw a random number) runs exactly when all of them pass.
    if (!gravity || block || falling.empty()) return false;
    IChip* c = chip();
    if (!c) return false;
    const LevelRule* rule = LevelRule::current();
    if (!rule || rule->GetMode() != PlayingMode::Gravity) return false;
    SessionInfo* session = SessionInfo::current();
    if (!session || !session->isPlaying) return false;
    if (ISlotContent::AnyGravityLocker()) return false;

    // A chip still far from this slot (carried across by a swap or a shuffle) is not passed on yet.
    const Project* project = Project::main();
    const float reach = project ? project->slot_offset : 0.7f;
    const Vector3 offset = c->node()->position() - node()->position();
    if (std::fabs(offset.x) > reach || std::fabs(offset.y) > reach) return false;

    IChipPhysic* physic = session->chipPhysic ? session->chipPhysic : IChipPhysic::defaultPhysic();
    Slot* target = physic ? physic->GetFallingSlot(this) : nullptr;
    if (!target) return false;
    c->toLand = true;
    target->SetChip(c);
    return true;
}

}  // namespace cascade
