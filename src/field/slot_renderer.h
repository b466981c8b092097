// SlotRenderer: covers a set of cells with one continuous surface mesh, with border strips along
// its outline and corner pieces at its corners cut from one texture atlas. Used for the field's
// background, the surfaces of ice, water, dirt and the like, and the tutorial highlight. The node
// also carries a MeshFilter and a MeshRenderer (added when missing).
//
//   renderer->Rebuild({{0, 0}, {1, 0}, {1, 1}});   // an L of three cells
#pragma once

#include <memory>
#include <vector>

#include "core/int2.h"
#include "core/live_content.h"
#include "core/side.h"
#include "core/sorting_layer.h"
#include "field/mesh_builder.h"
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_parts.h"

namespace cascade {

class SlotRenderer : public ILiveContent {
    CASCADE_PART(SlotRenderer)
public:
    using Point = MeshPoint;
    using Face = MeshFace;
    using Triangle = MeshTriangle;

    // Run time: the built mesh, made on first use and named after the node + "_SRMesh".
    std::shared_ptr<Mesh> mesh;

    std::shared_ptr<Material> material;  // the atlas
    bool rewriteMaterial = false;        // each rebuild also puts `material` on the renderer
    SortingLayerAndOrder sorting;
    std::vector<int2> slots;  // the cells to cover, in order
    // How far the outline is pulled inward on each side, in slot widths.
    float offsetLeft = 0.0f, offsetRight = 0.0f, offsetTop = 0.0f, offsetBottom = 0.0f;
    // Width of the border strip on each side, in slot widths; 0: no strip.
    float sizeLeft = 0.0f, sizeRight = 0.0f, sizeTop = 0.0f, sizeBottom = 0.0f;
    Rect oTL, oTR, oBL, oBR;  // atlas areas of the outer corner pieces
    Rect iTL, iTR, iBL, iBR;  // atlas areas of the inner corner pieces
    Rect BL, BR, BB, BT;      // atlas areas of the border strips

    // slots := cells, then Rebuild().
    void Rebuild(std::vector<int2> cells);
    // Builds the surface, strips and corners of `slots` from scratch and hands the mesh to the parts.
    void Rebuild();
    // Empties `slots` and the mesh.
    void Clear();
    // Authoring preview: the slots of the level list's last design (logged and skipped without one).
    void LoadLevel();

    // Atlas lookups per side. BorderRect throws "The side is not straight" for any other side; the
    // corner lookups throw "The side is straight" for any side that is not a diagonal.
    float BorderSize(Side side) const;
    const Rect& BorderRect(Side side) const;
    const Rect& InnerCornerRect(Side side) const;
    const Rect& OuterCornerRect(Side side) const;

    MeshFilter* meshFilter() { return FindOrAddPart(node(), _meshFilter); }
    MeshRenderer* meshRenderer() { return FindOrAddPart(node(), _meshRenderer); }

private:
    Mesh& Ensure();

    Handle<MeshFilter> _meshFilter;
    Handle<MeshRenderer> _meshRenderer;
};

}  // namespace cascade
