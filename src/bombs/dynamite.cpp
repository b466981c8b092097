/*
 * Runs a countdown that ends either in a hit or in an explosion. Setup reads or draws the counter,
 * and the reaction lowers it, refreshes the label and collects the pieces that reached zero. For
 * those it burns the session's moves, then calls Blow and asks for gravity. A hit takes the other
 * way out, through Hit and Destroying, and scores points. Both ways share _layer.
 */
#include "bombs/dynamite.h"

#include <string>

#include "content/simple_chip.h"
#include "core/range_field.h"
#include "core/urandom.h"
#include "level/slot_content.h"
#include "platform/render/world_text.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(Dynamite, ColoredChip, [](auto& f) {
    f.Add("explosionEffect", &Dynamite::explosionEffect)
        .Add("counter", &Dynamite::counter)
        .Add("randomLayerRange", &Dynamite::randomLayerRange)
        .Add("warningObject", &Dynamite::warningObject)
        .Add("layer", &Dynamite::_layer);
})

namespace {
const bool registeredReaction = Reaction::Register([] { return std::make_unique<DynamiteReaction>(); });
}  // namespace

void Dynamite::OnChangeLayer(int l) {
    if (WorldText* label = counter.get()) label->text = std::to_string(l);
    if (Node* warning = warningObject.get()) warning->SetActive(l < 4);
}

int Dynamite::Hit(const HitContext& context) {
    const int before = _layer;
    // The base hit runs with the counter already at zero. A counter of 7 stays 0 if that hit
    // starts the destruction and returns to 7 if it does not.
    _layer = 0;
    const int result = ISlotContent::Hit(context);
    // A hit the piece refused (not active, born this step, already going) leaves the counter alone.
    if (!destroying()) _layer = before;
    return result;
}

Routine Dynamite::Destroying() {
    if (SessionInfo* session = SessionInfo::current()) session->AddScorePoint(10);
    PlaySound("Destroying");
    PlayAnimation("Destroying");
    co_yield WaitWhile{[this] { return AnimationPlaying("Destroying"); }};
}

void Dynamite::OnSetupByContentInfo(Slot* slot, const SlotContent& info) {
    ColoredChip::OnSetupByContentInfo(slot, info);
    if (const LevelParameter* p = info.FindParameterByName("layer")) _layer = p->Int();
    OnChangeLayer(_layer);
}

void Dynamite::OnSetup(Slot*) {
    Repaint(this, RandomSessionColor());
    _layer = URandom::main()->Range(randomLayerRange);
    OnChangeLayer(_layer);
}

void Dynamite::Serialize(pugi::xml_node element) const {
    ColoredChip::Serialize(element);
    element.append_attribute("layer") = _layer;
}

void Dynamite::Deserialize(pugi::xml_node element, SlotContent& info) {
    ColoredChip::Deserialize(element, info);
    // The saved value goes into info, not into _layer; OnSetupByContentInfo reads the same
    // parameter name. A missing attribute leaves info as it was.
    if (pugi::xml_attribute a = element.attribute("layer")) info.Parameter("layer").SetInt(a.as_int());
}

void Dynamite::Blow() {
    PlayAnimation("Explosion");
    IChip::Explode(node()->position(), 10.0f, 60.0f);
    Bombs::PlayEffect(explosionEffect.get(), node()->position(), color());
}

Routine DynamiteReaction::React() {
    // Handles, because a listed piece may be gone by the time its turn to blow comes.
    std::vector<Handle<Dynamite>> spent;
    for (Dynamite* d : ILiveContent::GetAll<Dynamite>()) {
        if (!d->isActiveContent() || d->destroying()) continue;
        d->SetLayer(d->layer() - 1);
        d->OnChangeLayer(d->layer());
        // A counter of 2 now shows 1 and waits; a counter of 1 reaches 0 and is listed.
        if (d->layer() < 1) spent.emplace_back(d);
    }
    if (spent.empty()) co_return;
    // The moves burn once for the whole list. A BurnMove that returns false ends the loop even
    // with moves left.
    if (SessionInfo* session = SessionInfo::current())
        while (session->GetMovesCount() >= 1 && session->BurnMove()) {
        }
    for (const Handle<Dynamite>& h : spent)
        if (Dynamite* d = h.get()) d->Blow();
    co_yield ReactionResult::Gravity;
}

}  // namespace cascade
