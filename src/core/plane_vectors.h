// Plane-vector helpers used by presentation and input code, and Asix2, a coordinate plane of
// three-dimensional space.
#pragma once

#include "platform/math.h"

namespace cascade {

enum class Asix2 : int { XY = 0, XZ = 1, YZ = 2 };

namespace Utils {

// v turned counter-clockwise by `angle` degrees.
Vector2 Rotate(Vector2 v, float angle);

// Degrees from the +x axis to v, counter-clockwise in 0..360 (0 for a zero vector).
float Angle(Vector2 v);

// Componentwise product of v with (x, y, z).
Vector3 Scale(Vector3 v, float x, float y, float z);

// The two components of v in the plane (XY: x,y; XZ: x,z; YZ: y,z), swapped when `inverse`;
// (0,0) for any other plane value.
Vector2 To2D(Vector3 v, Asix2 plane, bool inverse = false);

}  // namespace Utils

}  // namespace cascade
