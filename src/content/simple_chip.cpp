/*
 * Gives the plain chip its colour, its score on destruction and its save record. The colour
 * arrives from the design record or, when none physical is set, from a random draw; both routes go
 * through Repaint, so the field and the tinted parts agree.
 */
#include "content/simple_chip.h"

#include "content/content_presentation.h"
#include "core/utils.h"
#include "level/slot_content.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(SimpleChip, IChip, [](auto& f) { f.Add("color", &SimpleChip::_color); })

ItemColor RandomSessionColor() {
    const SessionInfo* session = SessionInfo::current();
    const std::vector<ItemColor> colors = session ? session->Colors() : std::vector<ItemColor>{};
    // An empty list, as when no session exists, falls back to Red.
    return Utils::GetRandom(colors).value_or(ItemColor::Red);
}

Routine SimpleChip::Destroying() {
    if (SessionInfo* session = SessionInfo::current()) session->AddScorePoint(10);
    PlaySound("Destroying");
    if (ContentAnimator* a = animator.get()) co_yield a->PlayAndWait("Destroying");
}

void SimpleChip::OnSetupByContentInfo(Slot*, const SlotContent& info) {
    if (const LevelParameter* p = info.FindParameterByName("color")) Repaint(this, p->itemColor);
}

void SimpleChip::OnSetup(Slot*) {
    // The default Unknown (100) lies outside the physical range 0 to 99 and draws a colour; a chip
    // already Blue (2) keeps it.
    if (!ItemColorUtils::IsPhysicalColor(_color)) Repaint(this, RandomSessionColor());
}

void SimpleChip::Serialize(pugi::xml_node element) const {
    element.append_attribute("color") = static_cast<int>(_color);
}

void SimpleChip::Deserialize(pugi::xml_node element, SlotContent& info) {
    if (pugi::xml_attribute a = element.attribute("color"))
        info.Parameter("color").itemColor = static_cast<ItemColor>(a.as_int());
}

}  // namespace cascade
