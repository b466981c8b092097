#include "field/line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace cascade {

CASCADE_REGISTER_PART(Line, Part, [](auto& fields) {
    fields.Add("type", &Line::type)
        .Add("smooth", &Line::smooth)
        .Add("smoothPower", &Line::smoothPower)
        .Add("points", &Line::points)
        .Add("Thickness", &Line::Thickness)
        .Add("loop", &Line::_loop);
})

namespace {

// Below this length a vector counts as no direction (the precision of Vector2::Normalized).
constexpr float kTiny = 1e-6f;
// A join sharper than this (a fold back) gets no mitre: its offset would grow without bound.
constexpr float kMinMitre = 1e-3f;

Vector2 TurnLeft(Vector2 v) {
    return {-v.y, v.x};
}

// The cubic Bézier curve through p0 and p3 with handles p1 and p2, at t.
Vector2 Bezier(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float t) {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

void AddQuadTriangles(std::vector<std::uint32_t>& triangles, std::uint32_t k) {
    for (std::uint32_t index : {k, k + 1, k + 2, k + 3, k + 2, k + 1}) triangles.push_back(index);
}

}  // namespace

void Line::SetThickness(float value) {
    if (value == _thickness) return;
    _thickness = value;
    changed = true;
}

void Line::SetLoop(bool value) {
    if (value == _loop) return;
    _loop = value;
    changed = true;
}

void Line::AddPoint(Vector2 point) {
    points.push_back(point);
    changed = true;
}

void Line::Clear() {
    points.clear();
    changed = true;
}

void Line::ChangePoint(int id, Vector2 point) {
    if (id < 0 || id >= static_cast<int>(points.size())) return;
    Vector2& current = points[static_cast<std::size_t>(id)];
    if (current == point) return;
    current = point;
    changed = true;
}

void Line::LateUpdate() {
    if (!changed) return;
    Refresh();
    changed = false;
}

void Line::Refresh() {
    if (!_mesh) {
        _mesh = std::make_shared<Mesh>();
        _mesh->name = "Line_" + std::to_string(std::hash<const Node*>{}(node()));
    }
    _mesh->Clear();
    if (type == ConnectionType::Thread) BuildThread(*_mesh);
    else BuildQuads(*_mesh);
    if (MeshFilter* meshFilter = filter()) meshFilter->mesh = _mesh;
}

Vector2 Line::GetPoint(int i, const std::vector<Vector2>& list) const {
    const int count = static_cast<int>(list.size());
    if (count == 0) return {};
    if (count == 1) return list[0];
    if (i < 0) return _loop ? list.back() : list[0] * 2 - list[1];
    if (i >= count) return _loop ? list.front() : list.back() * 2 - list[static_cast<std::size_t>(count - 2)];
    return list[static_cast<std::size_t>(i)];
}

// The points smoothed into a curve through every given point, or the points as they are.
std::vector<Vector2> Line::CurvePoints() const {
    const std::size_t n = points.size();
    if (smooth < 2 || n < 3) return points;
    const int steps = std::min(smooth, maxSmooth);
    // Handles follow the direction of the line through each inner point (the bisector of the
    // incoming and outgoing directions), so the curve leaves each point as smoothly as it arrives.
    std::vector<Vector2> handle(n);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Vector2 forward = points[i + 1] - points[i];
        Vector2 h = ((points[i] - points[i - 1]).Normalized() + forward.Normalized()).Normalized();
        if (Vector2::Dot(h, forward) < 0) h = -h;
        handle[i] = h;
    }
    std::vector<Vector2> out;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Vector2 a = points[i], b = points[i + 1];
        const float k = Vector2::Distance(a, b) * smoothPower;
        out.push_back(a);
        for (int j = 1; j < steps; ++j)
            out.push_back(Bezier(a, a + handle[i] * k, b - handle[i + 1] * k, b, static_cast<float>(j) / steps));
    }
    out.push_back(points.back());
    return out;
}

// Half the strip's width at a point, along the bisector of the join, lengthened so the strip keeps
// its width on both spans; it points to the left of the backward direction.
Vector2 Line::JoinOffset(Vector2 previous, Vector2 at, Vector2 next) const {
    Vector2 a = (previous - at).Normalized();
    Vector2 b = (next - at).Normalized();
    // A repeated point continues the line straight.
    if (a == Vector2{}) a = -b;
    if (b == Vector2{}) b = -a;
    Vector2 m = (a + b) / 2;
    if (m.Magnitude() < kTiny) m = TurnLeft(a);
    m = m.Normalized();
    const float phi = std::acos(std::clamp(Vector2::Dot(a, b), -1.0f, 1.0f)) * kRad2Deg;
    float c = std::cos((90.0f - phi / 2) * kDeg2Rad);
    const Vector2 left = TurnLeft(a);
    Vector2 direction = (m * Vector2::Dot(left, m)).Normalized();
    if (direction == Vector2{} || c < kMinMitre) {
        direction = left;
        c = 1;
    }
    return direction * (_thickness / c / 2);
}

void Line::BuildThread(Mesh& mesh) const {
    const std::vector<Vector2> path = CurvePoints();
    const int n = static_cast<int>(path.size());
    float length = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 g = path[static_cast<std::size_t>(i)];
        if (i > 0) length += Vector2::Distance(path[static_cast<std::size_t>(i - 1)], g);
        const Vector2 o = JoinOffset(GetPoint(i - 1, path), g, GetPoint(i + 1, path));
        mesh.vertices.push_back(g - o);
        mesh.vertices.push_back(g + o);
        mesh.uv0.push_back({1, length});
        mesh.uv0.push_back({0, length});
        if (i > 0) AddQuadTriangles(mesh.triangles, static_cast<std::uint32_t>(2 * (i - 1)));
    }
    if (_loop && n >= 2) {
        mesh.vertices.push_back(mesh.vertices[0]);
        mesh.vertices.push_back(mesh.vertices[1]);
        AddQuadTriangles(mesh.triangles, static_cast<std::uint32_t>(2 * (n - 1)));
        length += Vector2::Distance(path.back(), path.front());
        mesh.uv0.push_back({1, length});
        mesh.uv0.push_back({0, length});
    }
    // The texture runs from 0 at the start to 1 at the end.
    if (length > 0)
        for (Vector2& uv : mesh.uv0) uv.y /= length;
}

void Line::BuildQuads(Mesh& mesh) const {
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        const bool drawn = type == ConnectionType::Chain ? (i >= 1 || _loop) : (i % 2 == 1);
        if (!drawn) continue;
        const Vector2 p = GetPoint(i - 1, points), q = GetPoint(i, points);
        const Vector2 o = TurnLeft((q - p).Normalized()) * (_thickness / 2);
        const auto k = static_cast<std::uint32_t>(mesh.vertices.size());
        for (Vector2 v : {p + o, p - o, q + o, q - o}) mesh.vertices.push_back(v);
        for (Vector2 uv : {Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{1, 1}}) mesh.uv0.push_back(uv);
        AddQuadTriangles(mesh.triangles, k);
    }
}

}  // namespace cascade
