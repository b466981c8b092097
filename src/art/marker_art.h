// Pieces of the field that are not chips: the generator marker over a column that refills, and walls
// (metal bars along cell edges, with round caps over their ends).
#pragma once

#include "platform/render/canvas.h"

namespace cascade::art {

inline constexpr int kGeneratorWidth = 128, kGeneratorHeight = 64;
inline constexpr int kWallLength = 128, kWallThickness = 24;
inline constexpr int kWallCapSize = 32;

void PaintGenerator(render::Canvas& canvas);
// A bar kWallLength long; vertical bars are the same bar lit from the left.
void PaintWallBar(render::Canvas& canvas, bool vertical);
void PaintWallCap(render::Canvas& canvas);

}  // namespace cascade::art
