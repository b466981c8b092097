/*
 * Empties a mesh's lists and rebuilds its normals by summing triangle normals per vertex, then
 * scaling each sum to unit length.
 */
#include "platform/render/mesh.h"

#include <cstddef>

namespace cascade {

namespace {

constexpr Vector3 kTowardCamera{0.0f, 0.0f, -1.0f};

Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

void Mesh::Clear() {
    vertices.clear();
    uv0.clear();
    uv1.clear();
    normals.clear();
    triangles.clear();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    const std::size_t count = vertices.size();
    // One or two indices left over at the end form no triangle and are ignored.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a >= count || b >= count || c >= count) continue;
        // Area-weighted: the cross product's length is twice the triangle's area.
        Vector3 n = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // Flipped before summing, or neighbours of opposite winding would cancel out. The triangle
        // (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), turned to (0,0,-1).
        if (n.z > 0.0f) n = -n;
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        const float length = n.Magnitude();
        // A sum of almost no length has no direction to scale.
        n = length > 1e-12f ? n / length : kTowardCamera;
    }
}

}  // namespace cascade
