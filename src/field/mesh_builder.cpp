/*
 * Builds quads as index records over one shared point list and writes them into a mesh. AddPiece
 * appends four points and returns a face holding their indices, and FillMesh turns the list and
 * its faces into vertices and triangles. The list must not be reordered or shortened between the
 * two, or the faces refer to other points.
 */
#include "field/mesh_builder.h"

#include <cstdint>

#include "level/level_assistant.h"
#include "platform/log.h"
#include "session/project.h"

namespace cascade {

int MeshFace::GetPoint(Side side) const {
    switch (side) {
        case Side::TopRight: return tr;
        case Side::TopLeft: return tl;
        case Side::BottomLeft: return bl;
        case Side::BottomRight: return br;
        default: return none;
    }
}

std::optional<std::pair<int, int>> MeshFace::GetBorder(Side side) const {
    switch (side) {
        case Side::Right: return std::pair{br, tr};
        case Side::Top: return std::pair{tr, tl};
        case Side::Left: return std::pair{bl, tl};
        case Side::Bottom: return std::pair{bl, br};
        default: return std::nullopt;
    }
}

// Corners lie half a size from the centre: centre (1, 2) with size (2, 4) gives bl (0, 0) and tr
// (2, 4). On an empty list the face gets bl 0, br 1, tl 2, tr 3.
MeshFace AddPiece(std::vector<MeshPoint>& points, Vector2 centre, Vector2 size, const Rect& area, int sortID) {
    auto add = [&](float dx, float dy, Vector2 uv) {
        MeshPoint p;
        p.position = Vector3(centre.x + dx * size.x / 2, centre.y + dy * size.y / 2, 0.0f);
        p.uv2 = uv;
        points.push_back(p);
        return static_cast<int>(points.size()) - 1;
    };
    MeshFace face;
    face.sortID = sortID;
    face.bl = add(-1, -1, {area.xMin(), area.yMin()});
    face.br = add(1, -1, {area.xMax(), area.yMin()});
    face.tl = add(-1, 1, {area.xMin(), area.yMax()});
    face.tr = add(1, 1, {area.xMax(), area.yMax()});
    return face;
}

void FillMesh(Mesh& mesh, std::vector<MeshPoint>& points, const std::vector<MeshFace>& faces, bool withUv2) {
    mesh.vertices.clear();
    mesh.uv0.clear();
    mesh.uv1.clear();
    mesh.triangles.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Ids are set before the faces are walked, because the triangles below are written from
        // them.
        points[i].id = static_cast<int>(i);
        mesh.vertices.push_back(points[i].position);
        mesh.uv0.push_back(points[i].uv1);
        if (withUv2) mesh.uv1.push_back(points[i].uv2);
    }
    const int count = static_cast<int>(points.size());
    for (const MeshFace& face : faces) {
        const std::array<int, 6> indices = face.Indices();
        bool complete = true;
        // Tested before the lookup, since an index of -1 or past the list would read outside
        // `points`.
        for (int index : indices) complete = complete && index >= 0 && index < count;
        if (!complete) continue;  // a face without all four corners has no surface
        for (int index : indices) mesh.triangles.push_back(static_cast<std::uint32_t>(points[index].id));
    }
    mesh.RecalculateNormals();
}

// A filled slot keeps its mesh and its first name; `name` is then ignored.
Mesh& EnsureMesh(std::shared_ptr<Mesh>& slot, const std::string& name) {
    if (!slot) {
        slot = std::make_shared<Mesh>();
        slot->name = name;
    }
    return *slot;
}

std::shared_ptr<LevelDesign> LastListedDesign() {
    LevelAssistant* list = LevelAssistant::main();
    if (!list || list->designs.empty()) {
        Log::Warning("No level list to preview");
        return nullptr;
    }
    // Levels count from 1 in these calls, so with 12 designs the last is 12.
    const int last = static_cast<int>(list->designs.size());
    list->loadOneLevel(last);
    return list->GetDesign(last);
}

float SlotSpacing() {
    const Project* project = Project::main();
    return project ? project->slot_offset : 0.7f;
}

}  // namespace cascade
