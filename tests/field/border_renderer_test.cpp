/*
 * Builds wall meshes from lists of vertical and horizontal walls and checks the pieces, their
 * texture coordinates and the parts that receive the mesh. The fixture gives each kind of piece
 * its own texture range, which lets Quads turn a finished mesh back into named rectangles.
 * Expected rectangles are in slot units, while tests that read vertices directly work in scene
 * units. Changed settings show up in the mesh only after the next Rebuild, so the tests call it
 * after setting them.
 */
#include "field/border_renderer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mesh_quads.h"
#include "platform/scene/scene.h"
#include "session/project.h"

namespace cascade::testing {
namespace {

// Scene units per slot. Quads passes it to QuadsOf, and the direct vertex checks multiply by it.
constexpr float kS = 0.7f;

class BorderRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.CreateNode("Project")->AddPart<Project>();
        walls = scene.CreateNode("Walls")->AddPart<BorderRenderer>();
        // Each kind of piece reads its own u range, so a quad's uv names its kind.
        walls->vB = Rect(0, 0.1f, 0.5f, 0.25f);
        walls->hB = Rect(1, 0.1f, 0.5f, 0.25f);
        walls->cR = Rect(2, 0.1f, 0.5f, 0.25f);
    }

    std::vector<Quad> Quads() const {
        const Mesh& m = *walls->mesh;
        return QuadsOf(m, kS, [&](std::uint32_t v) -> std::string {
            const float u = m.uv0.at(v).x;
            // The kinds use u from 0 to 0.5, 1 to 1.5 and 2 to 2.5, so the limits 0.75 and 1.75
            // fall in the gaps between them. Changing the ranges in SetUp means changing these
            // limits too.
            return u < 0.75f ? "bar|" : (u < 1.75f ? "bar-" : "cap");
        });
    }

    Scene scene;
    BorderRenderer* walls = nullptr;
};

// A vertical wall (x, y) runs along the left edge of that slot from y to y + 1, a horizontal one
// along its lower edge from x to x + 1. Each quad gives its kind, then left, bottom, right and top
// in slot units.
struct WallCase {
    const char* name;
    std::vector<int2> vertical, horizontal;
    std::vector<Quad> quads;
};

// Lets a failing case be printed by its name.
std::ostream& operator<<(std::ostream& out, const WallCase& c) {
    return out << c.name;
}

// Bars are 0.2 thick and caps 0.2 square, both centred on the wall line, so the wall (2, 3) covers
// x from 1.9 to 2.1. The points inside a straight run get no cap, while two walls of different
// direction that meet at (1, 1) share one: four bar ends, three caps.
const WallCase kWalls[] = {
    {"OneVerticalWall",
     {{2, 3}},
     {},
     {{"bar|", 1.9f, 3, 2.1f, 4}, {"cap", 1.9f, 2.9f, 2.1f, 3.1f}, {"cap", 1.9f, 3.9f, 2.1f, 4.1f}}},
    {"OneHorizontalWall",
     {},
     {{2, 3}},
     {{"bar-", 2, 2.9f, 3, 3.1f}, {"cap", 1.9f, 2.9f, 2.1f, 3.1f}, {"cap", 2.9f, 2.9f, 3.1f, 3.1f}}},
    {"ARunOfThreeHasCapsAtItsEndsOnly",
     {{0, 0}, {0, 1}, {0, 2}},
     {},
     {{"bar|", -0.1f, 0, 0.1f, 1},
      {"bar|", -0.1f, 1, 0.1f, 2},
      {"bar|", -0.1f, 2, 0.1f, 3},
      {"cap", -0.1f, -0.1f, 0.1f, 0.1f},
      {"cap", -0.1f, 2.9f, 0.1f, 3.1f}}},
    {"EndsMeetingAtAPointShareOneCap",
     {{1, 1}},
     {{1, 1}},
     {{"bar|", 0.9f, 1, 1.1f, 2},
      {"bar-", 1, 0.9f, 2, 1.1f},
      {"cap", 0.9f, 0.9f, 1.1f, 1.1f},
      {"cap", 1.9f, 0.9f, 2.1f, 1.1f},
      {"cap", 0.9f, 1.9f, 1.1f, 2.1f}}},
};

