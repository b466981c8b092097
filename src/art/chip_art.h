// The chips: a glossy picture per physical colour (128 x 128), each colour a shape of its own so the
// colours read without colour vision: red heart, green leaf, blue drop, yellow star, purple hexagonal
// gem, orange square gem turned on its corner.
#pragma once

#include "content/item_color.h"
#include "platform/render/canvas.h"
#include "platform/render/path.h"

namespace cascade::art {

inline constexpr int kChipSize = 128;

// The chip's outline in its picture; empty for a colour that is not physical.
render::Path ChipShape(ItemColor color);
// Paints the chip of a physical colour into a 128 x 128 canvas (nothing for other colours).
void PaintChip(render::Canvas& canvas, ItemColor color);

}  // namespace cascade::art
