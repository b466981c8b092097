/*
 * Checks the mesh SlotRenderer builds from a list of cells: the surface, the strips along its
 * outline and the corner pieces. The fixture puts a Project and a renderer in a new scene and
 * gives each atlas area its own whole u, so Quads() can turn the mesh back into named rectangles
 * in slot units. A test sets the widths and offsets first, then calls Rebuild, and reads the mesh
 * last. A table of shapes covers the geometry; single tests cover face order, the mesh parts,
 * clearing, the lookups and loading from content.
 */
#include "field/slot_renderer.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/content.h"
#include "mesh_quads.h"
#include "platform/scene/scene.h"
#include "session/project.h"

namespace cascade::testing {
namespace {

// Quads() divides positions by this, so a bound of 1 in the tables below is 0.7 in the mesh.
constexpr float kS = 0.7f;  // the project's default slot spacing

// Each atlas area starts at its own whole u, so a piece's uv2 names the area it was cut from.
const std::array<std::string, 12> kAreas = {"oTL", "oTR", "oBL", "oBR", "iTL", "iTR",
                                            "iBL", "iBR", "BL",  "BR",  "BB",  "BT"};

// Strip widths in slot units. Braces fill them in the order left, right, top, bottom, and a case
// that gives {} gets 0.1 on all four sides.
struct Sizes {
    float left = 0.1f, right = 0.1f, top = 0.1f, bottom = 0.1f;
};

class SlotRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // kS has to match the spacing of this Project. With another spacing here, every bound that
        // Quads() computes would be off by the same factor.
        scene.CreateNode("Project")->AddPart<Project>();
        renderer = scene.CreateNode("Field")->AddPart<SlotRenderer>();
        // The order must be that of kAreas, because the index k both places an area and later
        // names it. Swapping two entries in one list alone would swap the names of two pieces in
        // all results.
        Rect* areas[] = {&renderer->oTL, &renderer->oTR, &renderer->oBL, &renderer->oBR,
                         &renderer->iTL, &renderer->iTR, &renderer->iBL, &renderer->iBR,
                         &renderer->BL,  &renderer->BR,  &renderer->BB,  &renderer->BT};
        // Area k spans u from k to k + 0.5, so no two areas overlap. For example "iTR" is entry 5
        // and covers 5 to 5.5, and its bottom-left vertex carries u = 5 exactly.
        for (std::size_t k = 0; k < kAreas.size(); ++k) *areas[k] = Rect(static_cast<float>(k), 0.25f, 0.5f, 0.5f);
        SetSizes({});
    }

    void SetSizes(Sizes s) {
        renderer->sizeLeft = s.left;
        renderer->sizeRight = s.right;
        renderer->sizeTop = s.top;
        renderer->sizeBottom = s.bottom;
    }
    // The arguments run left, right, top, bottom, as in Sizes. An offset pulls the surface's
    // outline inwards on that side; the strips start at the moved outline.
    void SetOffsets(float left, float right, float top, float bottom) {
        renderer->offsetLeft = left;
        renderer->offsetRight = right;
        renderer->offsetTop = top;
        renderer->offsetBottom = bottom;
    }

    // Dereferences the renderer's mesh, so Rebuild or Clear must have run first.
    const Mesh& mesh() const { return *renderer->mesh; }

    // Names each quad from the uv1 of its bottom-left vertex. The mesh is read as it stands, so
    // call this again after another Rebuild.
    std::vector<Quad> Quads() const {
        const Mesh& m = mesh();
        return QuadsOf(m, kS, [&](std::uint32_t v) -> std::string {
            const Vector2 uv = m.uv1.at(v);
            // This has to come before the cast: -1 + 0.5 is -0.5, which truncates to 0 and would
            // pass the surface off as "oTL".
            if (uv == Vector2(-1, 0)) return "surface";
            // Adding a half before truncating rounds to the nearest whole u, so a small float
            // error on either side of k still gives k.
            const auto k = static_cast<std::size_t>(uv.x + 0.5f);
            // A u beyond the table, such as 20.5, which becomes 21, reads as "?" instead of
            // indexing past the end.
            return k < kAreas.size() ? kAreas[k] : "?";
        });
    }

