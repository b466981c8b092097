// The bombs' marks, painted over the chip picture of the bomb's colour (or on their own for the
// colourless kinds), and the special chips: a round bomb with a lit fuse, a double arrow for rays (the
// piece turns it along each ray), a rocket, a rainbow orb for node bombs, a dynamite stick, a pearl
// and a life buoy. Each is 128 x 128, like a chip.
#pragma once

#include "platform/render/canvas.h"

namespace cascade::art {

inline constexpr int kBombMarkSize = 128;

void PaintBlastMark(render::Canvas& canvas);
void PaintRayMark(render::Canvas& canvas);
void PaintRocketMark(render::Canvas& canvas);
void PaintNodeOrb(render::Canvas& canvas);
void PaintDynamiteStick(render::Canvas& canvas);
void PaintPearl(render::Canvas& canvas);
void PaintLifeBuoy(render::Canvas& canvas);

}  // namespace cascade::art
