/*
 * Turns a list of grid cells into one mesh: a surface quad per distinct cell, strips along the
 * outline and pieces at its corners. SlotRenderer holds the settings and the mesh; its Rebuild
 * runs a short-lived SurfaceBuilder over them and hands the result to the node's MeshFilter and
 * MeshRenderer. The builder's steps share one point list and refer to it by index, so moving a
 * point moves it for whatever uses it. Their order matters: strips and corner pieces are placed on
 * points the offsets have already moved.
 */
#include "field/slot_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/int2_field.h"
#include "level/level_design.h"

namespace cascade {

CASCADE_REGISTER_PART(SlotRenderer, ILiveContent, [](auto& fields) {
    fields.Add("material", &SlotRenderer::material)
        .Add("rewriteMaterial", &SlotRenderer::rewriteMaterial)
        .Add("sorting", &SlotRenderer::sorting)
        .Add("slots", &SlotRenderer::slots)
        .Add("offsetLeft", &SlotRenderer::offsetLeft)
        .Add("offsetRight", &SlotRenderer::offsetRight)
        .Add("offsetTop", &SlotRenderer::offsetTop)
        .Add("offsetBottom", &SlotRenderer::offsetBottom)
        .Add("sizeLeft", &SlotRenderer::sizeLeft)
        .Add("sizeRight", &SlotRenderer::sizeRight)
        .Add("sizeTop", &SlotRenderer::sizeTop)
        .Add("sizeBottom", &SlotRenderer::sizeBottom)
        .Add("oTL", &SlotRenderer::oTL)
        .Add("oTR", &SlotRenderer::oTR)
        .Add("oBL", &SlotRenderer::oBL)
        .Add("oBR", &SlotRenderer::oBR)
        .Add("iTL", &SlotRenderer::iTL)
        .Add("iTR", &SlotRenderer::iTR)
        .Add("iBL", &SlotRenderer::iBL)
        .Add("iBR", &SlotRenderer::iBR)
        .Add("BL", &SlotRenderer::BL)
        .Add("BR", &SlotRenderer::BR)
        .Add("BB", &SlotRenderer::BB)
        .Add("BT", &SlotRenderer::BT);
})

namespace {

// A covered cell, or a stand-alone cell that only carries a bridging corner.
struct Cell {
    int2 coord;
    MeshFace face;
    std::vector<Side> near;  // sides whose neighbouring cell is covered too
    int sortID = 0;

    bool Near(Side side) const { return std::find(near.begin(), near.end(), side) != near.end(); }
    void Forget(Side side) { near.erase(std::remove(near.begin(), near.end(), side), near.end()); }
};

// A straight side is an edge of the outline and calls for a strip; a slanted side is a corner and
// calls for a corner piece, with outer choosing its atlas area.
struct Border {
    std::size_t cell = 0;  // index into the builder's cells
    Side side = Side::Null;
    bool outer = false;
};

// One rebuild: the steps run in order over the renderer's settings.
class SurfaceBuilder {
public:
    SurfaceBuilder(const SlotRenderer& renderer, float s) : r_(renderer), s_(s) {}

    void Build(const std::vector<int2>& slots, Mesh& mesh) {
        MakeCells(slots);
        const bool anyOffset =
            r_.offsetLeft > 0 || r_.offsetRight > 0 || r_.offsetTop > 0 || r_.offsetBottom > 0;
        const bool noOffset =
            r_.offsetLeft == 0 && r_.offsetRight == 0 && r_.offsetTop == 0 && r_.offsetBottom == 0;
        // Splitting must come before FindBorders, which skips diagonals still listed as near: once
        // they are forgotten, both cells get ordinary outer corners there.
        if (anyOffset) SplitDiagonalTouches();
        FindBorders();
        if (noOffset) BridgeDiagonalTouches();
        // Taken after the split, which adds surface points, and before the pieces, whose points
        // follow in the same list; Assemble uses it to tell the two kinds apart.
        surfacePoints_ = points_.size();
        PullOutlineIn();
        AddCornerPieces();
        AddStrips();
        Assemble(mesh);
    }

private:
    Vector3 Corner(int2 grid) const {
        return {s_ * static_cast<float>(grid.x), s_ * static_cast<float>(grid.y), 0.0f};
    }

