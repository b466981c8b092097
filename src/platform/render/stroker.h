// Turns the centre line of a stroke into the outline of the stroke, to be filled with the non-zero rule:
// round joins and round caps, the inner side of each join pivoting on the corner (the small overlaps it
// leaves add winding, which the non-zero rule ignores).
#pragma once

#include <vector>

#include "platform/render/path.h"

namespace cascade::render {

// Appends to `out` the outline of a stroke `halfWidth` to either side of `line`: two contours for a
// closed line (outside and, reversed, inside), one for an open one. Arcs stay within `tolerance`.
void StrokeOutline(const Polyline& line, float halfWidth, float tolerance, std::vector<Polyline>& out);

}  // namespace cascade::render
