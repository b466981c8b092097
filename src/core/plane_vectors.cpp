/*
 * Rotates and measures plane vectors in degrees, scales by component, and projects space vectors
 * onto a coordinate plane.
 */
#include "core/plane_vectors.h"

#include <algorithm>
#include <cmath>

namespace cascade::Utils {

Vector2 Rotate(Vector2 v, float angle) {
    const float radians = angle * kDeg2Rad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float Angle(Vector2 v) {
    // The unsigned angle to +x, as the engine measures it: a near-zero vector has angle 0.
    const float length = v.Magnitude();
    if (length < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    const float cosine = std::clamp(v.x / length, -1.0f, 1.0f);
    const float unsignedAngle = std::acos(cosine) * kRad2Deg;
    // acos covers only 0 to 180, so the lower half-plane is mirrored: (0,-1) gives 90, then 270.
    return v.y < 0.0f ? 360.0f - unsignedAngle : unsignedAngle;
}

Vector3 Scale(Vector3 v, float x, float y, float z) {
    return {v.x * x, v.y * y, v.z * z};
}

Vector2 To2D(Vector3 v, Asix2 plane, bool inverse) {
    Vector2 result;
    switch (plane) {
        case Asix2::XY:
            result = {v.x, v.y};
            break;
        case Asix2::XZ:
            result = {v.x, v.z};
            break;
        case Asix2::YZ:
            result = {v.y, v.z};
            break;
        default:
            return {};
    }
    // The swap comes last: (1,2,3) in XZ is (1,3), and (3,1) when inverse.
    return inverse ? Vector2{result.y, result.x} : result;
}

}  // namespace cascade::Utils
