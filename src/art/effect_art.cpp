/*
 * Paints three small pictures onto a caller's canvas: a glowing ring built from stacked strokes, a
 * round dot that fades outwards, and a plain white fill.
 */
#include "art/effect_art.h"

#include "art/art_style.h"

namespace cascade::art {

using render::Canvas;
using render::Paint;
using render::Path;

void PaintHintRing(Canvas& canvas) {
    const float c = static_cast<float>(kHintSize) * 0.5f;
    const Path ring = Path().AddCircle({c, c}, 60.0f);
    // Widest and warmest first, thin white last, so the bright core stays on top of its glow.
    SoftStroke(canvas, ring, 14.0f, {0.0f, 0.0f}, 8.0f, Hex(0xFFE98A, 0.9f));
    SoftStroke(canvas, ring, 6.0f, {0.0f, 0.0f}, 3.0f, Hex(0xFFF8D8, 1.0f));
    canvas.Stroke(ring, Paint::Solid(Hex(0xFFFFFF, 0.95f)), 3.0f);
}

void PaintParticle(Canvas& canvas) {
    const float c = static_cast<float>(kParticleSize) * 0.5f;
    canvas.Fill(
        Path().AddCircle({c, c}, c),
        Paint::Radial({c, c}, c,
                      {{0.0f, Hex(0xFFFFFF)}, {0.3f, Hex(0xFFFFFF, 0.8f)}, {1.0f, Hex(0xFFFFFF, 0.0f)}}));
}

void PaintWhite(Canvas& canvas) {
    canvas.Clear(Color::white());
}

}  // namespace cascade::art
