/*
 * Builds outlines as a list of verbs beside a list of points, and cuts them into polylines on
 * demand. The two lists advance in step: a Move, Line or Close owns one point, a Quad two and a
 * Cubic three, and Flatten relies on those counts to walk them. The shape helpers are built from
 * the same few calls as hand-drawn contours. Segments without an open contour get a Move inserted
 * first, so Flatten always has a polyline to add to.
 */
#include "platform/render/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cascade::render {
namespace {

// Control distance of a cubic that approximates a quarter circle of radius 1.
constexpr float kQuarterArc = 0.5522847498f;
constexpr int kMaxCurvePieces = 256;

// Wang's bound: pieces for a Bézier with largest second difference `dd` so chords stay within tolerance.
int CurvePieces(float dd, float degreeFactor, float tolerance) {
    // The error of n equal pieces falls with n squared, hence the root. For a quadratic with dd =
    // 40 and a tolerance of 0.1, the root of 0.25 * 40 / 0.1 is 10 pieces. The floor on tolerance
    // prevents a division by zero.
    const float n = std::ceil(std::sqrt(degreeFactor * dd / std::max(tolerance, 1e-3f)));
    if (!(n >= 1.0f)) return 1;  // also for NaN
    // The comparison is made in float, so a huge or infinite n never reaches the cast to int,
    // where it would be undefined.
    return n < static_cast<float>(kMaxCurvePieces) ? static_cast<int>(n) : kMaxCurvePieces;
}

void FlattenQuad(Vector2 p0, Vector2 p1, Vector2 p2, float tolerance, std::vector<Vector2>& out) {
    const int n = CurvePieces((p0 - p1 * 2.0f + p2).Magnitude(), 0.25f, tolerance);
    // Starts at 1 because the caller's polyline already ends in p0. The last step has t = 1, so
    // the curve ends on p2 without a gap.
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n), u = 1.0f - t;
        out.push_back(p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t));
    }
}

void FlattenCubic(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float tolerance,
                  std::vector<Vector2>& out) {
    // A cubic has two second differences, and the larger one bounds its bend along the whole
    // curve.
    const float dd = std::max((p0 - p1 * 2.0f + p2).Magnitude(), (p1 - p2 * 2.0f + p3).Magnitude());
    const int n = CurvePieces(dd, 0.75f, tolerance);
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n), u = 1.0f - t;
        out.push_back(p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) +
                      p3 * (t * t * t));
    }
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

void Path::EnsureContour() {
    // Without an open contour the pen sits at the last stored point, which after Close is the
    // start of the closed contour. On an empty path it is a default Vector2.
    if (!open_) MoveTo(points_.empty() ? Vector2{} : points_.back());
}

Path& Path::MoveTo(Vector2 p) {
    verbs_.push_back(Verb::Move);
    points_.push_back(p);
    start_ = p;
    open_ = true;
    return *this;
}

Path& Path::LineTo(Vector2 p) {
    EnsureContour();
    verbs_.push_back(Verb::Line);
    points_.push_back(p);
    return *this;
}

Path& Path::QuadTo(Vector2 control, Vector2 p) {
    EnsureContour();
    verbs_.push_back(Verb::Quad);
    points_.insert(points_.end(), {control, p});
    return *this;
}

Path& Path::CubicTo(Vector2 control1, Vector2 control2, Vector2 p) {
    EnsureContour();
    verbs_.push_back(Verb::Cubic);
    points_.insert(points_.end(), {control1, control2, p});
    return *this;
}

Path& Path::Close() {
    // Closing twice, or before anything is drawn, adds nothing, so each Close verb belongs to one
    // Move.
    if (!open_) return *this;
    verbs_.push_back(Verb::Close);
    open_ = false;
    // The next segment without a MoveTo starts where this contour began.
    points_.push_back(start_);
    return *this;
}

Path& Path::AddRect(Vector2 origin, Vector2 size) {
    MoveTo(origin);
    LineTo({origin.x + size.x, origin.y});
    LineTo(origin + size);
    LineTo({origin.x, origin.y + size.y});
    return Close();
}

Path& Path::AddRoundedRect(Vector2 origin, Vector2 size, float radius) {
    // The radius stops at half the shorter side, where two arcs meet: a 100 by 20 rectangle with
    // radius 30 gets 10.
    const float r = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
    if (r <= 0.0f) return AddRect(origin, size);
    // Distance of the control points from the corner, not from the arc's end. A radius of 10 gives
    // about 4.48.
    const float k = r * (1.0f - kQuarterArc);
    const float x0 = origin.x, y0 = origin.y, x1 = origin.x + size.x, y1 = origin.y + size.y;
    MoveTo({x0 + r, y0});
    LineTo({x1 - r, y0});
    CubicTo({x1 - k, y0}, {x1, y0 + k}, {x1, y0 + r});
    LineTo({x1, y1 - r});
    CubicTo({x1, y1 - k}, {x1 - k, y1}, {x1 - r, y1});
    LineTo({x0 + r, y1});
    CubicTo({x0 + k, y1}, {x0, y1 - k}, {x0, y1 - r});
    LineTo({x0, y0 + r});
    CubicTo({x0, y0 + k}, {x0 + k, y0}, {x0 + r, y0});
    return Close();
}

