// Mesh: the vertex data of one drawable shape, built by the game and read by the renderer. Triangles
// are three vertex indices each; uv0 and uv1 are the two texture channels, one entry per vertex when
// used, empty otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace cascade {

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv0, uv1;
    std::vector<Vector3> normals;
    std::vector<std::uint32_t> triangles;

    // Empties every list; the name stays.
    void Clear();
    // One normal per vertex: the normalised sum of the normals of the triangles that use it, each
    // triangle's normal taken on the side of the camera (z ≤ 0; the camera looks along +z). The game
    // draws its meshes from both sides and some builders wind their pieces either way, so a flat mesh
    // in the xy plane gets (0, 0, -1) everywhere whatever its winding. A vertex in no triangle, or
    // only in degenerate ones, also gets (0, 0, -1). Triangles naming a missing vertex are skipped.
    void RecalculateNormals();
};

}  // namespace cascade