    // A new fixture is made for each test, so each starts with its own scene and renderer, and no
    // slots or mesh carry over.
    Scene scene;
    SlotRenderer* renderer = nullptr;
};

// One shape with its settings and the mesh it must give. The surface takes one quad per cell and
// shares its points between neighbours, so surfacePoints is less than four times the cells when
// cells touch: two side by side need 6, not 8.
struct ShapeCase {
    const char* name;
    std::vector<int2> slots;
    float offset;  // on every side
    Sizes sizes;
    std::vector<Quad> quads;
    bool exact;  // the quads are all there is (otherwise some of them)
    std::size_t quadCount;
    std::size_t surfacePoints;
};

// GoogleTest prints a parameter with this when a case fails, so the output shows the case's name
// rather than its bytes.
std::ostream& operator<<(std::ostream& out, const ShapeCase& c) {
    return out << c.name;
}

// Bounds are in slot units, with cell (x, y) covering x to x + 1 and y to y + 1. With an offset of
// 0.1 the surface of cell (0, 0) ends at 0.9, and a strip 0.1 wide reaches from there to 1, the
// cell's own edge. Cells that touch only at a corner share that point without offsets (7 points),
// but have one each with them (8). Widths of zero leave the surface alone, so the last case has 6
// quads for its 6 cells.
const ShapeCase kShapes[] = {
    {"OneCell",
     {{0, 0}},
     0.0f,
     {},
     {{"surface", 0, 0, 1, 1},
      {"BL", 1, 0, 1.1f, 1},        // right strip, outside the cell
      {"BB", 0, 1, 1, 1.1f},        // top
      {"BR", -0.1f, 0, 0, 1},       // left
      {"BT", 0, -0.1f, 1, 0},       // bottom
      {"oBR", 1, 1, 1.1f, 1.1f},    // top-right corner
      {"oBL", -0.1f, 1, 0, 1.1f},   // top-left
      {"oTL", -0.1f, -0.1f, 0, 0},  // bottom-left
      {"oTR", 1, -0.1f, 1.1f, 0}},  // bottom-right
     true,
     9,
     4},
    {"TwoByOne",
     {{0, 0}, {1, 0}},
     0.0f,
     {},
     {{"surface", 0, 0, 1, 1},
      {"surface", 1, 0, 2, 1},
      {"BL", 2, 0, 2.1f, 1},
      {"BB", 0, 1, 1, 1.1f},
      {"BB", 1, 1, 2, 1.1f},
      {"BR", -0.1f, 0, 0, 1},
      {"BT", 0, -0.1f, 1, 0},
      {"BT", 1, -0.1f, 2, 0},
      {"oBR", 2, 1, 2.1f, 1.1f},
      {"oBL", -0.1f, 1, 0, 1.1f},
      {"oTL", -0.1f, -0.1f, 0, 0},
      {"oTR", 2, -0.1f, 2.1f, 0}},
     true,
     12,
     6},
    {"L",
     {{0, 0}, {1, 0}, {1, 1}},
     0.0f,
     {},
     {{"surface", 0, 0, 1, 1},
      {"surface", 1, 0, 2, 1},
      {"surface", 1, 1, 2, 2},
      {"iTR", 0.9f, 1, 1, 1.1f},  // the one inner corner, in the missing cell's corner
      {"oBR", 2, 2, 2.1f, 2.1f},
      {"oBL", -0.1f, 1, 0, 1.1f},
      {"oBL", 0.9f, 2, 1, 2.1f},
      {"oTL", -0.1f, -0.1f, 0, 0},
      {"oTR", 2, -0.1f, 2.1f, 0},
      {"BL", 2, 0, 2.1f, 1},
      {"BL", 2, 1, 2.1f, 2},
      {"BB", 0, 1, 0.9f, 1.1f},  // stops at the inner corner
      {"BB", 1, 2, 2, 2.1f},
      {"BR", -0.1f, 0, 0, 1},
      {"BR", 0.9f, 1.1f, 1, 2},  // starts above the inner corner
      {"BT", 0, -0.1f, 1, 0},
      {"BT", 1, -0.1f, 2, 0}},
     true,
     17,
     8},
    {"CornerTouchSharesThePoint",
     {{0, 0}, {1, 1}},
     0.0f,
     {},
     {{"surface", 0, 0, 1, 1},
      {"surface", 1, 1, 2, 2},
      // the two bridging inner corners, in the empty cells beside the shared point (1, 1)
      {"iTR", 0.9f, 1, 1, 1.1f},
      {"iBL", 1, 0.9f, 1.1f, 1},
      {"BB", 0, 1, 0.9f, 1.1f},
      {"BR", 0.9f, 1.1f, 1, 2},
      {"BL", 1, 0, 1.1f, 0.9f},
      {"BT", 1.1f, 0.9f, 2, 1},
      {"BR", -0.1f, 0, 0, 1},
      {"BT", 0, -0.1f, 1, 0},
      {"BL", 2, 1, 2.1f, 2},
      {"BB", 1, 2, 2, 2.1f},
      {"oBL", -0.1f, 1, 0, 1.1f},
      {"oTL", -0.1f, -0.1f, 0, 0},
      {"oTR", 1, -0.1f, 1.1f, 0},
      {"oBR", 2, 2, 2.1f, 2.1f},
      {"oBL", 0.9f, 2, 1, 2.1f},
      {"oTR", 2, 0.9f, 2.1f, 1}},
     true,
     18,
     7},
    {"CornerTouchWithOffsetsSplits",
     {{0, 0}, {1, 1}},
     0.1f,
     {},
     {{"surface", 0.1f, 0.1f, 0.9f, 0.9f},
      {"surface", 1.1f, 1.1f, 1.9f, 1.9f},
      {"BL", 0.9f, 0.1f, 1, 0.9f},
      {"BB", 0.1f, 0.9f, 0.9f, 1},
      {"BR", 0, 0.1f, 0.1f, 0.9f},
      {"BT", 0.1f, 0, 0.9f, 0.1f},
      {"oBR", 0.9f, 0.9f, 1, 1},  // each cell has its own outer corner at the touch
      {"oBL", 0, 0.9f, 0.1f, 1},
      {"oTL", 0, 0, 0.1f, 0.1f},
      {"oTR", 0.9f, 0, 1, 0.1f},
      {"BL", 1.9f, 1.1f, 2, 1.9f},
      {"BB", 1.1f, 1.9f, 1.9f, 2},
      {"BR", 1, 1.1f, 1.1f, 1.9f},
      {"BT", 1.1f, 1, 1.9f, 1.1f},
      {"oBR", 1.9f, 1.9f, 2, 2},
      {"oBL", 1, 1.9f, 1.1f, 2},
      {"oTL", 1, 1, 1.1f, 1.1f},
      {"oTR", 1.9f, 1, 2, 1.1f}},
     true,
     18,
     8},
    {"StripsStopAtTheDiagonalNeighboursStrips",
     {{0, 0}, {1, 1}},
     0.0f,
     {0.2f, 0.1f, 0.1f, 0.3f},  // left, right, top, bottom
     {{"BL", 1, 0, 1.1f, 0.7f},     // right strip of (0, 0): shortened by the bottom width 0.3
      {"iBL", 1, 0.7f, 1.1f, 1},    // bridging corner: right width by bottom width
      {"BT", 1.1f, 0.7f, 2, 1},     // bottom strip of (1, 1): shortened by the right width 0.1
      {"BB", 0, 1, 0.8f, 1.1f},     // top strip of (0, 0): shortened by the left width 0.2
      {"iTR", 0.8f, 1, 1, 1.1f},    // bridging corner: left width by top width
      {"BR", 0.8f, 1.1f, 1, 2}},    // left strip of (1, 1): shortened by the top width 0.1
     false,
     18,
     7},
    {"OffsetLeftMovesEveryRunsLeftOutline",
     {{0, 0}, {1, 0}, {2, 0}, {4, 0}, {0, 1}, {1, 1}},
     -1.0f,  // offsetLeft only, see the test
     {0, 0, 0, 0},
     {{"surface", 0.1f, 0, 1, 1},
      {"surface", 1, 0, 2, 1},
      {"surface", 2, 0, 3, 1},
      {"surface", 4.1f, 0, 5, 1},
      {"surface", 0.1f, 1, 1, 2},
      {"surface", 1, 1, 2, 2}},
     true,
     6,
     15},
};

