// IEffect: a short-lived piece of live content emitted from an effect prototype (a blast, a flying
// strike, a score number). Pieces name one as their destroying effect, so the base lives with them;
// the kinds live in bombs/.
#pragma once

#include "content/item_color.h"
#include "core/live_content.h"
#include "platform/routine/routine.h"

namespace cascade {

class ContentAnimator;
class ContentSound;

class IEffect : public ILiveContent {
    CASCADE_PART(IEffect)
public:
    // Once complete, the effect removes itself.
    bool killAfterLifetime = true;
    Handle<ContentSound> sound;
    Handle<ContentAnimator> animator;
    bool isStarted = false;

    // Takes the sound and animator of its own parts.
    void Initialize() override;
    virtual bool IsComplete() const = 0;
    virtual void Launch() = 0;

    // Once only: shows the effect and launches it; an effect without a parent joins the field.
    void Play();
    // Re-tints every colour-tinted part of the effect.
    void Repaint(ItemColor color);

    // A live copy of an effect prototype (a registry prototype or a copy of one) at `position`;
    // absent when the prototype is absent or carries no effect.
    static IEffect* Emit(const Node* prototype, Vector3 position);

protected:
    void PlayAnimation(const std::string& name);
    void PlaySound(const std::string& name);
    bool HasAnimation(const std::string& name) const;
    bool AnimationPlaying() const;

private:
    Routine KillTimer();
};

}  // namespace cascade
