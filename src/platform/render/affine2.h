// A 2D affine map, the current transform of a canvas: x' = a x + c y + e, y' = b x + d y + f.
#pragma once

#include <cmath>

#include "platform/math.h"

namespace cascade::render {

struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, e = 0.0f, f = 0.0f;

    static Affine2 Translation(Vector2 t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
    static Affine2 Scaling(float sx, float sy) { return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f}; }
    // Positive angles turn +x toward +y (clockwise on a screen whose y grows downward).
    static Affine2 Rotation(float radians) {
        const float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0.0f, 0.0f};
    }

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // (m * n)(p) == m(n(p)): n applies first.
    Affine2 operator*(const Affine2& n) const {
        return {a * n.a + c * n.b, b * n.a + d * n.b,     a * n.c + c * n.d,
                b * n.c + d * n.d, a * n.e + c * n.f + e, b * n.e + d * n.f + f};
    }

    float Determinant() const { return a * d - b * c; }
    // The factor lengths grow by on average; exact for uniform scales.
    float MeanScale() const { return std::sqrt(std::fabs(Determinant())); }

    // The inverse map; a singular map (zero area) has none, and gives the zero map.
    Affine2 Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        const float k = 1.0f / det;
        return {d * k, -b * k, -c * k, a * k, (c * f - d * e) * k, (b * e - a * f) * k};
    }
};

}  // namespace cascade::render