class SlotShapeTest : public SlotRendererTest, public ::testing::WithParamInterface<ShapeCase> {};

// Compares the quads first, then the raw vertex channels that the quads don't show.
TEST_P(SlotShapeTest, BuildsTheSurfaceStripsAndCorners) {
    const ShapeCase& c = GetParam();
    SetSizes(c.sizes);
    // A negative offset is a marker, not a distance: it selects 0.1 on the left side and none on
    // the others.
    if (c.offset < 0) SetOffsets(0.1f, 0, 0, 0);
    else SetOffsets(c.offset, c.offset, c.offset, c.offset);
    renderer->Rebuild(c.slots);

    const std::vector<Quad> quads = Quads();
    // The count is checked on its own because a case that isn't exact lists only some of its
    // quads, 6 out of 18 for the unequal widths.
    EXPECT_EQ(quads.size(), c.quadCount);
    ExpectQuads(quads, c.quads, c.exact);
    const Mesh& m = mesh();
    // Strips and corners share no points, so each adds four. One cell gives 4 + 4 * (9 - 1) = 36.
    // The size checks are assertions because the loop below indexes all four arrays by the same v.
    ASSERT_EQ(m.vertices.size(), c.surfacePoints + 4 * (c.quadCount - c.slots.size()));
    ASSERT_EQ(m.uv0.size(), m.vertices.size());
    ASSERT_EQ(m.uv1.size(), m.vertices.size());
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    for (std::size_t v = 0; v < m.vertices.size(); ++v) {
        // The comparison works both ways: each surface point must carry the mark, and no strip or
        // corner vertex may.
        EXPECT_EQ(m.uv1[v] == Vector2(-1, 0), v < c.surfacePoints) << "surface points come first, marked";
        EXPECT_NEAR(m.uv0[v].x, m.vertices[v].x / kS, 1e-5f) << "channel 0 is the position in slot units";
        EXPECT_NEAR(m.uv0[v].y, m.vertices[v].y / kS, 1e-5f);
        EXPECT_EQ(m.vertices[v].z, 0.0f);
        EXPECT_EQ(m.normals[v], Vector3(0, 0, -1));
    }
}

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, SlotShapeTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks which corner of an atlas rectangle each vertex gets, so a flipped or turned piece shows
// up. The numbers are exact in binary, which allows EXPECT_EQ: 20.5 + 0.125 = 20.625 across and
// 0.25 + 0.5 = 0.75 up.
TEST_F(SlotRendererTest, PiecesTakeTheCornersOfTheirAtlasArea) {
    renderer->oBR = Rect(20.5f, 0.25f, 0.125f, 0.5f);  // outside the named areas
    renderer->Rebuild({{0, 0}});
    const Mesh& m = mesh();
    for (const Quad& q : Quads()) {
        if (q.kind != "?") continue;  // only the moved area reads as unknown
        EXPECT_NEAR(q.x0, 1.0f, 1e-5f);
        EXPECT_NEAR(q.y0, 1.0f, 1e-5f);
        EXPECT_EQ(m.uv1[q.bl], Vector2(20.5f, 0.25f));
        EXPECT_EQ(m.uv1[q.br], Vector2(20.625f, 0.25f));
        EXPECT_EQ(m.uv1[q.tl], Vector2(20.5f, 0.75f));
        EXPECT_EQ(m.uv1[q.tr], Vector2(20.625f, 0.75f));
        // Returning at the first match means the failure below is reached only when no quad used
        // the moved area.
        return;
    }
    FAIL() << "no top-right corner piece";
}

