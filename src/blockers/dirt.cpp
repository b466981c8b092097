/*
 * Runs two layered slot modifiers, Dirt and Glass. Dirt hears of each match and is cleaned only
 * when another slot of the same match had less dirt than its own, so cleaning spreads from barer
 * cells. OnHitSolution grants one credit in `clean` and Hit spends it, which is why a hit from
 * elsewhere does nothing to dirt. The layer count travels through the level's slot record:
 * Deserialize writes it there and OnSetupByContentInfo reads it back within limits.
 */
#include "blockers/dirt.h"

#include <algorithm>

#include "bombs/animation_effect.h"
#include "bombs/bomb_support.h"
#include "content/content_presentation.h"
#include "field/slot.h"
#include "level/slot_content.h"
#include "session/goals/collection_goal.h"
#include "session/project.h"

namespace cascade {

CASCADE_REGISTER_PART(Dirt, ISlotModifier, [](auto& f) { f.Add("layer", &Dirt::_layer); })
CASCADE_REGISTER_PART(Glass, ISlotModifier, [](auto& f) { f.Add("layer", &Glass::_layer); })

namespace {

// Without a "layer" parameter the fallback is used. Either value is clamped: with a most of 3, a 5
// becomes 3 and a 0 becomes 1.
int LayerFromDesign(const SlotContent& info, int fallback, int most) {
    const LevelParameter* p = info.FindParameterByName("layer");
    return std::clamp(p ? p->Int() : fallback, 1, most);
}

bool InGroup(const std::vector<Slot*>& group, const Slot* slot) {
    return std::find(group.begin(), group.end(), slot) != group.end();
}

}  // namespace

// Dirt ---------------------------------------------------------------------------------------------

void Dirt::Initialize() {
    ISlotContent::Initialize();
    Handle<Dirt> self(this);
    listener_ = Project::onHitSolution().AddListener([self](const HitContext& context) {
        if (Dirt* dirt = self.get()) dirt->OnHitSolution(context);
    });
}

void Dirt::OnKill() {
    if (listener_) Project::onHitSolution().RemoveListener(listener_);
    listener_ = 0;
    ISlotContent::OnKill();
}

// Gives the thickest dirt on the slot as it stood before this match, or 0 for a slot without dirt.
int Dirt::LayersBefore(const Slot* slot, const HitContext& context) {
    int most = 0;
    for (const auto& m : slot->modifiers) {
        const Dirt* dirt = dynamic_cast<const Dirt*>(m.get());
        if (!dirt) continue;
        // A dirt this very match cleaned counts with the layers it had, so the order in which the
        // dirts hear of the match does not matter.
        const int layers = dirt->cleanedBy_ == context.serial ? dirt->layerBefore_ : (dirt->destroying() ? 0 : dirt->_layer);
        most = std::max(most, layers);
    }
    return most;
}

void Dirt::OnHitSolution(const HitContext& context) {
    if (context.reason != HitReason::Matching || destroying()) return;
    Slot* own = slot.get();
    if (!own || !isActiveContent()) return;
    const std::vector<Slot*> group = context.slots();
    if (!InGroup(group, own)) return;
    const int mine = cleanedBy_ == context.serial ? layerBefore_ : _layer;
    // In a match over layers 2, 1 and 1, only the 2 is cleaned, since nothing lies below 1. Over
    // 2, 1 and a bare slot, both dirts are cleaned.
    const bool cleaner = std::any_of(group.begin(), group.end(), [&](const Slot* s) {
        return s != own && LayersBefore(s, context) < mine;
    });
    // The serial check limits a dirt to one cleaning per match, even if it hears of the same match
    // again.
    if (!cleaner || cleanedBy_ == context.serial) return;
    // The serial and the old layer count are stored before the hit, because the hit can change the
    // layer and the other dirts of this match still compare against the old one.
    cleanedBy_ = context.serial;
    layerBefore_ = _layer;
    ++clean;
    const int hits = Hit(context);
    ScoreEffect::ShowScore(own->node()->position(), 10 * hits, ItemColor::Uncolored, 1.0f);
}

int Dirt::Hit(const HitContext& hitContext) {
    int total = 0;
    while (clean > 0) {
        // The credit is spent before the hit, so a nested call cannot use it twice. With no credit
        // the result is 0 and the layers stay as they are.
        --clean;
        total += ISlotContent::Hit(hitContext);
    }
    return total;
}

void Dirt::OnChangeLayer(int) {
    PlaySound("LayerDown");
    PlayAnimation("LayerDown");
    Bombs::PlayEffect(destroyingEffect.get(), node()->position(), ItemColor::Uncolored);
}

Routine Dirt::Destroying() {
    PlaySound("Destroying");
    if (ContentAnimator* a = animator.get()) co_yield a->PlayAndWait("Destroying");
}

void Dirt::OnSetupByContentInfo(Slot*, const SlotContent& info) { _layer = LayerFromDesign(info, _layer, 3); }

void Dirt::Serialize(pugi::xml_node element) const { element.append_attribute("layer") = _layer; }

void Dirt::Deserialize(pugi::xml_node element, SlotContent& info) {
    // The value goes into the slot record, not into this piece, and is not clamped until setup. A
    // missing attribute leaves the record as it was.
    if (pugi::xml_attribute a = element.attribute("layer")) info.Parameter("layer").SetInt(a.as_int());
}

// Glass --------------------------------------------------------------------------------------------

void Glass::OnChangeLayer(int) {
    PlaySound("LayerDown");
    PlayAnimation("LayerDown");
}

Routine Glass::Destroying() {
    PlaySound("Destroying");
    if (ContentAnimator* a = animator.get()) co_yield a->PlayAndWait("Destroying");
}

bool Glass::IsCompatibleWithGoal(const ILevelGoal* goal) const {
    const auto* collection = dynamic_cast<const CollectionGoal*>(goal);
    // A collection goal without a target is rejected before the contents are compared.
    return collection && collection->target && EqualContent(collection->target.get());
}

void Glass::OnSetupByContentInfo(Slot*, const SlotContent& info) { _layer = LayerFromDesign(info, _layer, 3); }

void Glass::Serialize(pugi::xml_node element) const { element.append_attribute("layer") = _layer; }

void Glass::Deserialize(pugi::xml_node element, SlotContent& info) {
    if (pugi::xml_attribute a = element.attribute("layer")) info.Parameter("layer").SetInt(a.as_int());
}

}  // namespace cascade
