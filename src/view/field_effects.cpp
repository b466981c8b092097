/*
 * Turns game events into short-lived copies of effect prototypes. Bursts and pop-ups take the same
 * path: Emit puts a copy under this node, the caller sets its look and base colour, and the Play
 * routine runs its first clip and destroys it. OnCreate connects the part to the destroy event and
 * the score hook; OnDestroy disconnects both.
 */
#include "view/field_effects.h"

#include <string>

#include "content/capabilities.h"
#include "content/slot_piece.h"
#include "core/content.h"
#include "field/slot.h"
#include "platform/animation/clip_player.h"
#include "platform/scene/handle.h"
#include "platform/scene/node.h"
#include "session/project.h"
#include "view/effect_parts.h"

namespace cascade {

CASCADE_REGISTER_PART(FieldEffects, Part, CASCADE_NO_FIELDS)

namespace {

// Sets the base colour and not `color` itself, which the next tint from the clip would overwrite.
void SetBase(Node& effect, Color color) {
    for (EffectSprite* sprite : effect.GetPartsInChildren<EffectSprite>(true)) sprite->SetBaseColor(color);
    for (EffectText* text : effect.GetPartsInChildren<EffectText>(true)) text->SetBaseColor(color);
}

}  // namespace

Color EffectColor(ItemColor color) {
    if (!ItemColorUtils::IsPhysicalColor(color)) return {1.0f, 0.95f, 0.8f, 1.0f};
    const Color c = RealColors::Get(color);
    constexpr float kWhite = 0.45f;
    // Moves each channel 45% of the way to white: 0 becomes 0.45, 0.5 becomes 0.725 and 1 stays 1.
    return {c.r + (1.0f - c.r) * kWhite, c.g + (1.0f - c.g) * kWhite, c.b + (1.0f - c.b) * kWhite, 1.0f};
}

void FieldEffects::OnCreate() {
    Handle<FieldEffects> self(this);
    listener_ = Project::onSlotContentPrepareToDestroy().AddListener([self](ISlotContent* piece) {
        FieldEffects* effects = self.get();
        // The position is passed on by value, so the burst does not depend on the piece
        // afterwards.
        if (!effects || !piece || !piece->node()) return;
        const IColored* colored = piece->colored();
        effects->Burst(piece->node()->position(), colored ? colored->color() : ItemColor::Unknown);
    });
    Slot::showScore() = [self](Vector3 position, const std::string& text, ItemColor color, float scale) {
        if (FieldEffects* effects = self.get()) effects->ShowText(position, text, color, scale);
    };
}

void FieldEffects::OnDestroy() {
    if (listener_) Project::onSlotContentPrepareToDestroy().RemoveListener(listener_);
    listener_ = 0;
    Slot::showScore() = nullptr;
}

Node* FieldEffects::Emit(const char* prototype, Vector3 position) {
    Node* effect = Content::GetItem(prototype);
    if (!effect) return nullptr;
    effect->SetParent(node(), false);
    effect->SetPosition(position);
    return effect;
}

void FieldEffects::Burst(Vector3 position, ItemColor color) {
    Node* effect = Emit("ChipBurst", position);
    if (!effect) return;
    effect->SetRotation(random_.Range(0.0f, 360.0f));
    SetBase(*effect, EffectColor(color));
    StartRoutine(Play(effect));
}

void FieldEffects::ShowScore(Vector3 position, int score, ItemColor color) {
    // Only this entry filters by score; ShowText draws whatever text it is given.
    if (score <= 0) return;
    ShowText(position, std::to_string(score), color, 1.0f);
}

void FieldEffects::ShowText(Vector3 position, const std::string& text, ItemColor color, float scale) {
    Node* effect = Emit("ScorePopup", position);
    if (!effect) return;
    for (WorldText* label : effect->GetPartsInChildren<WorldText>(true)) label->text = text;
    effect->SetLocalScale(Vector3::one() * scale);
    SetBase(*effect, EffectColor(color));
    StartRoutine(Play(effect));
}

Routine FieldEffects::Play(Node* effect) {
    // The effect can be destroyed while the clip runs, so it is looked up again through the handle
    // after the wait.
    Handle<Node> alive(effect);
    ClipPlayer* player = effect->GetPart<ClipPlayer>();
    ++playing_;
    // Without a clip there is nothing to wait for, and the effect is destroyed straight away.
    if (player && !player->clips.empty()) co_yield player->PlayAndWait(player->clips.front().name);
    --playing_;
    if (Node* e = alive.get()) e->Destroy();
}

}  // namespace cascade
