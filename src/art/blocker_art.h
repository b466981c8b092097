// The blockers', modifiers' and big objects' pictures. A cell's pieces are 128 x 128 like a chip;
// the layered ones have one drawing per layer count, each plainly heavier than the one below (more
// cracks of frost on the glass, darker and lumpier dirt), so a count reads at a glance. The shell
// covers 2 x 2 cells (256 x 256) and the gummy bear 2 x 3 (256 x 384).
#pragma once

#include "platform/render/canvas.h"

namespace cascade::art {

inline constexpr int kBlockerSize = 128;
inline constexpr int kShellSize = 256;
inline constexpr int kBearWidth = 256;
inline constexpr int kBearHeight = 384;

void PaintStone(render::Canvas& canvas);
void PaintLava(render::Canvas& canvas);
void PaintIngredient(render::Canvas& canvas);
void PaintIngredientHolder(render::Canvas& canvas);
void PaintIce(render::Canvas& canvas);
void PaintIceIcon(render::Canvas& canvas);
void PaintLock(render::Canvas& canvas);
void PaintSandwichLayer(render::Canvas& canvas);
void PaintUndead(render::Canvas& canvas);
void PaintDirt(render::Canvas& canvas, int layer);
void PaintGlass(render::Canvas& canvas, int layer);
void PaintRiver(render::Canvas& canvas);
void PaintBoat(render::Canvas& canvas);
void PaintWater(render::Canvas& canvas);
void PaintTeleport(render::Canvas& canvas, bool exit);
void PaintShell(render::Canvas& canvas);
void PaintGummyBear(render::Canvas& canvas);

}  // namespace cascade::art
