// What the field's mesh builders (slot surfaces, walls) share: the point and face records they
// assemble, writing them into a mesh, the node's mesh parts, and the spacing of the slots.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/side.h"
#include "platform/math.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_parts.h"
#include "platform/scene/handle.h"
#include "platform/scene/node.h"

namespace cascade {

class LevelDesign;

// A vertex being built: `id` is its index in the mesh, uv1 and uv2 its two texture coordinates.
struct MeshPoint {
    Vector3 position;
    int id = 0;
    Vector2 uv1;
    Vector2 uv2;

    MeshPoint Clone() const { return *this; }
};

// Three corners of a face.
struct MeshTriangle {
    int a = -1, b = -1, c = -1;
};

// A quad between four points, each an index into the builder's point list (`none` when the face
// lacks that corner). Faces that share a point move together when the point moves.
struct MeshFace {
    static constexpr int none = -1;

    int sortID = 0;
    int bl = none, br = none, tl = none, tr = none;

    // The corner on a diagonal side; none for a straight side.
    int GetPoint(Side side) const;
    // The edge on a straight side: Right (br, tr), Top (tr, tl), Left (bl, tl), Bottom (bl, br);
    // nothing for a diagonal.
    std::optional<std::pair<int, int>> GetBorder(Side side) const;
    std::array<MeshTriangle, 2> Triangles() const { return {{{br, bl, tl}, {tl, tr, br}}}; }
    // The six point ids of the two triangles: (br, bl, tl, tl, tr, br).
    std::array<int, 6> Indices() const { return {br, bl, tl, tl, tr, br}; }
};

// Four new points of an axis-aligned piece centred at `centre`, appended to `points`, with uv2 from
// the corners of `area` (bl: xMin, yMin … tr: xMax, yMax); the face refers to them.
MeshFace AddPiece(std::vector<MeshPoint>& points, Vector2 centre, Vector2 size, const Rect& area, int sortID);

// Numbers the points, then fills the mesh: vertices, texture channel 0 from uv1 (and channel 1 from
// uv2 with `withUv2`), the faces' triangles in order, and normals.
void FillMesh(Mesh& mesh, std::vector<MeshPoint>& points, const std::vector<MeshFace>& faces, bool withUv2);

// The mesh held in `slot`, made and named on first use.
Mesh& EnsureMesh(std::shared_ptr<Mesh>& slot, const std::string& name);

// The node's part of that kind, cached in `cache`; added to the node when it has none.
template <typename T>
T* FindOrAddPart(Node* node, Handle<T>& cache) {
    if (cache) return cache.get();
    if (!node) return nullptr;
    T* part = node->GetPart<T>();
    if (!part) part = node->AddPart<T>();
    cache = Handle<T>(part);
    return part;
}

// Authoring previews: the full design of the level list's last level, read from its file; absent
// (with a warning) when there is no level list or it is empty. A missing or malformed file throws.
std::shared_ptr<LevelDesign> LastListedDesign();

// The distance between slot centres in scene units: the project's setting, 0.7 without a project.
float SlotSpacing();

}  // namespace cascade
