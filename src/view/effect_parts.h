// Drawing parts of the field's short effects (bursts, score pop-ups). The effect is given its colour
// when it is emitted (`SetBaseColor`); the tint tracks of its clip then multiply that colour instead
// of replacing it, so one authored fade serves every colour.
#pragma once

#include "platform/render/sprite.h"
#include "platform/render/world_text.h"

namespace cascade {

class EffectSprite : public Sprite {
    CASCADE_PART(EffectSprite)
public:
    void SetBaseColor(Color base);
    Color tint() const override { return tint_; }
    void SetTint(Color value) override;

protected:
    void OnCreate() override { base_ = color; }

private:
    Color base_ = Color::white();
    Color tint_ = Color::white();
};

class EffectText : public WorldText {
    CASCADE_PART(EffectText)
public:
    void SetBaseColor(Color base);
    Color tint() const override { return tint_; }
    void SetTint(Color value) override;

protected:
    void OnCreate() override { base_ = color; }

private:
    Color base_ = Color::white();
    Color tint_ = Color::white();
};

// The channel-by-channel product of two colours.
Color Multiply(Color a, Color b);

}  // namespace cascade
