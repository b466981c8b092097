// Passing a chip from its slot to the next one along the falling links.
#include <cmath>

#include "content/slot_piece.h"
#include "field/slot.h"
#include "physics/chip_physic.h"
#include "rules/level_rule.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

namespace {

IChipPhysic* PhysicOf(const SessionInfo& session) {
    return session.chipPhysic ? session.chipPhysic : IChipPhysic::defaultPhysic();
}

}  // namespace

bool Slot::MayPassChipOn() const {
    // Every test only reads, so the cheap and selective ones go first.
    if (!gravity || block || falling.empty()) return false;
    const IChip* c = chip();
    if (!c) return false;
    const LevelRule* rule = LevelRule::current();
    if (!rule || rule->GetMode() != PlayingMode::Gravity) return false;
    const SessionInfo* session = SessionInfo::current();
    if (!session || !session->isPlaying) return false;
    const IChipPhysic* physic = PhysicOf(*session);
    if (!physic || !physic->MayFall(this)) return false;
    if (ISlotContent::AnyGravityLocker()) return false;

    // A chip still far from this slot (carried across by a swap or a shuffle) is not passed on yet.
    const Project* project = Project::main();
    const float reach = project ? project->slot_offset : 0.7f;
    const Vector3 offset = c->node()->position() - node()->position();
    return std::fabs(offset.x) <= reach && std::fabs(offset.y) <= reach;
}

bool Slot::GravityReaction() {
    // The strategy's choice (which may draw a random number) runs exactly when every test passes.
    if (!MayPassChipOn()) return false;
    IChip* c = chip();
    Slot* target = PhysicOf(*SessionInfo::current())->GetFallingSlot(this);
    if (!target) return false;
    c->toLand = true;
    target->SetChip(c);
    return true;
}

}  // namespace cascade
