/*
 * Sends one strike to each target slot and hits the slot, or plants a bomb there, when the strike
 * lands. Destroying is the same path as Mixing, only without a partner. Mixing settles the colour,
 * lets the virtual GetTargets choose the slots, removes the two mixing slots and launches the
 * strikes without waiting for them. The work on arrival therefore runs from copied handles and a
 * copied context. The two subclasses differ in where the colour comes from and in how it is set up
 * and saved.
 */
#include "bombs/node_bomb.h"

#include <algorithm>

#include "bombs/strike_effect.h"
#include "content/content_presentation.h"
#include "content/effect.h"
#include "content/simple_chip.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "level/slot_content.h"

namespace cascade {

CASCADE_REGISTER_PART(NodeBomb, IChip, [](auto& f) {
    f.Add("mixingPriority", &NodeBomb::mixingPriority).Add("rocketEffect", &NodeBomb::rocketEffect);
})
CASCADE_REGISTER_PART(ColoredNodeBomb, NodeBomb, [](auto& f) { f.Add("color", &ColoredNodeBomb::_color); })
CASCADE_REGISTER_PART(NodeGrayBomb, NodeBomb, [](auto& f) { f.Add("color", &NodeGrayBomb::targetCol); })

namespace {

// Tints the node directly, without asking the piece for its colour, because a NodeGrayBomb reports
// Unknown while showing its target colour.
void RepaintParts(ISlotContent* piece, ItemColor color) { ItemColorTint::TintNode(*piece->node(), color); }

ItemColor ReadColor(const SlotContent& info, ItemColor fallback) {
    const LevelParameter* p = info.FindParameterByName("color");
    return p ? p->itemColor : fallback;
}

// The colour is saved as its enum number, so renumbering ItemColor would change the meaning of
// existing saves.
void WriteColor(pugi::xml_node element, ItemColor color) { element.append_attribute("color") = static_cast<int>(color); }

// Restores into info rather than into the piece; OnSetupByContentInfo applies it from there.
// Without the attribute info is not touched.
void ReadSavedColor(pugi::xml_node element, SlotContent& info) {
    if (pugi::xml_attribute a = element.attribute("color"))
        info.Parameter("color").itemColor = static_cast<ItemColor>(a.as_int());
}

}  // namespace

// NodeBomb -------------------------------------------------------------------------------------

Routine NodeBomb::Destroying() {
    co_yield Mixing(nullptr);
    co_yield WaitWhile{[this] {
        const ContentAnimator* a = animator.get();
        // A missing animator ends the wait at once.
        return a && a->IsPlaying();
    }};
}

std::vector<Slot*> NodeBomb::SlotsOfColor(ItemColor color) const {
    std::vector<Slot*> out;
    for (Slot* s : Slot::allActive())
        if (s->color() == color) out.push_back(s);
    return out;
}

std::vector<Slot*> NodeBomb::GetTargets(const IChip* secondChip) {
    if (secondChip && dynamic_cast<const NodeBomb*>(secondChip)) {
        std::vector<Slot*> out;
        for (Slot* s : Slot::allActive()) {
            ISlotContent* content = s->GetCurrentContent();
            if (content && content->destroyable()) out.push_back(s);
        }
        return out;
    }
    return SlotsOfColor(targetColor);
}

Routine NodeBomb::Mixing(IChip* secondChip) {
    PlaySound("Destroying");
    PlayAnimation("Destroying");

    // The first physical colour wins: the bomb's own, then the partner's, then a random one of the
    // session.
    targetColor = OwnColor();
    if (!ItemColorUtils::IsPhysicalColor(targetColor) && secondChip)
        if (const IColored* c = secondChip->colored()) targetColor = c->color();
    if (!ItemColorUtils::IsPhysicalColor(targetColor)) targetColor = RandomSessionColor();

    if (secondChip && destroyingEffect) Bombs::PlayEffect(destroyingEffect.get(), node()->position(), targetColor);

    Handle<ISlotContent> bombPrototype;
    // The prototype is the partner's original, not the live partner. A node bomb is an IBomb too,
    // so mixing two of them also plants copies of the partner on plain chips.
    if (secondChip && dynamic_cast<const IBomb*>(secondChip) && secondChip->original)
        bombPrototype = secondChip->original->GetPart<ISlotContent>();

    std::vector<Slot*> targets = GetTargets(secondChip);
    const Slot* secondSlot = secondChip ? secondChip->slot.get() : nullptr;
    // Neither mixing piece may be struck by its own blast. This runs before the context is built,
    // so the context's slot list leaves both slots out as well.
    std::erase_if(targets, [&](const Slot* s) { return s == secondSlot || s == slot.get(); });
    const HitContext context(HitReason::Matching, targets);
    // Read after GetTargets, which may set it (a gray node bomb strikes its own target colour).
    const ItemColor color = targetColor;
    const bool tint = ItemColorUtils::IsPhysicalColor(color);

    for (Slot* t : targets) {
        const Handle<Slot> target(t);
        // Captured by value, since a strike lands after this routine has returned. The handle
        // turns null if the slot disappears meanwhile.
        const auto arrive = [target, context] {
            if (Slot* s = target.get()) Bombs::HitAndShow(s, context);
        };
        auto* strike = dynamic_cast<StrikeEffect*>(IEffect::Emit(rocketEffect.get(), node()->position()));
        if (!strike) {
            // No strike authored: the work is done at once.
            if (!bombPrototype) arrive();
            else if (FieldAssistant* field = FieldAssistant::main())
                field->StartRoutine(EmitBomb(target, bombPrototype, color, context));
            continue;
        }
        if (tint) strike->Repaint(color);
        strike->SetTarget(t->node());
        if (!bombPrototype) strike->onReach = arrive;
        else strike->onReachRoutine = [target, bombPrototype, color, context] {
            return EmitBomb(target, bombPrototype, color, context);
        };
        strike->Play();
    }
    // Nothing above suspends, so this statement is what makes the function a coroutine.
    co_return;
}

// The parameters are taken by value so that they stay valid in the coroutine across the wait;
// references could dangle.
Routine NodeBomb::EmitBomb(Handle<Slot> target, Handle<ISlotContent> prototype, ItemColor color, HitContext context) {
    Slot* s = target.get();
    if (!s) co_return;
    ISlotContent* current = s->GetCurrentContent();
    FieldAssistant* field = FieldAssistant::main();
    // Only a chip that is also default content is replaced. Other bombs, blockers and empty slots
    // go to the plain hit below.
    if (current && current->asChip() && dynamic_cast<IDefaultSlotContent*>(current) && prototype && field) {
        Handle<ISlotContent> bomb(field->Add(prototype.get(), s, color));
        // A piece born in the current step refuses hits, so the new bomb is dated one step back:
        // with match date 12 it gets 11.
        if (ISlotContent* b = bomb.get()) b->birthDate = Bombs::MatchDate() - 1;
        co_yield WaitSeconds{0.3};
        // Looked up again after the wait: the bomb may be gone or already going off, and then it
        // gets no second hit.
        ISlotContent* b = bomb.get();
        IDestroyable* d = b ? b->destroyable() : nullptr;
        if (d && !d->destroying() && target) Bombs::HitAndShow(target.get(), context);
    } else {
        Bombs::HitAndShow(s, context);
    }
}

// ColoredNodeBomb ------------------------------------------------------------------------------

void ColoredNodeBomb::OnSetupByContentInfo(Slot*, const SlotContent& info) { Repaint(this, ReadColor(info, _color)); }

void ColoredNodeBomb::OnSetup(Slot*) {
    // A physical colour that is already set is kept.
    if (!ItemColorUtils::IsPhysicalColor(_color)) Repaint(this, RandomSessionColor());
}

void ColoredNodeBomb::Serialize(pugi::xml_node element) const { WriteColor(element, _color); }

void ColoredNodeBomb::Deserialize(pugi::xml_node element, SlotContent& info) { ReadSavedColor(element, info); }

// NodeGrayBomb ---------------------------------------------------------------------------------

std::vector<Slot*> NodeGrayBomb::GetTargets(const IChip* secondChip) {
    // Replaces the colour Mixing chose, so the partner's colour does not pick the targets. With a
    // node bomb as partner the targets are of every colour, but the strikes are still tinted in
    // this one.
    targetColor = targetCol;
    if (secondChip && dynamic_cast<const NodeBomb*>(secondChip)) return NodeBomb::GetTargets(secondChip);
    return SlotsOfColor(targetCol);
}

void NodeGrayBomb::OnSetupByContentInfo(Slot*, const SlotContent& info) {
    // The present target is the fallback, so info without a colour changes nothing.
    targetCol = ReadColor(info, targetCol);
    RepaintParts(this, targetCol);
}

void NodeGrayBomb::OnSetup(Slot*) {
    if (!ItemColorUtils::IsPhysicalColor(targetCol)) targetCol = RandomSessionColor();
    RepaintParts(this, targetCol);
}

void NodeGrayBomb::Serialize(pugi::xml_node element) const { WriteColor(element, targetCol); }

void NodeGrayBomb::Deserialize(pugi::xml_node element, SlotContent& info) { ReadSavedColor(element, info); }

}  // namespace cascade