// Pins the order in which cells are emitted. ExpectQuads ignores order, so the list is cut into
// runs of one cell each: 6 quads for (1, 1), 6 for (0, 0), and the remaining 5 for (1, 0). Within
// a run the order is free.
TEST_F(SlotRendererTest, FacesRunFromTheTopRowDownAndLeftToRight) {
    renderer->Rebuild({{0, 0}, {1, 0}, {1, 1}});
    const std::vector<Quad> quads = Quads();
    // Must stop the test on a mismatch, since the ranges below reach 12 quads into the list.
    ASSERT_EQ(quads.size(), 17u);
    // (1, 1) first with its surface, two corners and three strips; then (0, 0); then (1, 0).
    const std::vector<Quad> top(quads.begin(), quads.begin() + 6);
    ExpectQuads(top,
                {{"surface", 1, 1, 2, 2},
                 {"oBR", 2, 2, 2.1f, 2.1f},
                 {"oBL", 0.9f, 2, 1, 2.1f},
                 {"BL", 2, 1, 2.1f, 2},
                 {"BB", 1, 2, 2, 2.1f},
                 {"BR", 0.9f, 1.1f, 1, 2}},
                true);
    const std::vector<Quad> left(quads.begin() + 6, quads.begin() + 12);
    ExpectQuads(left,
                {{"surface", 0, 0, 1, 1},
                 {"oBL", -0.1f, 1, 0, 1.1f},
                 {"oTL", -0.1f, -0.1f, 0, 0},
                 {"BB", 0, 1, 0.9f, 1.1f},
                 {"BR", -0.1f, 0, 0, 1},
                 {"BT", 0, -0.1f, 1, 0}},
                true);
}

