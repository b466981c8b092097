/*
 * Turns two lists of cells into textured quads in a single mesh. The lists come from the caller
 * or, through LoadLevel, from a level design, and they stay stored, so Rebuild without arguments
 * can redraw after other fields change. A rebuild gathers points and faces for bars, then caps,
 * fills the mesh and hands it to the filter and renderer. Positions stay in slot units until
 * AddQuad multiplies them by the slot spacing.
 */
#include "field/border_renderer.h"

#include <unordered_set>
#include <utility>

#include "core/int2_field.h"
#include "field/wall.h"
#include "level/level_design.h"

namespace cascade {

// The mesh is not registered, since Rebuild makes it again from the fields listed here.
CASCADE_REGISTER_PART(BorderRenderer, Part, [](auto& fields) {
    fields.Add("material", &BorderRenderer::material)
        .Add("sorting", &BorderRenderer::sorting)
        .Add("verticalBorders", &BorderRenderer::verticalBorders)
        .Add("horizontalBorders", &BorderRenderer::horizontalBorders)
        .Add("vBorderOffset", &BorderRenderer::vBorderOffset)
        .Add("vBorderScale", &BorderRenderer::vBorderScale)
        .Add("hBorderOffset", &BorderRenderer::hBorderOffset)
        .Add("hBorderScale", &BorderRenderer::hBorderScale)
        .Add("corners", &BorderRenderer::corners)
        .Add("cornerOffset", &BorderRenderer::cornerOffset)
        .Add("cornerScale", &BorderRenderer::cornerScale)
        .Add("vB", &BorderRenderer::vB)
        .Add("hB", &BorderRenderer::hB)
        .Add("cR", &BorderRenderer::cR);
})

namespace {

// Where a piece's corners lie, in slot units: x of its left (bl, tl) and right (br, tr) points, y of
// its lower-named (bl, br) and upper-named (tl, tr) points.
struct Quad {
    float left, right, lower, upper;
};

// A piece centred at `centre` with `scale`; `flipped` swaps which row the bl/br points take.
Quad Around(Vector2 centre, Vector2 scale, bool flipped = false) {
    const float below = centre.y - scale.y / 2, above = centre.y + scale.y / 2;
    // Flipping exchanges only the y values, so bl and br lie above tl and tr while left and right
    // stay put.
    return {centre.x - scale.x / 2, centre.x + scale.x / 2, flipped ? above : below, flipped ? below : above};
}

// Four new points at the quad's corners; uv1 takes u from the area's xMin (left points) or xMax
// (right points) and v = vLower for bl and br, vUpper for tl and tr.
MeshFace AddQuad(std::vector<MeshPoint>& points, float s, Quad at, const Rect& area, float vLower, float vUpper) {
    // Returns the new point's index, which is what a face stores. Quads share no points, so pieces
    // that touch can still take their uv from different atlas areas.
    auto add = [&](float x, float y, float u, float v) {
        MeshPoint p;
        p.position = Vector3(s * x, s * y, 0.0f);
        p.uv1 = {u, v};
        points.push_back(p);
        return static_cast<int>(points.size()) - 1;
    };
    MeshFace face;
    face.bl = add(at.left, at.lower, area.xMin(), vLower);
    face.br = add(at.right, at.lower, area.xMax(), vLower);
    face.tl = add(at.left, at.upper, area.xMin(), vUpper);
    face.tr = add(at.right, at.upper, area.xMax(), vUpper);
    return face;
}

Vector2 ToVector(int2 c) {
    return {static_cast<float>(c.x), static_cast<float>(c.y)};
}

}  // namespace

void BorderRenderer::Rebuild(std::vector<int2> vertical, std::vector<int2> horizontal) {
    // Both lists arrive by value, so passing this object's own lists is fine.
    verticalBorders = std::move(vertical);
    horizontalBorders = std::move(horizontal);
    Rebuild();
}

void BorderRenderer::Rebuild() {
    Mesh& built = Ensure();
    built.Clear();
    const float s = SlotSpacing();
    std::vector<MeshPoint> points;
    std::vector<MeshFace> faces;
    // Caps go in last, so their faces follow those of the bars they overlap.
    AddVerticalBars(points, faces, s);
    AddHorizontalBars(points, faces, s);
    AddCaps(points, faces, s);
    FillMesh(built, points, faces, false);
    if (MeshFilter* filter = meshFilter()) filter->mesh = mesh;
    if (MeshRenderer* renderer = meshRenderer()) {
        // Assigning another material or sorting to this object reaches the renderer here, not at
        // the time of the assignment; Clear leaves both as they were.
        renderer->material = material;
        renderer->sortingLayerID = sorting.layerID;
        renderer->sortingOrder = sorting.order;
    }
}

// Each bar is centred on its cell's left edge.
void BorderRenderer::AddVerticalBars(std::vector<MeshPoint>& points, std::vector<MeshFace>& faces, float s) const {
    // A zero in either direction switches this kind of piece off, as it would have no area.
    if (vBorderScale.x == 0 || vBorderScale.y == 0) return;
    for (int2 c : verticalBorders) {
        // With the default offset and scale, cell (3, 2) gives centre (3, 2.5) and a bar from x
        // 2.9 to 3.1 and y 2 to 3.
        const Vector2 centre = vBorderOffset + ToVector(c) + Vector2(0.0f, 0.5f);
        // For an area with y from 0.25 to 0.75, the bottom points get v 0.75 and the top ones
        // 0.25.
        faces.push_back(AddQuad(points, s, Around(centre, vBorderScale), vB, 1 - vB.yMin(), 1 - vB.yMax()));
    }
}

// Each bar is centred on its cell's bottom edge.
void BorderRenderer::AddHorizontalBars(std::vector<MeshPoint>& points, std::vector<MeshFace>& faces,
                                       float s) const {
    if (hBorderScale.x == 0 || hBorderScale.y == 0) return;
    for (int2 c : horizontalBorders) {
        // Cell (3, 2) gives centre (3.5, 2) by default, so the bar spans x 3 to 4 and y 1.9 to
        // 2.1.
        const Vector2 centre = hBorderOffset + ToVector(c) + Vector2(0.5f, 0.0f);
        // The v order is the reverse of the vertical bars': here the bottom points take 1 - yMax.
        faces.push_back(AddQuad(points, s, Around(centre, hBorderScale), hB, 1 - hB.yMax(), 1 - hB.yMin()));
    }
}

// One cap on every grid point where a wall line ends, in order of first appearance.
void BorderRenderer::AddCaps(std::vector<MeshPoint>& points, std::vector<MeshFace>& faces, float s) const {
    if (!corners || cornerScale.x == 0 || cornerScale.y == 0) return;
    // The sets answer the neighbour tests quickly; the loops run over the lists, which keeps the
    // cap order fixed.
    const std::unordered_set<int2> horizontal(horizontalBorders.begin(), horizontalBorders.end());
    const std::unordered_set<int2> vertical(verticalBorders.begin(), verticalBorders.end());
    std::vector<int2> ends;
    std::unordered_set<int2> seen;
    // Lines that end on the same grid point share one cap.
    auto end = [&](int2 grid) {
        if (seen.insert(grid).second) ends.push_back(grid);
    };
    // Walls at (0, 0) and (1, 0) form one line with ends at grid points (0, 0) and (2, 0). Only
    // horizontal neighbours are checked, so a line that stops against a vertical wall still gets
    // its cap.
    for (int2 w : horizontalBorders) {
        if (!horizontal.count(w + int2{-1, 0})) end(w);
        if (!horizontal.count(w + int2{1, 0})) end(w + int2{1, 0});
    }
    // The same test going upwards: a lone vertical wall at (0, 0) ends at (0, 0) and (0, 1).
    for (int2 w : verticalBorders) {
        if (!vertical.count(w + int2{0, -1})) end(w);
        if (!vertical.count(w + int2{0, 1})) end(w + int2{0, 1});
    }
    for (int2 grid : ends) {
        // The flipped rows together with this v order give the cap's lower edge 1 - yMax, as on
        // horizontal bars.
        const Quad at = Around(cornerOffset + ToVector(grid), cornerScale, true);
        faces.push_back(AddQuad(points, s, at, cR, 1 - cR.yMin(), 1 - cR.yMax()));
    }
}

void BorderRenderer::Clear() {
    verticalBorders.clear();
    horizontalBorders.clear();
    Ensure().Clear();
    if (MeshFilter* filter = meshFilter()) filter->mesh = mesh;
}

void BorderRenderer::LoadLevel() {
    const std::shared_ptr<LevelDesign> design = LastListedDesign();
    // Without a design the current walls stay as they are.
    if (!design) return;
    std::vector<int2> vertical, horizontal;
    for (LevelExtensionInfo& extension : design->extensions) {
        if (!dynamic_cast<const Wall*>(extension.prototype.get())) continue;
        for (const SlotExtension& entry : extension) {
            // A missing parameter counts as no wall, and one entry can add to both lists.
            const LevelParameter* v = entry.FindParameterByName(Wall::vertKey);
            const LevelParameter* h = entry.FindParameterByName(Wall::horizKey);
            if (v && v->Bool()) vertical.push_back(entry.coord);
            if (h && h->Bool()) horizontal.push_back(entry.coord);
        }
    }
    // Runs even when no wall was found, so those drawn before disappear.
    Rebuild(std::move(vertical), std::move(horizontal));
}

Mesh& BorderRenderer::Ensure() {
    // Without a node the name is just the suffix.
    return EnsureMesh(mesh, (node() ? node()->name() : std::string()) + "_BRMesh");
}

}  // namespace cascade