Path& Path::AddEllipse(Vector2 c, Vector2 radii) {
    // Each axis scales its own control distance, so one set of four quarter arcs serves circles
    // and stretched ellipses alike. A radius of 10 gives about 5.52.
    const float rx = radii.x, ry = radii.y, kx = rx * kQuarterArc, ky = ry * kQuarterArc;
    MoveTo({c.x + rx, c.y});
    CubicTo({c.x + rx, c.y + ky}, {c.x + kx, c.y + ry}, {c.x, c.y + ry});
    CubicTo({c.x - kx, c.y + ry}, {c.x - rx, c.y + ky}, {c.x - rx, c.y});
    CubicTo({c.x - rx, c.y - ky}, {c.x - kx, c.y - ry}, {c.x, c.y - ry});
    CubicTo({c.x + kx, c.y - ry}, {c.x + rx, c.y - ky}, {c.x + rx, c.y});
    return Close();
}

Path& Path::AddPolygon(std::span<const Vector2> corners, float cornerRadius) {
    const std::size_t n = corners.size();
    // Fewer than two corners add nothing. Two corners make a closed line there and back, which has
    // no corner to round.
    if (n < 2) return *this;
    if (cornerRadius <= 0.0f || n < 3) {
        MoveTo(corners[0]);
        for (std::size_t i = 1; i < n; ++i) LineTo(corners[i]);
        return Close();
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero at the
        // first corner.
        const Vector2 p = corners[i], prev = corners[(i + n - 1) % n], next = corners[(i + 1) % n];
        const Vector2 toPrev = prev - p, toNext = next - p;
        // A fillet of radius r touches both edges at r / tan(half the corner angle) from the corner.
        const float halfAngle =
            0.5f * std::atan2(std::fabs(Cross(toPrev, toNext)), Vector2::Dot(toPrev, toNext));
        // The half-edge limits keep the fillets at both ends of an edge from overlapping. A right
        // angle has a half-angle tangent of 1, so radius 3 reaches 3, but radius 8 on edges of
        // length 10 reaches only 5. The floor on the tangent covers needle-sharp corners.
        const float reach = std::min({cornerRadius / std::max(std::tan(halfAngle), 1e-3f),
                                      toPrev.Magnitude() * 0.5f, toNext.Magnitude() * 0.5f});
        const Vector2 in = p + toPrev.Normalized() * reach, out = p + toNext.Normalized() * reach;
        if (i == 0) {
            MoveTo(in);
        } else {
            LineTo(in);
        }
        // The corner itself is the control point, so the curve leaves and arrives along the two
        // edges. It is a parabola, not an exact arc.
        QuadTo(p, out);
    }
    return Close();
}

Path& Path::AddRegularPolygon(Vector2 centre, float radius, int sides, float rotation, float cornerRadius) {
    if (sides < 3) return *this;
    std::vector<Vector2> corners;
    for (int i = 0; i < sides; ++i) {
        // A growing angle runs clockwise because y points down: four sides at rotation 0 give
        // right, bottom, left, top.
        const float angle =
            rotation + 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
        corners.push_back(centre + Vector2{std::cos(angle), std::sin(angle)} * radius);
    }
    return AddPolygon(corners, cornerRadius);
}

Path& Path::AddStar(Vector2 centre, float outerRadius, float innerRadius, int points, float rotation,
                    float cornerRadius) {
    if (points < 2) return *this;
    std::vector<Vector2> corners;
    for (int i = 0; i < 2 * points; ++i) {
        // Tips and notches alternate at half the tip spacing, so five points step by 36 degrees.
        // Even indices are tips, which puts the first one at rotation.
        const float angle =
            rotation + std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        corners.push_back(centre + Vector2{std::cos(angle), std::sin(angle)} *
                                       (i % 2 == 0 ? outerRadius : innerRadius));
    }
    return AddPolygon(corners, cornerRadius);
}

Path& Path::Append(const Path& other) {
    verbs_.insert(verbs_.end(), other.verbs_.begin(), other.verbs_.end());
    points_.insert(points_.end(), other.points_.begin(), other.points_.end());
    // Takes over the other path's pen as well, so a LineTo after appending an open contour extends
    // that contour.
    start_ = other.start_;
    open_ = other.open_;
    return *this;
}

std::vector<Polyline> Path::Flatten(const Affine2& m, float tolerance) const {
    std::vector<Polyline> out;
    std::size_t pi = 0;
    for (const Verb verb : verbs_) {
        if (verb == Verb::Move) {
            // Points are mapped before curves are cut, so tolerance is measured in the target
            // space and a larger scale gets more pieces. This is valid because an affine map of a
            // Bézier curve is the curve of its mapped points.
            out.push_back({{m.Apply(points_[pi++])}, false});
            continue;
        }
        std::vector<Vector2>& line = out.back().points;
        // A copy, not a reference: appending to the line can reallocate it while the curve is
        // still being computed from its start.
        const Vector2 from = line.back();
        switch (verb) {
            case Verb::Line:
                line.push_back(m.Apply(points_[pi++]));
                break;
            case Verb::Quad:
                FlattenQuad(from, m.Apply(points_[pi]), m.Apply(points_[pi + 1]), tolerance, line);
                pi += 2;
                break;
            case Verb::Cubic:
                FlattenCubic(from, m.Apply(points_[pi]), m.Apply(points_[pi + 1]), m.Apply(points_[pi + 2]),
                             tolerance, line);
                pi += 3;
                break;
            default:  // Close: the stored start point is only the pen position for what follows
                // Only a flag is set; the start point is not repeated at the end, so users of the
                // polyline must join last to first themselves.
                out.back().closed = true;
                ++pi;
                break;
        }
    }
    return out;
}

}  // namespace cascade::render
