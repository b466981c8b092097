/*
 * Keeps base colour and tint apart and recomputes the drawn colour from both on each change, so
 * the setters may come in either order and successive tints replace each other instead of piling
 * up.
 */
#include "view/effect_parts.h"

namespace cascade {

CASCADE_REGISTER_PART(EffectSprite, Sprite, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(EffectText, WorldText, CASCADE_NO_FIELDS)

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void EffectSprite::SetBaseColor(Color base) {
    base_ = base;
    color = Multiply(base_, tint_);
}

void EffectSprite::SetTint(Color value) {
    tint_ = value;
    color = Multiply(base_, tint_);
}

void EffectText::SetBaseColor(Color base) {
    base_ = base;
    color = Multiply(base_, tint_);
}

void EffectText::SetTint(Color value) {
    tint_ = value;
    color = Multiply(base_, tint_);
}

}  // namespace cascade