    // Cells in the given order (a cell listed again is the same cell), corners shared by position.
    void MakeCells(const std::vector<int2>& slots) {
        const std::unordered_set<int2> covered(slots.begin(), slots.end());
        std::unordered_map<int2, int> pointAt;
        // Returns the index of the point at a grid corner, creating it on first use. Cells (0, 0)
        // and (1, 0) share (1, 0) and (1, 1), so the pair has six points rather than eight and
        // stays joined when one moves.
        auto shared = [&](int2 grid) {
            const auto [it, added] = pointAt.emplace(grid, static_cast<int>(points_.size()));
            if (added) points_.push_back(MeshPoint{Corner(grid), 0, {}, {}});
            return it->second;
        };
        for (int2 c : slots) {
            if (!index_.emplace(c, cells_.size()).second) continue;
            Cell cell;
            cell.coord = c;
            // Rows weigh 100 so that ascending order runs from the top row down: (3, 2) gives -197
            // and (0, 1) gives -100. This holds while columns differ by less than 100.
            cell.sortID = c.x - 100 * c.y;
            for (Side side : Utils::allSides)
                if (covered.count(c + side)) cell.near.push_back(side);
            cell.face.sortID = cell.sortID;
            cell.face.bl = shared(c);
            cell.face.br = shared(c + int2{1, 0});
            cell.face.tl = shared(c + int2{0, 1});
            cell.face.tr = shared(c + int2{1, 1});
            cells_.push_back(std::move(cell));
        }
        covered_ = cells_.size();
    }

    Cell& CellAt(int2 coord) { return cells_[index_.at(coord)]; }

    // A cell touching another only at a corner gets its own copy of that corner, so that pulling the
    // outline in separates the two.
    void SplitDiagonalTouches() {
        // The two upper diagonals are enough, as a touching pair is met from its lower cell. With
        // (0, 0) and (1, 1) alone, the lower cell takes the copy; a spacing of 100 and offsets of
        // 0.1 then put the two corners at (90, 90) and (110, 110).
        for (std::size_t i = 0; i < covered_; ++i) {
            Cell& cell = cells_[i];
            if (cell.Near(Side::TopRight) && !cell.Near(Side::Right) && !cell.Near(Side::Top)) {
                points_.push_back(points_[cell.face.tr].Clone());
                cell.face.tr = static_cast<int>(points_.size()) - 1;
                // Both cells drop the link, or FindBorders would leave out the corner and
                // AddStrips would shorten the strips beside it.
                CellAt(cell.coord + int2{1, 1}).Forget(Side::BottomLeft);
                cell.Forget(Side::TopRight);
            }
            if (cell.Near(Side::TopLeft) && !cell.Near(Side::Left) && !cell.Near(Side::Top)) {
                points_.push_back(points_[cell.face.tl].Clone());
                cell.face.tl = static_cast<int>(points_.size()) - 1;
                CellAt(cell.coord + int2{-1, 1}).Forget(Side::BottomRight);
                cell.Forget(Side::TopLeft);
            }
        }
    }

    void FindBorders() {
        for (std::size_t i = 0; i < covered_; ++i) {
            const Cell& cell = cells_[i];
            for (Side side : Utils::allSides) {
                if (cell.Near(side)) continue;
                if (Utils::IsStraight(side)) {
                    borders_.push_back({i, side, !cell.Near(Utils::RotateSide(side, 1))});
                    continue;
                }
                const bool before = cell.Near(Utils::RotateSide(side, -1));
                const bool after = cell.Near(Utils::RotateSide(side, 1));
                // Both adjoining sides covered make an inner corner, neither makes an outer one;
                // with just one covered the outline runs straight past. In the L of (0, 0), (1,
                // 0), (1, 1), cell (1, 0) gets an inner corner at its top left.
                if (before == after) borders_.push_back({i, side, !before});
            }
        }
    }

