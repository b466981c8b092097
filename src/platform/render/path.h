// A vector outline: contours of lines and quadratic and cubic Bézier curves, plus the usual shapes.
// Coordinates are the canvas's user space (y grows downward). Every shape helper runs clockwise on the
// screen, so shapes added to one path add up under the non-zero rule; a contour run the other way cuts a
// hole.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math.h"
#include "platform/render/affine2.h"

namespace cascade::render {

// A contour cut into straight pieces.
struct Polyline {
    std::vector<Vector2> points;
    bool closed = false;
};

class Path {
public:
    Path& MoveTo(Vector2 p);
    Path& LineTo(Vector2 p);
    Path& QuadTo(Vector2 control, Vector2 p);
    Path& CubicTo(Vector2 control1, Vector2 control2, Vector2 p);
    Path& Close();

    Path& AddRect(Vector2 origin, Vector2 size);
    Path& AddRoundedRect(Vector2 origin, Vector2 size, float radius);
    Path& AddEllipse(Vector2 centre, Vector2 radii);
    Path& AddCircle(Vector2 centre, float radius) { return AddEllipse(centre, {radius, radius}); }
    // A closed polygon through `corners`, each corner rounded to about `cornerRadius` (never more than
    // half of either edge allows).
    Path& AddPolygon(std::span<const Vector2> corners, float cornerRadius = 0.0f);
    // `sides` corners on a circle, the first at `rotation` radians from +x (-pi/2 points up).
    Path& AddRegularPolygon(Vector2 centre, float radius, int sides, float rotation = 0.0f,
                            float cornerRadius = 0.0f);
    // `points` tips on the outer circle with notches on the inner one between them.
    Path& AddStar(Vector2 centre, float outerRadius, float innerRadius, int points, float rotation = 0.0f,
                  float cornerRadius = 0.0f);
    // Appends every contour of `other`.
    Path& Append(const Path& other);

    bool Empty() const { return verbs_.empty(); }

    // The contours mapped by `transform`, each curve cut into chords that stay within `tolerance` of it.
    std::vector<Polyline> Flatten(const Affine2& transform, float tolerance) const;

private:
    enum class Verb : std::uint8_t { Move, Line, Quad, Cubic, Close };

    void EnsureContour();

    std::vector<Verb> verbs_;
    std::vector<Vector2> points_;
    Vector2 start_;
    bool open_ = false;  // a contour has begun and not been closed
};

}  // namespace cascade::render