class WallShapeTest : public BorderRendererTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallShapeTest, DrawsBarsAndCapsAtFreeEnds) {
    const WallCase& c = GetParam();
    walls->Rebuild(c.vertical, c.horizontal);
    ExpectQuads(Quads(), c.quads, true);
    const Mesh& m = *walls->mesh;
    // Pieces share no vertices, so each bar or cap adds four.
    EXPECT_EQ(m.vertices.size(), 4 * c.quads.size());
    EXPECT_TRUE(m.uv1.empty()) << "walls use one texture channel";
    for (const Vector3& n : m.normals) EXPECT_EQ(n, Vector3(0, 0, -1));
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Walls, WallShapeTest, ::testing::ValuesIn(kWalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BorderRendererTest, OneWallIsCentredOnTheLeftEdgeInSceneUnits) {
    walls->Rebuild({{2, 3}}, {});
    const Mesh& m = *walls->mesh;
    // One bar and two caps of four vertices each. It is an ASSERT because the lines below index
    // into the list.
    ASSERT_EQ(m.vertices.size(), 12u);
    Vector3 centre;
    // The mean of the bar's four corners is its centre, here (2, 3.5) slots, or (1.4, 2.45) in
    // scene units.
    for (int v = 0; v < 4; ++v) centre += m.vertices[static_cast<std::size_t>(v)] / 4;
    EXPECT_NEAR(centre.x, kS * 2, 1e-5f);
    EXPECT_NEAR(centre.y, kS * 3.5f, 1e-5f);
    // Bars first, caps in order of appearance: the lower end, then the upper.
    EXPECT_NEAR(m.vertices[4].y + m.vertices[6].y, 2 * kS * 3, 1e-5f);
    // The two corners lie at opposite heights, so their sum is twice the cap's centre, whatever
    // the cap's size.
    EXPECT_NEAR(m.vertices[8].y + m.vertices[10].y, 2 * kS * 4, 1e-5f);
}

TEST_F(BorderRendererTest, UvsComeFromTheAtlasWithVMirrored) {
    // The walls lie far apart and share no cap, which gives two bars and four caps. The vertical
    // bar comes first, then the horizontal one, then the caps.
    walls->Rebuild({{0, 0}}, {{5, 5}});
    const Mesh& m = *walls->mesh;
    const std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 6u);
    // Vertical bar: bl (xMin, 1 - yMin), tr (xMax, 1 - yMax).
    EXPECT_EQ(m.uv0[quads[0].bl], Vector2(0, 0.9f));
    EXPECT_EQ(m.uv0[quads[0].tr], Vector2(0.5f, 1 - (0.1f + 0.25f)));
    // Horizontal bar: bl (xMin, 1 - yMax), tr (xMax, 1 - yMin).
    EXPECT_EQ(m.uv0[quads[1].bl], Vector2(1, 1 - (0.1f + 0.25f)));
    EXPECT_EQ(m.uv0[quads[1].tr], Vector2(1.5f, 0.9f));
    // Caps name their upper corners bl and br.
    EXPECT_GT(m.vertices[quads[2].bl].y, m.vertices[quads[2].tl].y);
    EXPECT_EQ(m.uv0[quads[2].bl], Vector2(2, 0.9f));
    EXPECT_EQ(m.uv0[quads[2].tr], Vector2(2.5f, 1 - (0.1f + 0.25f)));
}

TEST_F(BorderRendererTest, OffsetsScalesAndSwitchesShapeThePieces) {
    // The bar's centre moves from (0, 0.5) to (0.5, 0.5), and its size of 0.4 by 0.5 then gives x
    // from 0.3 to 0.7 and y from 0.25 to 0.75. The caps move up by one slot in the same way.
    walls->vBorderOffset = {0.5f, 0};
    walls->vBorderScale = {0.4f, 0.5f};
    walls->cornerOffset = {0, 1};
    walls->cornerScale = {0.3f, 0.3f};
    walls->Rebuild({{0, 0}}, {});
    ExpectQuads(Quads(),
                {{"bar|", 0.3f, 0.25f, 0.7f, 0.75f},
                 {"cap", -0.15f, 0.85f, 0.15f, 1.15f},
                 {"cap", -0.15f, 1.85f, 0.15f, 2.15f}},
                true);

    walls->corners = false;
    // Without arguments the walls of the last call are built again with the current settings.
    walls->Rebuild();
    EXPECT_EQ(Quads().size(), 1u) << "no caps";
    // Only the thickness of each kind is zero here; one zero component is enough to drop it.
    walls->vBorderScale = {0, 1};
    walls->hBorderScale = {1, 0};
    walls->Rebuild({{0, 0}}, {{1, 1}});
    EXPECT_TRUE(walls->mesh->triangles.empty()) << "a zero scale skips the kind";
    walls->corners = true;
    walls->cornerScale = {0.2f, 0};
    walls->vBorderScale = {0.2f, 1};
    walls->Rebuild();
    // Caps are switched on again but have no height, and the horizontal bar is still flat, so just
    // the vertical bar is left.
    EXPECT_EQ(Quads().size(), 1u);
}

TEST_F(BorderRendererTest, HandsTheMeshAndMaterialToItsParts) {
    walls->material = std::make_shared<Material>(Material{"Walls", "atlas/walls"});
    walls->sorting = {2, 9};
    walls->Rebuild({{0, 0}}, {});
    // The fixture adds only the BorderRenderer, so the filter and the renderer on the node come
    // with it.
    auto* filter = walls->node()->GetPart<MeshFilter>();
    auto* drawn = walls->node()->GetPart<MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(filter->mesh, walls->mesh);
    EXPECT_EQ(walls->mesh->name, "Walls_BRMesh");
    EXPECT_EQ(drawn->material, walls->material);
    EXPECT_EQ(drawn->sortingLayerID, 2);
    EXPECT_EQ(drawn->sortingOrder, 9);

    walls->Clear();
    EXPECT_TRUE(walls->verticalBorders.empty());
    EXPECT_TRUE(walls->mesh->vertices.empty());
    // Clear empties the mesh in place and keeps the object, so the filter needs no new assignment.
    EXPECT_EQ(filter->mesh, walls->mesh);
}

TEST(BorderRendererDefaults, MatchTheDesignedWallLooks) {
    const BorderRenderer walls;
    EXPECT_EQ(walls.vBorderScale, Vector2(0.2f, 1));
    EXPECT_EQ(walls.hBorderScale, Vector2(1, 0.2f));
    EXPECT_EQ(walls.cornerScale, Vector2(0.2f, 0.2f));
    EXPECT_TRUE(walls.corners);
    const FieldInfo* field = BorderRenderer::StaticClass().FindField("hB");
    EXPECT_NE(field, nullptr) << "atlas areas are authored";
}

}  // namespace
}  // namespace cascade::testing
