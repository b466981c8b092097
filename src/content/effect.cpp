/*
 * Emit copies a prototype and places it; the caller may then adapt the copy before Play activates
 * it, gives it a parent and calls the kind's Launch. If killAfterLifetime is set, a timer then
 * removes the effect once IsComplete turns true.
 */
#include "content/effect.h"

#include "content/content_presentation.h"
#include "core/content.h"
#include "field/field_assistant.h"
#include "platform/log.h"
#include "platform/render/particle_system.h"

namespace cascade {

CASCADE_REGISTER_PART(IEffect, ILiveContent, [](auto& f) { f.Add("killAfterLifetime", &IEffect::killAfterLifetime); })

void IEffect::Initialize() {
    if (!animator) animator = node()->GetPartInChildren<ContentAnimator>(true);
    if (!sound) sound = node()->GetPartInChildren<ContentSound>(true);
}

void IEffect::Play() {
    // A second Play is ignored, so Launch runs once per effect.
    if (isStarted) return;
    node()->SetActive(true);
    // Drops trail points recorded before this start, which would otherwise draw a streak from the
    // old place.
    if (TrailRenderer* trail = node()->GetPart<TrailRenderer>()) trail->Clear();
    isStarted = true;
    if (!node()->parent()) {
        const FieldAssistant* field = FieldAssistant::main();
        if (Node* root = field ? field->sceneFolder.get() : nullptr) node()->SetParent(root, true);
    }
    // Comes after the parenting, since a strike releases its children to the effect's parent.
    Launch();
    if (killAfterLifetime && node()->activeInHierarchy()) StartRoutine(KillTimer());
}

void IEffect::Repaint(ItemColor color) { ItemColorTint::TintNode(*node(), color); }

IEffect* IEffect::Emit(const Node* prototype, Vector3 position) {
    const IEffect* reference = prototype ? prototype->GetPart<IEffect>() : nullptr;
    // A missing prototype, one without an IEffect part and a failed copy all end in null, so
    // callers must check the result.
    if (!reference) return nullptr;
    IEffect* effect = nullptr;
    try {
        effect = Content::Emit<IEffect>(reference);
    } catch (const ContentError& e) {
        Log::Warning("IEffect: {} ({})", e.what(), prototype->name());
        return nullptr;
    }
    if (effect) effect->node()->SetPosition(position);
    return effect;
}

void IEffect::PlayAnimation(const std::string& name) {
    // A clip the effect doesn't have is skipped, so kinds may ask for optional ones such as
    // "OnDeath".
    if (ContentAnimator* a = animator.get(); a && a->HasClip(name)) a->Play(name);
}

void IEffect::PlaySound(const std::string& name) {
    if (ContentSound* s = sound.get()) s->Play(name);
}

bool IEffect::HasAnimation(const std::string& name) const {
    const ContentAnimator* a = animator.get();
    return a && a->HasClip(name);
}

bool IEffect::AnimationPlaying() const {
    const ContentAnimator* a = animator.get();
    return a && a->IsPlaying();
}

Routine IEffect::KillTimer() {
    co_yield WaitUntil{[this] { return IsComplete(); }};
    Kill();
}

}  // namespace cascade
