/*
 * Moves a chip between two slots by checking the conditions on each Update. Setup turns the target
 * cell into a slot handle or removes the teleport; from then on Update decides, TeleportChip moves
 * the chip, and Release takes back the falling mark of a chip that was kept waiting. The mark and
 * waiting_ have to change together, or a chip would go on counting as falling.
 */
#include "blockers/teleport.h"

#include "platform/log.h"
#include "field/slot.h"
#include "level/slot_content.h"
#include "rules/level_rule.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(Teleport, ISlotModifier, [](auto& f) {
    f.Add("enter", &Teleport::enter).Add("exit", &Teleport::exit).Add("delay", &Teleport::delay);
})

void Teleport::OnSetupByContentInfo(Slot* s, const SlotContent& info) {
    const LevelParameter* p = info.FindParameterByName(targetKey);
    if (!p) {
        // Without a target the teleport would lead to the cell (0, 0) by accident.
        Log::Warning("teleport at {} has no \"{}\"; it is left out", s ? s->position.ToString() : std::string("?"), targetKey);
        if (s) s->DetachContent(this);
        slot = nullptr;
        Kill();
        return;
    }
    target_postion = p->Coordinate;
    OnSetup(s);
}

void Teleport::OnSetup(Slot* s) {
    // The teleport's own slot is refused as a target, just like a cell without a slot.
    Slot* to = Slot::HasSlot(target_postion);
    if (!to || to == s) {
        if (s) s->DetachContent(this);
        slot = nullptr;
        Kill();
        return;
    }
    target = to;
    if (Node* picture = exit.get()) picture->SetPosition(to->node()->position());
}

void Teleport::Release() {
    // The mark is cleared only for a chip at rest in the centre of its slot; one that is still
    // moving keeps it.
    if (IChip* c = waiting_.get(); c && c->node()->localPosition() == Vector3::zero()) c->falling = false;
    waiting_ = nullptr;
}

void Teleport::OnDisable() { Release(); }

void Teleport::Update() {
    const SessionInfo* session = SessionInfo::current();
    const LevelRule* rule = LevelRule::current();
    Slot* own = slot.get();
    Slot* to = target.get();
    IChip* chip = own ? own->chip() : nullptr;
    // The chip that arrived_ names is not ready, which is what stops a pair of teleports from
    // looping.
    const bool ready = session && session->isPlaying && rule && rule->GetMode() == PlayingMode::Gravity && chip && to &&
                       !to->chip() && !own->block && !to->block && !chip->destroying() && arrived_.get() != chip;
    if (!ready) {
        Release();
        return;
    }
    const Project* project = Project::main();
    const float offset = project ? project->slot_offset : 0.7f;
    const Vector3 d = chip->node()->position() - own->node()->position();
    // With an offset of 0.7 the limit is 0.49 / 6, about 0.082, so the chip must be within roughly
    // 0.29 of the slot's centre.
    const bool centred = d.x * d.x + d.y * d.y <= offset * offset / 6.0f;
    const double now = time().time;
    // The delay runs from this teleport's last send, not from the chip's arrival. lastTime starts
    // at -10, so with the default delay the first chip goes through without waiting.
    if (centred && now - lastTime >= static_cast<double>(delay)) {
        lastTime = now;
        // Forgotten before the move, so a later Release does not touch a chip that has left.
        if (waiting_.get() == chip) waiting_ = nullptr;
        TeleportChip(chip);
        chip->falling = false;
        return;
    }
    if (centred) {
        if (waiting_.get() != chip) Release();
        waiting_ = chip;
        chip->falling = true;
    }
}

bool TeleportChip(IChip*);

bool Teleport::TeleportChip(IChip* chip) {
    Slot* to = target.get();
    if (!chip || chip->destroying() || !to || to->chip()) return false;
    if (IBlock* b = to->block.get(); b && !b->CanItContainChip()) return false;
    to->SetChip(chip);
    chip->node()->SetLocalPosition(Vector3::zero());
    if (Teleport* next = to->GetModifier<Teleport>()) next->arrived_ = chip;
    return true;
}

void Teleport::Serialize(pugi::xml_node element) const {
    element.append_attribute(targetKey) = target_postion.ToString().c_str();
}

void Teleport::Deserialize(pugi::xml_node element, SlotContent& info) {
    if (pugi::xml_attribute a = element.attribute(targetKey)) {
        try {
            // Parse runs before Parameter is called, since the right side of an assignment is
            // evaluated first; a bad value therefore writes no target into the record.
            info.Parameter(targetKey).Coordinate = int2::Parse(a.value());
        } catch (const std::exception& e) {
            Log::Warning("teleport: the saved target \"{}\" is no cell ({}); the teleport is dropped", a.value(), e.what());
        }
    }
}

}  // namespace cascade
