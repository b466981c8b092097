// AnimationEffect: an effect that lives while its clip "Effect" plays. ScoreEffect shows a number (or
// any text) where points were scored; with no score effect prototype in the content it hands the text
// to the view's score pop-ups (Slot::showScore), so there is one way to show points.
#pragma once

#include <string>

#include "content/effect.h"

namespace cascade {

class WorldText;

class AnimationEffect : public IEffect {
    CASCADE_PART(AnimationEffect)
public:
    static constexpr const char* clipName = "Effect";

    void Launch() override;
    bool IsComplete() const override;
};

class ScoreEffect : public AnimationEffect {
    CASCADE_PART(ScoreEffect)
public:
    Handle<WorldText> label;

    void Initialize() override;

    // Shows the score in decimal when it is above zero; nothing otherwise.
    static void ShowScore(Vector3 position, int score, ItemColor color, float scale = 1.0f,
                          const ScoreEffect* reference = nullptr);
    // Shows the text: a copy of the reference (else of the first score effect prototype), or, when the
    // content has none, the view's pop-up.
    static void Emit(Vector3 position, const std::string& text, ItemColor color, float scale = 1.0f,
                     const ScoreEffect* reference = nullptr);
};

}  // namespace cascade
