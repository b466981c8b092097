/*
 * Gives the bombs a common way to find slots, hit them and show the result. Lookups go through
 * ActiveSlotAt, which hides inactive slots, and hits go through HitAndShow, which turns the hit
 * count into points. ColoredChip adds the colour handling, where a colour from the design or a
 * save is kept and a missing one is drawn at setup.
 */
#include "bombs/bomb_support.h"

#include "bombs/animation_effect.h"
#include "content/content_presentation.h"
#include "content/effect.h"
#include "content/simple_chip.h"
#include "core/side.h"
#include "field/slot.h"
#include "level/slot_content.h"
#include "rules/level_rule.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(ColoredChip, IChip, [](auto& f) { f.Add("color", &ColoredChip::_color); })

void ColoredChip::OnSetupByContentInfo(Slot*, const SlotContent& info) {
    // A record without a colour leaves the current one alone.
    if (const LevelParameter* p = info.FindParameterByName("color")) Repaint(this, p->itemColor);
}

void ColoredChip::OnSetup(Slot*) {
    if (!ItemColorUtils::IsPhysicalColor(color())) Repaint(this, RandomSessionColor());
}

void ColoredChip::Serialize(pugi::xml_node element) const {
    // Saved as the enum's number and cast back in Deserialize, so renumbering ItemColor would
    // change the colours of saved fields.
    element.append_attribute("color") = static_cast<int>(color());
}

void ColoredChip::Deserialize(pugi::xml_node element, SlotContent& info) {
    if (pugi::xml_attribute a = element.attribute("color"))
        info.Parameter("color").itemColor = static_cast<ItemColor>(a.as_int());
}

bool ColoredChip::AnimationPlaying(const char* clip) const {
    const ContentAnimator* a = animator.get();
    return a && a->IsPlaying(clip);
}

bool ColoredChip::AnyAnimationPlaying() const {
    const ContentAnimator* a = animator.get();
    return a && a->IsPlaying();
}

namespace Bombs {

int HitAndShow(Slot* slot, const HitContext& context, float scale) {
    if (!slot) return 0;
    const int hits = slot->Hit(context);
    // Three hits show 30, and a slot that took none shows nothing, as ShowScore skips zero. The
    // colour is read after the hit.
    ScoreEffect::ShowScore(slot->node()->position(), 10 * hits, slot->color(), scale);
    return hits;
}

void ExplodeInPlace(ISlotContent* bomb) {
    if (Slot* s = bomb ? bomb->slot.get() : nullptr) HitAndShow(s, HitContext{});
}

bool InActiveArea(int2 cell) {
    const SessionInfo* session = SessionInfo::current();
    // With no session each cell counts as outside, which also ends the rays of a cross blast at
    // their first step.
    return session && session->activeArea().IsItInclude(cell);
}

Slot* ActiveSlotAt(int2 cell) {
    Slot* s = Slot::HasSlot(cell);
    return s && s->isActiveSlot ? s : nullptr;
}

std::vector<Slot*> ActiveNeighbours(int2 cell) {
    std::vector<Slot*> out;
    for (Side side : Utils::allSides)
        if (Slot* s = ActiveSlotAt(cell + Utils::ToInt2(side))) out.push_back(s);
    return out;
}

IEffect* PlayEffect(const Node* effect, Vector3 position, ItemColor color) {
    IEffect* copy = IEffect::Emit(effect, position);
    if (!copy) return nullptr;
    // Only a physical colour tints the copy; with others it keeps its authored look.
    if (ItemColorUtils::IsPhysicalColor(color)) copy->Repaint(color);
    copy->Play();
    return copy;
}

int MatchDate() {
    const LevelRule* rule = LevelRule::current();
    return rule ? rule->matchDate : 0;
}

}  // namespace Bombs

}  // namespace cascade
