// BorderRenderer: draws the walls between cells as one mesh: a bar on each wall edge and a cap on
// each free end of a wall line, cut from one texture atlas. The node also carries a MeshFilter and a
// MeshRenderer (added when missing).
//
//   walls->Rebuild(wall->verticalWalls, wall->horizontalWalls);
#pragma once

#include <memory>
#include <vector>

#include "core/int2.h"
#include "core/sorting_layer.h"
#include "field/mesh_builder.h"
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_parts.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class BorderRenderer : public Part {
    CASCADE_PART(BorderRenderer)
public:
    using Point = MeshPoint;
    using Face = MeshFace;
    using Triangle = MeshTriangle;

    // Run time: the built mesh, made on first use and named after the node + "_BRMesh".
    std::shared_ptr<Mesh> mesh;

    std::shared_ptr<Material> material;  // put on the renderer at every rebuild
    SortingLayerAndOrder sorting;
    std::vector<int2> verticalBorders;    // cells whose left edge carries a wall
    std::vector<int2> horizontalBorders;  // cells whose bottom edge carries a wall
    // Shift and size of each kind of piece, in slot widths.
    Vector2 vBorderOffset{0.0f, 0.0f};
    Vector2 vBorderScale{0.2f, 1.0f};
    Vector2 hBorderOffset{0.0f, 0.0f};
    Vector2 hBorderScale{1.0f, 0.2f};
    bool corners = true;  // caps at the free wall ends
    Vector2 cornerOffset{0.0f, 0.0f};
    Vector2 cornerScale{0.2f, 0.2f};
    Rect vB, hB, cR;  // atlas areas of vertical bars, horizontal bars and caps

    // Stores both lists, then Rebuild().
    void Rebuild(std::vector<int2> vertical, std::vector<int2> horizontal);
    // Builds the bars and caps from scratch and hands the mesh to the parts.
    void Rebuild();
    // Empties both lists and the mesh.
    void Clear();
    // Authoring preview: the walls of the level list's last design (logged and skipped without one).
    void LoadLevel();

    MeshFilter* meshFilter() { return FindOrAddPart(node(), _meshFilter); }
    MeshRenderer* meshRenderer() { return FindOrAddPart(node(), _meshRenderer); }

private:
    Mesh& Ensure();
    void AddVerticalBars(std::vector<MeshPoint>& points, std::vector<MeshFace>& faces, float s) const;
    void AddHorizontalBars(std::vector<MeshPoint>& points, std::vector<MeshFace>& faces, float s) const;
    void AddCaps(std::vector<MeshPoint>& points, std::vector<MeshFace>& faces, float s) const;

    Handle<MeshFilter> _meshFilter;
    Handle<MeshRenderer> _meshRenderer;
};

}  // namespace cascade