    // A stand-alone cell whose face has only the corner `point` on `side`, carrying an inner corner.
    void AddBridge(int2 coord, int sortID, Side side, int point) {
        Cell cell;
        cell.coord = coord;
        cell.sortID = sortID;
        cell.face.sortID = sortID;
        if (side == Side::TopLeft) cell.face.tl = point;
        if (side == Side::TopRight) cell.face.tr = point;
        if (side == Side::BottomLeft) cell.face.bl = point;
        if (side == Side::BottomRight) cell.face.br = point;
        cells_.push_back(std::move(cell));
        // A bridge is listed with a slanted side only, so the steps that read a whole edge never
        // meet its missing corners.
        borders_.push_back({cells_.size() - 1, side, false});
    }

    // Two cells touching at a corner keep one shared point; the two empty cells beside it get
    // inner corner pieces so the outline runs on through the point.
    void BridgeDiagonalTouches() {
        for (std::size_t i = 0; i < covered_; ++i) {
            const Cell cell = cells_[i];  // a copy: AddBridge grows the list
            if (cell.Near(Side::TopRight) && !cell.Near(Side::Right) && !cell.Near(Side::Top)) {
                // For cells (0, 0) and (1, 1) the shared point is the top left of (1, 0) and the
                // bottom right of (0, 1). Pieces extend outward from the point, so the bridge at
                // (1, 0) draws into (0, 1) and the other way round.
                AddBridge(cell.coord + int2{1, 0}, cell.sortID, Side::TopLeft, cell.face.tr);
                AddBridge(cell.coord + int2{0, 1}, cell.sortID, Side::BottomRight, cell.face.tr);
            }
            if (cell.Near(Side::TopLeft) && !cell.Near(Side::Left) && !cell.Near(Side::Top)) {
                AddBridge(cell.coord + int2{-1, 0}, cell.sortID, Side::TopRight, cell.face.tl);
                AddBridge(cell.coord + int2{0, 1}, cell.sortID, Side::BottomLeft, cell.face.tl);
            }
        }
    }

    // Every point on an outline side moves inward by that side's offset, once, however many borders
    // share it.
    void PullOutlineIn() {
        for (Side side : Utils::straightSides) {
            // Neighbouring borders on one side share a point, hence the list of those already
            // taken. A corner still moves once per side it lies on: in the L of (0, 0), (1, 0),
            // (1, 1), the point (1, 1) goes down by offsetTop and right by offsetLeft.
            std::vector<int> moving;
            for (const Border& border : borders_) {
                if (border.side != side) continue;
                const auto edge = cells_[border.cell].face.GetBorder(side);
                for (int p : {edge->first, edge->second})
                    if (std::find(moving.begin(), moving.end(), p) == moving.end()) moving.push_back(p);
            }
            for (int p : moving) Move(points_[p].position, side, Inward(side));
        }
    }

    float Inward(Side side) const {
        switch (side) {
            case Side::Right: return r_.offsetRight;
            case Side::Top: return r_.offsetTop;
            case Side::Left: return r_.offsetLeft;
            default: return r_.offsetBottom;
        }
    }

    // Moves a point on the outline side `side` inward by `amount` slot widths.
    void Move(Vector3& position, Side side, float amount) const {
        position.x -= static_cast<float>(Utils::X(side)) * s_ * amount;
        position.y -= static_cast<float>(Utils::Y(side)) * s_ * amount;
    }

