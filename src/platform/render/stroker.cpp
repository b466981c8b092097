#include "platform/render/stroker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cascade::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
// The left-hand normal for a screen whose y grows downward is (d.y, -d.x); which side is which does not
// matter as long as both sides of a stroke use the same rule.
Vector2 Normal(Vector2 direction) {
    return {-direction.y, direction.x};
}

// Points on the arc around `centre` from `from` turning by `sweep` radians, `from` excluded.
void AppendArc(Vector2 centre, Vector2 from, float sweep, float tolerance, std::vector<Vector2>& out) {
    const Vector2 offset = from - centre;
    const float radius = offset.Magnitude();
    const float step = 2.0f * std::acos(std::clamp(1.0f - tolerance / std::max(radius, 1e-3f), -1.0f, 1.0f));
    const int pieces =
        std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / std::max(step, 1e-3f))), 1, 128);
    const float start = std::atan2(offset.y, offset.x);
    for (int i = 1; i <= pieces; ++i) {
        const float angle = start + sweep * static_cast<float>(i) / static_cast<float>(pieces);
        out.push_back(centre + Vector2{std::cos(angle), std::sin(angle)} * radius);
    }
}

// The line without repeated points (and, when closed, without a last point equal to the first).
std::vector<Vector2> DistinctPoints(const Polyline& line) {
    std::vector<Vector2> points;
    for (const Vector2 p : line.points) {
        if (points.empty() || Vector2::Distance(points.back(), p) > 1e-4f) points.push_back(p);
    }
    if (line.closed && points.size() > 1 && Vector2::Distance(points.back(), points.front()) <= 1e-4f) {
        points.pop_back();
    }
    return points;
}

// Joins the offset end of the segment arriving at `corner` (direction `in`) to the offset start of the one
// leaving it (direction `out`), on the normal side of the line.
void AppendJoin(Vector2 corner, Vector2 in, Vector2 out, float h, float tolerance,
                std::vector<Vector2>& side) {
    const Vector2 from = corner + Normal(in) * h, to = corner + Normal(out) * h;
    const float cross = Cross(in, out), dot = Vector2::Dot(in, out);
    if (std::fabs(cross) < 1e-6f && dot > 0.0f) {
        side.push_back(to);
        return;
    }
    side.push_back(from);
    if (cross > 0.0f) {  // turning toward this side: the inner side of the join
        side.push_back(corner);
        side.push_back(to);
        return;
    }
    const float sweep = std::fabs(cross) < 1e-6f ? -kPi : std::atan2(cross, dot);
    AppendArc(corner, from, sweep, tolerance, side);
}

// One side of the stroke, walking the points forward, offset along the normal.
std::vector<Vector2> OffsetSide(const std::vector<Vector2>& p, bool closed, float h, float tolerance) {
    std::vector<Vector2> side;
    const std::size_t n = p.size();
    const auto direction = [&](std::size_t i) { return (p[(i + 1) % n] - p[i]).Normalized(); };
    if (!closed) side.push_back(p[0] + Normal(direction(0)) * h);
    const std::size_t firstJoin = closed ? 0 : 1, endJoin = closed ? n : n - 1;
    for (std::size_t i = firstJoin; i < endJoin; ++i) {
        AppendJoin(p[i], direction((i + n - 1) % n), direction(i), h, tolerance, side);
    }
    if (!closed) side.push_back(p[n - 1] + Normal(direction(n - 2)) * h);
    return side;
}

void AppendDot(Vector2 centre, float h, float tolerance, std::vector<Polyline>& out) {
    Polyline dot{{centre + Vector2{h, 0.0f}}, true};
    AppendArc(centre, dot.points[0], 2.0f * kPi, tolerance, dot.points);
    out.push_back(std::move(dot));
}

}  // namespace

void StrokeOutline(const Polyline& line, float halfWidth, float tolerance, std::vector<Polyline>& out) {
    if (!(halfWidth > 0.0f) || !std::isfinite(halfWidth) || line.points.empty()) return;
    std::vector<Vector2> points = DistinctPoints(line);
    if (points.size() == 1) {
        AppendDot(points[0], halfWidth, tolerance, out);
        return;
    }
    const bool closed = line.closed && points.size() > 2;
    std::vector<Vector2> reversed(points.rbegin(), points.rend());
    std::vector<Vector2> forward = OffsetSide(points, closed, halfWidth, tolerance);
    std::vector<Vector2> backward = OffsetSide(reversed, closed, halfWidth, tolerance);
    if (closed) {
        out.push_back({std::move(forward), true});
        out.push_back({std::move(backward), true});
        return;
    }
    // One contour: a side, the round cap at the end, the other side back, the cap at the start.
    AppendArc(points.back(), forward.back(), -kPi, tolerance, forward);
    forward.pop_back();
    forward.insert(forward.end(), backward.begin(), backward.end());
    AppendArc(points.front(), backward.back(), -kPi, tolerance, forward);
    forward.pop_back();
    out.push_back({std::move(forward), true});
}

}  // namespace cascade::render