TEST_F(SlotRendererTest, HandsTheMeshToItsPartsWithLayerAndOrder) {
    auto material = std::make_shared<Material>(Material{"Ice", "atlas/ice"});
    renderer->material = material;
    renderer->sorting = {4, 7};
    renderer->Rebuild({{2, 2}});
    MeshFilter* filter = renderer->node()->GetPart<MeshFilter>();
    MeshRenderer* drawn = renderer->node()->GetPart<MeshRenderer>();
    ASSERT_NE(filter, nullptr) << "the mesh parts are added when missing";
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(filter->mesh, renderer->mesh);
    // The first half is the name of the node made in SetUp.
    EXPECT_EQ(renderer->mesh->name, "Field_SRMesh");
    EXPECT_EQ(drawn->sortingLayerID, 4);
    EXPECT_EQ(drawn->sortingOrder, 7);
    EXPECT_EQ(drawn->material, nullptr) << "the material is left alone without rewriteMaterial";

    renderer->rewriteMaterial = true;
    // Holding a second reference keeps the first mesh alive, so a newly made mesh could not end up
    // at the same address and pass the comparison.
    const std::shared_ptr<Mesh> first = renderer->mesh;
    renderer->Rebuild();
    EXPECT_EQ(drawn->material, material);
    EXPECT_EQ(renderer->mesh, first) << "rebuilds reuse the mesh";
    // A second filter would mean that the rebuild added parts again instead of finding those
    // already there.
    EXPECT_EQ(renderer->node()->GetParts<MeshFilter>().size(), 1u);
}

TEST_F(SlotRendererTest, ClearEmptiesTheSlotsAndTheMesh) {
    renderer->Clear();
    // This has to stop the test, because mesh() below dereferences the pointer.
    ASSERT_NE(renderer->mesh, nullptr) << "the mesh is made by Clear too";
    // Something must be built first, otherwise the checks for emptiness after the second Clear
    // would hold anyway.
    renderer->Rebuild({{0, 0}, {0, 1}});
    ASSERT_FALSE(mesh().triangles.empty());
    renderer->Clear();
    EXPECT_TRUE(renderer->slots.empty());
    EXPECT_TRUE(mesh().vertices.empty());
    EXPECT_TRUE(mesh().triangles.empty());
    EXPECT_EQ(renderer->node()->GetPart<MeshFilter>()->mesh, renderer->mesh);
}

TEST_F(SlotRendererTest, NoCellsAndRepeatedCellsBuildSafely) {
    renderer->Rebuild({});
    EXPECT_TRUE(mesh().triangles.empty());
    renderer->Rebuild({{0, 0}, {0, 0}});
    // One surface quad, four strips and four corners make 9, the same as for a single cell.
    EXPECT_EQ(Quads().size(), 9u) << "a cell listed twice is covered once";
}