    void AddCornerPieces() {
        for (Side d : Utils::slantedSides) {
            // A corner piece is as wide as the strip on its horizontal side and as high as the one
            // on its vertical side; if either size is zero, the corner stays bare.
            const float w = s_ * r_.BorderSize(Utils::Horizontal(d));
            const float h = s_ * r_.BorderSize(Utils::Vertical(d));
            if (w == 0 || h == 0) continue;
            for (const Border& border : borders_) {
                if (border.side != d) continue;
                const Cell& cell = cells_[border.cell];
                const int p = cell.face.GetPoint(d);
                if (p == MeshFace::none) continue;
                // A copy, since AddPiece is handed the point list to extend and may move its
                // storage.
                const Vector2 at = points_[p].position.xy();
                const Vector2 centre = at + Vector2(static_cast<float>(Utils::X(d)) * w / 2,
                                                    static_cast<float>(Utils::Y(d)) * h / 2);
                const Rect& area = border.outer ? r_.OuterCornerRect(d) : r_.InnerCornerRect(d);
                cornerFaces_.push_back(AddPiece(points_, centre, {w, h}, area, cell.sortID));
            }
        }
    }

    void AddStrips() {
        for (Side e : Utils::straightSides) {
            const float across = s_ * r_.BorderSize(e);
            if (across == 0) continue;
            for (const Border& border : borders_) {
                if (border.side != e) continue;
                const Cell& cell = cells_[border.cell];
                const auto [p, q] = *cell.face.GetBorder(e);
                // With a spacing of 80, no offsets and a sizeTop of 0.25, the top of cell (0, 0)
                // runs from (0, 80) to (80, 80), and its strip is 80 by 20 around (40, 90).
                const Vector2 a = points_[p].position.xy(), b = points_[q].position.xy();
                const bool sideways = Utils::X(e) != 0;
                const Vector2 size = sideways ? Vector2(across, std::abs(a.y - b.y)) : Vector2(std::abs(a.x - b.x), across);
                const Vector2 outward(static_cast<float>(Utils::X(e)) * size.x / 2,
                                      static_cast<float>(Utils::Y(e)) * size.y / 2);
                // The atlas area is taken from the opposite side: a strip on the outline's top
                // uses BB, one on its left uses BR.
                MeshFace strip = AddPiece(points_, (a + b) / 2 + outward, size, r_.BorderRect(Utils::MirrorSide(e)),
                                          cell.sortID);
                // A covered diagonal neighbour means an inner corner or a diagonal touch at that
                // end. For a strip on Top with TopRight covered, the end on Right is shortened.
                for (int k : {-1, 1})
                    if (cell.Near(Utils::RotateSide(e, k))) ShortenStrip(strip, Utils::RotateSide(e, 2 * k));
                stripFaces_.push_back(strip);
            }
        }
    }

    // The strip stops where the diagonal neighbour's own strip runs: its end on side f moves back by
    // the width of the neighbour's strip on the opposite side.
    void ShortenStrip(const MeshFace& strip, Side f) {
        const auto [p, q] = *strip.GetBorder(f);
        // A Top strip gives up sizeLeft at its right end: with a spacing of 80 and a sizeLeft of
        // 0.25, a strip 80 wide keeps 60. An inner corner piece of that same width takes the gap.
        const float width = r_.BorderSize(Utils::MirrorSide(f));
        Move(points_[p].position, f, width);
        Move(points_[q].position, f, width);
    }

