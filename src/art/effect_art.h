// Pictures for effects and plain fills: the hint highlight, a soft particle and a white square.
#pragma once

#include "platform/render/canvas.h"

namespace cascade::art {

inline constexpr int kHintSize = 160;  // around a 128 chip, room for the glow
inline constexpr int kParticleSize = 32;
inline constexpr int kWhiteSize = 8;

void PaintHintRing(render::Canvas& canvas);
void PaintParticle(render::Canvas& canvas);
void PaintWhite(render::Canvas& canvas);

}  // namespace cascade::art
