/*
 * Shows scores and other short texts as effects that end with their clip. ShowScore turns a number
 * into text and Emit does the rest: it copies the given or the shared prototype, dresses the copy
 * and plays it, or passes the text to the presenter of Slot when there is no prototype.
 */
#include "bombs/animation_effect.h"

#include "content/content_presentation.h"
#include "core/content.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "platform/render/world_text.h"
#include "platform/scene/world_state.h"

namespace cascade {

CASCADE_REGISTER_PART(AnimationEffect, IEffect, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(ScoreEffect, AnimationEffect, [](auto& f) { f.Add("label", &ScoreEffect::label); })

namespace {

// The score effect prototype every score is shown with, looked up on first use.
struct ScoreEffectReference {
    bool looked = false;
    Handle<ScoreEffect> main;
};

const ScoreEffect* MainReference() {
    ScoreEffectReference& ref = WorldState::Of<ScoreEffectReference>();
    if (!ref.looked) {
        // Set whatever the lookup finds, so content without a score effect is searched once and
        // not on every score.
        ref.looked = true;
        ref.main = Content::GetPrefab<ScoreEffect>(std::function<bool(const ScoreEffect*)>(nullptr));
    }
    return ref.main.get();
}

}  // namespace

void AnimationEffect::Launch() { PlayAnimation(clipName); }

bool AnimationEffect::IsComplete() const { return !AnimationPlaying(); }

void ScoreEffect::Initialize() {
    AnimationEffect::Initialize();
    // An authored label wins; the search among the children only fills an empty one.
    if (!label) label = node()->GetPartInChildren<WorldText>(true);
}

void ScoreEffect::ShowScore(Vector3 position, int score, ItemColor color, float scale, const ScoreEffect* reference) {
    if (score <= 0) return;
    Emit(position, std::to_string(score), color, scale, reference);
}

void ScoreEffect::Emit(Vector3 position, const std::string& text, ItemColor color, float scale,
                       const ScoreEffect* reference) {
    if (!reference) reference = MainReference();
    if (!reference) {
        if (const Slot::ScorePresenter& show = Slot::showScore()) show(position, text, color, scale);
        return;
    }
    ScoreEffect* effect = dynamic_cast<ScoreEffect*>(IEffect::Emit(reference->node(), position));
    if (!effect) return;
    const FieldAssistant* field = FieldAssistant::main();
    // Without a field or a scene folder the copy stays where IEffect::Emit put it.
    if (Node* root = field ? field->sceneFolder.get() : nullptr) effect->node()->SetParent(root, true);
    effect->node()->SetLocalScale(Vector3::one() * scale);
    if (ItemColorUtils::IsPhysicalColor(color)) effect->Repaint(color);
    if (WorldText* l = effect->label.get()) l->text = text;
    // Played last, once parent, scale, colour and text are in place.
    effect->Play();
}

}  // namespace cascade