    void Assemble(Mesh& mesh) {
        for (std::size_t i = 0; i < surfacePoints_; ++i) points_[i].uv2 = {-1.0f, 0.0f};
        // Set after the pull and the shortening, which move points. The result is the position in
        // slot widths; a spacing of zero gives zeros instead of a division by zero.
        for (MeshPoint& p : points_) p.uv1 = s_ != 0 ? p.position.xy() / s_ : Vector2{};
        std::vector<MeshFace> faces;
        for (std::size_t i = 0; i < covered_; ++i) faces.push_back(cells_[i].face);
        // Faces of one cell share a sortID, and the stable sort keeps them in the order added
        // here: surface, corner pieces, strips.
        faces.insert(faces.end(), cornerFaces_.begin(), cornerFaces_.end());
        faces.insert(faces.end(), stripFaces_.begin(), stripFaces_.end());
        // Upper rows first, then left to right within a row.
        std::stable_sort(faces.begin(), faces.end(),
                         [](const MeshFace& a, const MeshFace& b) { return a.sortID < b.sortID; });
        FillMesh(mesh, points_, faces, true);
    }

    const SlotRenderer& r_;
    const float s_;
    std::vector<Cell> cells_;  // covered cells, then stand-alone ones
    std::size_t covered_ = 0;
    std::unordered_map<int2, std::size_t> index_;
    std::vector<MeshPoint> points_;
    std::size_t surfacePoints_ = 0;
    std::vector<Border> borders_;
    std::vector<MeshFace> cornerFaces_, stripFaces_;
};

}  // namespace

void SlotRenderer::Rebuild(std::vector<int2> cells) {
    slots = std::move(cells);
    Rebuild();
}

void SlotRenderer::Rebuild() {
    Mesh& built = Ensure();
    built.Clear();
    SurfaceBuilder(*this, SlotSpacing()).Build(slots, built);
    // The filter is given the mesh each time, as it may have just been added. If a part comes back
    // null, the mesh is still built.
    if (MeshFilter* filter = meshFilter()) filter->mesh = mesh;
    if (MeshRenderer* renderer = meshRenderer()) {
        if (rewriteMaterial) renderer->material = material;
        renderer->sortingLayerID = sorting.layerID;
        renderer->sortingOrder = sorting.order;
    }
}

void SlotRenderer::Clear() {
    slots.clear();
    Ensure().Clear();
    if (MeshFilter* filter = meshFilter()) filter->mesh = mesh;
}

void SlotRenderer::LoadLevel() {
    const std::shared_ptr<LevelDesign> design = LastListedDesign();
    if (!design) return;
    std::vector<int2> cells;
    for (const SlotSettings& slot : design->slots) cells.push_back(slot.position);
    Rebuild(std::move(cells));
}

Mesh& SlotRenderer::Ensure() {
    return EnsureMesh(mesh, (node() ? node()->name() : std::string()) + "_SRMesh");
}

// A diagonal side gives 0 instead of throwing, unlike the area lookups below.
float SlotRenderer::BorderSize(Side side) const {
    switch (side) {
        case Side::Right: return sizeRight;
        case Side::Top: return sizeTop;
        case Side::Left: return sizeLeft;
        case Side::Bottom: return sizeBottom;
        default: return 0.0f;
    }
}

const Rect& SlotRenderer::BorderRect(Side side) const {
    switch (side) {
        case Side::Right: return BR;
        case Side::Top: return BT;
        case Side::Left: return BL;
        case Side::Bottom: return BB;
        default: throw std::invalid_argument("The side is not straight");
    }
}

// Swaps left and right: an inner corner at the top right takes iTL.
const Rect& SlotRenderer::InnerCornerRect(Side side) const {
    switch (side) {
        case Side::TopRight: return iTL;
        case Side::TopLeft: return iTR;
        case Side::BottomLeft: return iBR;
        case Side::BottomRight: return iBL;
        default: throw std::invalid_argument("The side is straight");
    }
}

// Swaps top and bottom instead: an outer corner at the top right takes oBR.
const Rect& SlotRenderer::OuterCornerRect(Side side) const {
    switch (side) {
        case Side::TopRight: return oBR;
        case Side::TopLeft: return oBL;
        case Side::BottomLeft: return oTL;
        case Side::BottomRight: return oTR;
        default: throw std::invalid_argument("The side is straight");
    }
}

}  // namespace cascade
