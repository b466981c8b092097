/*
 * Moves chips one cell around closed river loops and swallows chips standing on water, each in its
 * own reaction. RiverReaction gets the loops from MovingRivers, calls GetReady on each river to
 * lift its chip and boat, then Swim every frame with a growing t until a last call at 1 lands
 * them. That order matters, because a destination cell has to be emptied before a chip is set into
 * it. WaterReaction plays the drop, shrinks the chips and detaches them without hitting them.
 */
#include "blockers/river.h"

#include <algorithm>

#include "blockers/blocker_support.h"
#include "content/content_presentation.h"
#include "content/effect.h"
#include "core/utils.h"
#include "field/slot.h"
#include "level/slot_content.h"

namespace cascade {

CASCADE_REGISTER_PART(River, ISlotModifier, [](auto& f) {
    f.Add("direction", &River::moveDirection).Add("flow", &River::flow).Add("boat", &River::boat);
})
CASCADE_REGISTER_PART(Water, ISlotModifier, [](auto& f) { f.Add("waveEffect", &Water::waveEffect); })

// River ---------------------------------------------------------------------------------------------

void River::TurnFlow() {
    // Each step of the side's value turns the picture by 45 degrees, so value 2 gives 90.
    if (Node* picture = flow.get()) picture->SetLocalRotation(45.0f * static_cast<float>(moveDirection));
}

void River::OnSetupByContentInfo(Slot* s, const SlotContent& info) {
    if (const LevelParameter* p = info.FindParameterByName(moveDirectionKey)) {
        const int side = p->Int();
        // Only 0 to 7 are accepted; 8 or -1 falls back to Bottom.
        moveDirection = side >= 0 && side < 8 ? static_cast<Side>(side) : Side::Bottom;
    }
    OnSetup(s);
}

void River::OnSetup(Slot*) {
    targetFound_ = false;
    TurnFlow();
}

River* River::GetTarget() {
    const Slot* own = slot.get();
    if (!own || own->block) return nullptr;
    if (!targetFound_) {
        // The flow follows the cells, not the links: a wall between two river cells does not stop it.
        targetFound_ = true;
        target_ = nullptr;
        if (const Slot* next = Slot::HasSlot(own->position + moveDirection)) target_ = next->GetModifier<River>();
    }
    River* next = target_.get();
    // Blocks are checked on every call, while the river found above stays cached until OnSetup
    // clears targetFound_.
    if (!next || !next->slot || next->slot->block) return nullptr;
    return next;
}

bool River::GetReady() {
    chip_ = nullptr;
    zboat_ = nullptr;
    swimming_ = false;
    Slot* own = slot.get();
    if (!GetTarget() || !own || !own->chip()) return false;
    chip_ = own->chip();
    own->SetChip(nullptr);
    // The boat is moved out of its member before the swim, since the river behind writes its own
    // boat there on landing and would otherwise replace this one.
    zboat_ = boat;
    boat = nullptr;
    return true;
}

void River::Swim(float t) {
    River* next = target_.get();
    Slot* from = slot.get();
    Slot* to = next ? next->slot.get() : nullptr;
    IChip* chip = chip_.get();
    if (!to || !from) return;
    // The first call gives the chip to the target slot, whatever t is; later calls only move the
    // nodes. The slot therefore owns a chip that is still drawn on its way.
    if (!swimming_) {
        swimming_ = true;
        if (chip && !chip->slot) to->SetChip(chip);
    }
    const Vector3 a = from->node()->position();
    const Vector3 b = to->node()->position();
    if (t < 1.0f) {
        const Vector3 at = Vector3::Lerp(a, b, t);
        if (chip) chip->node()->SetPosition(at);
        if (Node* z = zboat_.get()) z->SetPosition(at);
        return;
    }
    if (chip) chip->node()->SetLocalPosition(Vector3::zero());
    if (Node* z = zboat_.get()) {
        z->SetParent(next->node(), false);
        z->SetLocalPosition(Vector3::zero());
        next->boat = z;
    }
    chip_ = nullptr;
    zboat_ = nullptr;
}

void River::Serialize(pugi::xml_node element) const {
    element.append_attribute(moveDirectionKey) = static_cast<int>(moveDirection);
}

void River::Deserialize(pugi::xml_node element, SlotContent& info) {
    if (pugi::xml_attribute a = element.attribute(moveDirectionKey)) info.Parameter(moveDirectionKey).SetInt(a.as_int());
}

// The reactions ---------------------------------------------------------------------------------------

std::vector<River*> RiverReaction::MovingRivers() {
    std::vector<River*> rivers;
    for (River* r : ILiveContent::GetAll<River>()) {
        const Slot* s = r->slot.get();
        if (r->isActiveContent() && s && s->GetCurrentContent() && s->GetCurrentContent()->asChip()) rivers.push_back(r);
    }
    std::vector<River*> moving;
    // Each pass follows the flow from one river and takes those it visits off the list, so none
    // starts a second path. If A flows to B, B to C and C back to B, starting at A gives the path
    // A, B, C and moves B and C. Starting at B moves the same two, and A's later path meets a
    // river already taken and adds nothing.
    while (!rivers.empty()) {
        std::vector<River*> path{rivers.front()};
        rivers.erase(rivers.begin());
        for (River* current = path.front();;) {
            River* next = current->GetTarget();
            if (!next) break;
            if (const auto it = std::find(rivers.begin(), rivers.end(), next); it != rivers.end()) {
                rivers.erase(it);
                path.push_back(next);
                current = next;
                continue;
            }
            // Only the circle itself moves: a tail leading onto it would push a second chip into
            // the cell where the circle's last chip arrives.
            if (const auto on = std::find(path.begin(), path.end(), next); on != path.end())
                moving.insert(moving.end(), on, path.end());
            break;
        }
    }
    return moving;
}

Routine RiverReaction::React() {
    std::vector<Handle<River>> moving;
    for (River* r : MovingRivers()) moving.emplace_back(r);
    if (moving.empty()) co_return;
    if (River* first = moving.front().get()) {
        if (ContentSound* s = first->sound.get()) s->Play("Splash");
    }
    // Every chip leaves its cell before any arrives, so the loop turns as one.
    for (const Handle<River>& h : moving)
        if (River* r = h.get()) r->GetReady();
    for (float t = 0.0f; t < 1.0f;) {
        for (const Handle<River>& h : moving)
            if (River* r = h.get()) r->Swim(t);
        co_yield NextFrame{};
        // One cell takes 0.3 seconds: a frame of 0.03 adds 0.1 to t.
        t += Blockers::DeltaTime() / 0.3f;
    }
    // The loop ends once t reaches 1 without a swim at that value, so this call does the landing
    // and hands the boats over.
    for (const Handle<River>& h : moving)
        if (River* r = h.get()) r->Swim(1.0f);
    co_yield ReactionResult::Gravity;
}

Routine WaterReaction::React() {
    std::vector<Handle<Water>> waters;
    std::vector<Handle<IChip>> chips;
    for (Water* w : ILiveContent::GetAll<Water>()) {
        const Slot* s = w->slot.get();
        if (!w->isActiveContent() || !s || !s->GetCurrentContent() || !s->GetCurrentContent()->asChip()) continue;
        waters.emplace_back(w);
        chips.emplace_back(s->chip());
    }
    if (waters.empty()) co_return;
    Handle<IEffect> wave;
    for (const Handle<Water>& h : waters) {
        Water* w = h.get();
        if (!w) continue;
        w->Drop();
        if (IEffect* effect = IEffect::Emit(w->waveEffect.get(), w->node()->position())) {
            effect->Play();
            // Only the first wave emitted is waited for below, until its handle empties.
            if (!wave) wave = effect;
        }
    }
    for (float scale = 1.0f; scale > 0.0f;) {
        for (const Handle<IChip>& h : chips)
            if (IChip* c = h.get()) c->node()->SetLocalScale(Vector3{scale, scale, scale});
        co_yield NextFrame{};
        scale -= Blockers::DeltaTime() / 0.6f;
    }
    // Swallowed, not destroyed: no points, no goal, no events.
    for (const Handle<IChip>& h : chips) {
        IChip* c = h.get();
        if (!c) continue;
        // The slot lets go first, while c->slot still names it; with the pointer cleared earlier,
        // the chip would stay in the cell.
        if (Slot* s = c->slot.get()) s->DetachContent(c);
        c->slot = nullptr;
        c->Hide();
    }
    while (wave) co_yield NextFrame{};
    co_yield ReactionResult::Gravity;
}

}  // namespace cascade
