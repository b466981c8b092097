// The field's look: the cell tile the surface repeats, and the frame around the field as border strips
// and outer and inner corner pieces (64 x 64 each; layout in picture_names.h). Every piece is painted
// from one profile across the distance to the field's edge, so neighbouring pieces meet seamlessly.
#pragma once

#include "platform/render/canvas.h"

namespace cascade::art {

inline constexpr int kCellSize = 128;
inline constexpr int kBorderSize = 64;

enum class FieldSide { Top, Bottom, Left, Right };
enum class FieldCorner { TopLeft, TopRight, BottomLeft, BottomRight };

void PaintFieldCell(render::Canvas& canvas, bool alternate);
// The strip running along `side` of the field.
void PaintBorderStrip(render::Canvas& canvas, FieldSide side);
// The piece at the field's convex corner `corner`.
void PaintOuterCorner(render::Canvas& canvas, FieldCorner corner);
// The piece in the empty square at `corner` of a concave corner point.
void PaintInnerCorner(render::Canvas& canvas, FieldCorner corner);

}  // namespace cascade::art