// BorderSize answers 0 for a slanted side, while the rectangle lookups throw for a side of the
// wrong kind. Addresses are compared, so a lookup must return the field itself and not an equal
// copy.
TEST_F(SlotRendererTest, LookupsFollowTheAtlasTableAndRefuseTheOtherSides) {
    EXPECT_EQ(renderer->BorderSize(Side::Top), 0.1f);
    EXPECT_EQ(renderer->BorderSize(Side::TopLeft), 0.0f);
    EXPECT_EQ(&renderer->BorderRect(Side::Right), &renderer->BR);
    EXPECT_EQ(&renderer->InnerCornerRect(Side::BottomLeft), &renderer->iBR);
    EXPECT_EQ(&renderer->OuterCornerRect(Side::TopLeft), &renderer->oBL);
    // Runs a lookup and gives back its error text. "no error" matches none of the expected texts,
    // so a lookup that doesn't throw fails with a readable difference.
    auto message = [](auto lookup) -> std::string {
        try {
            lookup();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    };
    for (Side d : Utils::slantedSides)
        EXPECT_EQ(message([&] { renderer->BorderRect(d); }), "The side is not straight") << d;
    for (Side e : Utils::straightSides) {
        EXPECT_EQ(message([&] { renderer->InnerCornerRect(e); }), "The side is straight") << e;
        EXPECT_EQ(message([&] { renderer->OuterCornerRect(e); }), "The side is straight") << e;
    }
}

// Loads a prototype from text and checks each kind of value: flags, numbers, rectangles as x, y,
// width, height, and the nested material, sorting and slots.
TEST(SlotRendererContent, APrototypeSetsEveryDesignedField) {
    Scene scene;
    auto* content = scene.CreateNode("Content")->AddPart<Content>();
    content->LoadFile(R"(<content><prototype name="IceSurface">
      <part class="SlotRenderer" rewriteMaterial="1" offsetLeft="0.05" offsetRight="0.06" offsetTop="0.07"
            offsetBottom="0.08" sizeLeft="0.1" sizeRight="0.2" sizeTop="0.3" sizeBottom="0.4"
            oTL="0,0.5,0.25,0.25" iBR="0.5,0,0.25,0.5" BT="0.25,0.75,0.5,0.125">
        <material name="Ice" texture="atlas/ice"/>
        <sorting layerID="3" order="-2"/>
        <slots><item>(0, 0)</item><item>(2, -1)</item></slots>
      </part>
    </prototype></content>)",
                      "content/surfaces.xml");
    auto* proto = Content::GetPrefab<SlotRenderer>("IceSurface");
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(proto->rewriteMaterial);
    EXPECT_EQ(proto->offsetLeft, 0.05f);
    EXPECT_EQ(proto->offsetBottom, 0.08f);
    EXPECT_EQ(proto->sizeRight, 0.2f);
    EXPECT_EQ(proto->sizeBottom, 0.4f);
    EXPECT_EQ(proto->oTL, Rect(0, 0.5f, 0.25f, 0.25f));
    EXPECT_EQ(proto->iBR, Rect(0.5f, 0, 0.25f, 0.5f));
    EXPECT_EQ(proto->BT, Rect(0.25f, 0.75f, 0.5f, 0.125f));
    ASSERT_NE(proto->material, nullptr);
    EXPECT_EQ(proto->material->name, "Ice");
    EXPECT_EQ(proto->material->texture, "atlas/ice");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(proto->sorting, (SortingLayerAndOrder{3, -2}));
    EXPECT_EQ(proto->slots, (std::vector<int2>{{0, 0}, {2, -1}}));

    // An instance gets the prototype's settings, but its mesh stays null until it builds one, so
    // two copies don't draw into the same mesh.
    Node* copy = scene.Instantiate(*proto->node());
    auto* live = copy->GetPart<SlotRenderer>();
    EXPECT_EQ(live->material, proto->material) << "copies share the material";
    EXPECT_EQ(live->BT, proto->BT);
    EXPECT_EQ(live->mesh, nullptr) << "the mesh is made at run time";
}

// Only two fragments of the message are checked, the field's name and the expected format, so its
// other wording may change.
TEST(SlotRendererContent, ABadCellNamesTheField) {
    Scene scene;
    auto* content = scene.CreateNode("Content")->AddPart<Content>();
    try {
        content->LoadFile(R"(<content><prototype name="Bad"><part class="SlotRenderer">
          <slots><item>0, 0</item></slots></part></prototype></content>)",
                          "content/bad.xml");
        FAIL() << "a cell without parentheses loaded";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("field \"slots\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("int2 format"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace cascade::testing
