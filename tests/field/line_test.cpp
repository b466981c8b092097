/*
 * Checks the meshes that Line builds from its points, and when it builds them. Most tests add
 * points to a Line in a Scene, call Refresh to build at once, and compare vertices, triangles and
 * texture coordinates with hand-computed ones. Others run whole frames instead, since edits only
 * set `changed` and the rebuild follows during the frame. Threads share a pair of vertices between
 * neighbouring spans, while chains and bricks give each quad four of its own.
 */
#include "field/line.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/time/time.h"

namespace cascade::testing {
namespace {

using Type = Line::ConnectionType;

class LineTest : public ::testing::Test {
protected:
    // Refresh at the end builds the mesh without running a frame. A test that changes the line
    // afterwards must call Refresh again.
    Line* Make(Type type, std::vector<Vector2> points, bool loop = false) {
        Line* line = scene.CreateNode("Path")->AddPart<Line>();
        line->type = type;
        for (Vector2 p : points) line->AddPoint(p);
        line->SetLoop(loop);
        line->Refresh();
        return line;
    }
    void Frame() { scene.Frame(1.0f / 60); }

    Scene scene;
};

// The assertion stops an index past the end from being read, but it returns from this helper only;
// the calling test goes on.
void ExpectVertex(const Mesh& m, std::size_t i, Vector2 expected) {
    ASSERT_LT(i, m.vertices.size());
    EXPECT_NEAR(m.vertices[i].x, expected.x, 1e-5f) << "vertex " << i;
    EXPECT_NEAR(m.vertices[i].y, expected.y, 1e-5f) << "vertex " << i;
    EXPECT_EQ(m.vertices[i].z, 0.0f);
}

TEST_F(LineTest, AStraightThreadIsAStripOfItsThickness) {
    Line* line = Make(Type::Thread, {{0, 0}, {1, 0}, {2, 0}});
    const Mesh& m = *line->mesh();
    ASSERT_EQ(m.vertices.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Each point gives a pair, left of the direction first, half the thickness of 1 away from
        // the line.
        ExpectVertex(m, 2 * i, {static_cast<float>(i), 0.5f});
        ExpectVertex(m, 2 * i + 1, {static_cast<float>(i), -0.5f});
    }
    // Span i joins pairs i and i + 1 as (2i, 2i+1, 2i+2) and (2i+3, 2i+2, 2i+1), so both triangles
    // wind the same way.
    EXPECT_EQ(m.triangles, (std::vector<std::uint32_t>{0, 1, 2, 3, 2, 1, 2, 3, 4, 5, 4, 3}));
    EXPECT_EQ(m.uv0, (std::vector<Vector2>{{1, 0}, {0, 0}, {1, 0.5f}, {0, 0.5f}, {1, 1}, {0, 1}}))
        << "the texture runs along the length";
    EXPECT_EQ(line->filter()->mesh, line->mesh());
    EXPECT_EQ(line->mesh()->name.rfind("Line_", 0), 0u);
}

TEST_F(LineTest, ARightAngleMitresOnTheBisector) {
    const Line* line = Make(Type::Thread, {{0, 0}, {1, 0}, {1, 1}});
    const Mesh& m = *line->mesh();
    ASSERT_EQ(m.vertices.size(), 6u);
    // Half the thickness over the cosine of half the turn: 0.5 / cos 45° ≈ 0.707. Along the
    // diagonal that is 0.5 on each axis, which puts the pair at (0.5, 0.5) and (1.5, -0.5).
    const float reach = 1.0f / (2 * std::cos(45 * kDeg2Rad));
    EXPECT_NEAR(reach, 0.7071f, 1e-4f);
    const float d = reach * std::sqrt(0.5f);
    ExpectVertex(m, 2, {1 - d, d});  // inside the corner
    ExpectVertex(m, 3, {1 + d, -d});  // outside
    // The strip keeps width 1 on both spans.
    ExpectVertex(m, 4, {0.5f, 1});
    ExpectVertex(m, 5, {1.5f, 1});
}

TEST_F(LineTest, AThreadLoopClosesBackToItsStart) {
    const Line* line = Make(Type::Thread, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
    const Mesh& m = *line->mesh();
    // Four corners need five pairs: the start is repeated at the end, because there the texture
    // needs v = 1 while the first pair has v = 0.
    ASSERT_EQ(m.vertices.size(), 10u);
    EXPECT_EQ(m.triangles.size(), 4u * 6);
    EXPECT_EQ(m.vertices[8], m.vertices[0]);
    EXPECT_EQ(m.vertices[9], m.vertices[1]);
    EXPECT_EQ(m.uv0[8], Vector2(1, 1));
    EXPECT_EQ(m.uv0[3], Vector2(0, 0.25f));
    // The first join is mitred against the last point, not extended straight.
    // A right angle: 1 / (2 cos 45) along the diagonal, 0.5 on each axis.
    ExpectVertex(m, 0, {0.5f, 0.5f});
}

struct CountCase {
    const char* name;
    Type type;
    std::vector<Vector2> points;
    bool loop;
    // Bricks fill spans 0-1, 2-3 and so on, so five points give 2 quads with the last point left
    // over, and six give 3. A loop adds the closing span: three chained points give 3 quads
    // instead of 2.
    std::size_t quads;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the output
// would be raw bytes.
std::ostream& operator<<(std::ostream& out, const CountCase& c) {
    return out << c.name;
}

const CountCase kCounts[] = {
    {"ThreadOfNoPoint", Type::Thread, {}, false, 0},
    {"ThreadOfOnePoint", Type::Thread, {{3, 4}}, false, 0},
    {"LoopedThreadOfOnePoint", Type::Thread, {{3, 4}}, true, 0},
    {"ThreadOfTwo", Type::Thread, {{0, 0}, {0, 3}}, false, 1},
    {"ChainOfThree", Type::Chain, {{0, 0}, {1, 0}, {1, 1}}, false, 2},
    {"LoopedChainOfThree", Type::Chain, {{0, 0}, {1, 0}, {1, 1}}, true, 3},
    {"BrickOfFive", Type::Brick, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, false, 2},
    {"BrickOfSix", Type::Brick, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, false, 3},
};

class LineCountTest : public LineTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(LineCountTest, DrawsTheExpectedQuads) {
    const CountCase& c = GetParam();
    const Line* line = Make(c.type, c.points, c.loop);
    const Mesh& m = *line->mesh();
    // Counted in indices, six to a quad, because the number of vertices per quad differs between
    // the types.
    EXPECT_EQ(m.triangles.size(), 6 * c.quads);
    EXPECT_EQ(m.uv0.size(), m.vertices.size());
    for (std::uint32_t index : m.triangles) EXPECT_LT(index, m.vertices.size());
    // A single point has only itself as a neighbour, and normalising that zero length would give
    // NaN.
    for (const Vector3& v : m.vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Counts, LineCountTest, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineTest, BrickQuadsCoverEverySecondSpan) {
    const Line* line = Make(Type::Brick, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    const Mesh& m = *line->mesh();
    ASSERT_EQ(m.vertices.size(), 8u);
    // Span 0-1: p + o, p - o, q + o, q - o with o a quarter turn left of the span.
    ExpectVertex(m, 0, {0, 0.5f});
    ExpectVertex(m, 1, {0, -0.5f});
    ExpectVertex(m, 2, {1, 0.5f});
    ExpectVertex(m, 3, {1, -0.5f});
    ExpectVertex(m, 4, {2, 0.5f});  // span 2-3
    ExpectVertex(m, 7, {3, -0.5f});
    // Each quad carries the whole texture, and u is 0 on the left side here, where a thread has 1.
    EXPECT_EQ(m.uv0, (std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(m.triangles, (std::vector<std::uint32_t>{0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5}));
}

TEST_F(LineTest, ALoopedChainClosesFromTheLastPoint) {
    Line* line = Make(Type::Chain, {{0, 0}, {2, 0}, {2, 2}}, true);
    // Make has already built the mesh at the default thickness, hence the second Refresh.
    line->SetThickness(0.5f);
    line->Refresh();
    const Mesh& m = *line->mesh();
    ASSERT_EQ(m.vertices.size(), 12u);
    // The first quad runs from (2, 2) to (0, 0); o is a quarter turn left of (-1, -1) / sqrt 2.
    const float o = 0.25f * std::sqrt(0.5f);
    ExpectVertex(m, 0, {2 + o, 2 - o});
    ExpectVertex(m, 3, {0 - o, 0 + o});
}

TEST_F(LineTest, SmoothingPassesThroughEveryPoint) {
    Line* line = scene.CreateNode("Curve")->AddPart<Line>();
    line->smooth = 4;
    for (Vector2 p : {Vector2{0, 0}, Vector2{2, 0}, Vector2{2, 2}}) line->AddPoint(p);
    line->Refresh();
    const Mesh& m = *line->mesh();
    ASSERT_EQ(m.vertices.size(), 2u * 9) << "four steps on each of two spans, and the last point";
    for (std::size_t given = 0; given < 3; ++given) {
        // The two vertices of a pair lie evenly on both sides of the curve, so their mean is the
        // curve point. With four steps to a span, given point g is curve point 4g, whose pair
        // starts at vertex 8g.
        const Vector3 middle = (m.vertices[8 * given] + m.vertices[8 * given + 1]) / 2;
        EXPECT_NEAR(middle.x, line->points[given].x, 1e-5f);
        EXPECT_NEAR(middle.y, line->points[given].y, 1e-5f);
    }
    // Halfway along the first span the curve has left the straight span, bending into the turn.
    const Vector3 bend = (m.vertices[2 * 2] + m.vertices[2 * 2 + 1]) / 2;
    EXPECT_GT(bend.x, 0.0f);
    EXPECT_LT(bend.x, 2.0f);
    EXPECT_GT(std::abs(bend.y), 0.05f);

    line->smooth = 1;
    line->Refresh();
    EXPECT_EQ(line->mesh()->vertices.size(), 6u) << "smoothing is on from 2 steps";
}

TEST_F(LineTest, ChangesRebuildOnceLateInTheFrame) {
    Line* line = scene.CreateNode("Chain")->AddPart<Line>();
    EXPECT_TRUE(line->changed) << "a new line is built in its first frame";
    Frame();
    EXPECT_FALSE(line->changed);
    ASSERT_NE(line->mesh(), nullptr);
    // The first build has no points to work with, yet it must leave an empty mesh rather than
    // none.
    EXPECT_TRUE(line->mesh()->vertices.empty());

    line->AddPoint({0, 0});
    line->AddPoint({1, 0});
    line->ChangePoint(1, {2, 0});
    EXPECT_TRUE(line->mesh()->vertices.empty()) << "nothing is rebuilt before the frame";
    Frame();
    EXPECT_FALSE(line->changed);
    ASSERT_EQ(line->mesh()->vertices.size(), 4u);
    // Vertex 2 belongs to the second point, which was added at x = 1 and moved to 2 before the
    // frame ran.
    EXPECT_EQ(line->mesh()->vertices[2].x, 2.0f) << "all of the frame's changes in one rebuild";
}

TEST_F(LineTest, OnlyRealChangesMarkTheLine) {
    Line* line = scene.CreateNode("Chain")->AddPart<Line>();
    line->AddPoint({0, 0});
    line->AddPoint({1, 0});
    Frame();
    const std::vector<Vector3> built = line->mesh()->vertices;

    line->ChangePoint(1, {1, 0});
    // With two points the valid ids are 0 and 1, so 2 is just past the end and -1 just before the
    // start.
    line->ChangePoint(2, {5, 5});
    line->ChangePoint(-1, {5, 5});
    line->SetThickness(1.0f);
    line->SetLoop(false);
    EXPECT_FALSE(line->changed) << "same values and ids outside the list change nothing";
    line->mesh()->vertices.clear();  // a rebuild would refill it
    Frame();
    EXPECT_TRUE(line->mesh()->vertices.empty()) << "no rebuild";
    EXPECT_EQ(line->points, (std::vector<Vector2>{{0, 0}, {1, 0}}));

    line->SetThickness(2.0f);
    EXPECT_TRUE(line->changed);
    Frame();
    ASSERT_EQ(line->mesh()->vertices.size(), built.size());
    // Half of the new thickness of 2.
    EXPECT_NEAR(line->mesh()->vertices[0].y, 1.0f, 1e-5f);
    line->SetLoop(true);
    EXPECT_TRUE(line->changed);
    Frame();
    line->Clear();
    EXPECT_TRUE(line->changed);
    EXPECT_TRUE(line->points.empty());
}

TEST_F(LineTest, GetPointExtendsTheEnds) {
    Line* line = scene.CreateNode("Path")->AddPart<Line>();
    const std::vector<Vector2> none, one{{3, 4}}, three{{0, 0}, {1, 0}, {1, 2}};
    EXPECT_EQ(line->GetPoint(0, none), Vector2(0, 0));
    for (int i : {-2, 0, 5}) EXPECT_EQ(line->GetPoint(i, one), Vector2(3, 4)) << i;
    EXPECT_EQ(line->GetPoint(1, three), Vector2(1, 0));
    // Past an open end the last span is repeated: 2 × (0, 0) − (1, 0) = (-1, 0), and at the other
    // end 2 × (1, 2) − (1, 0) = (1, 4).
    EXPECT_EQ(line->GetPoint(-1, three), Vector2(-1, 0));
    EXPECT_EQ(line->GetPoint(3, three), Vector2(1, 4));
    line->SetLoop(true);
    // A loop wraps round instead: -1 is the last point and 3 the first.
    EXPECT_EQ(line->GetPoint(-1, three), Vector2(1, 2));
    EXPECT_EQ(line->GetPoint(3, three), Vector2(0, 0));
}

TEST_F(LineTest, TheDesignedThicknessIsTakenAtCreation) {
    Node prototype("Path");
    auto* designed = prototype.AddPart<Line>();
    // `Thickness` is the designed value on the prototype, while thickness() is the one in use. The
    // copy must have taken it over as soon as Instantiate returns, before a frame has run.
    designed->Thickness = 0.25f;
    designed->type = Type::Chain;
    designed->smooth = 3;
    designed->smoothPower = 0.5f;
    designed->points = {{0, 0}, {0, 1}};
    Node* copy = scene.Instantiate(prototype);
    const Line* line = copy->GetPart<Line>();
    EXPECT_EQ(line->thickness(), 0.25f);
    EXPECT_EQ(line->type, Type::Chain);
    EXPECT_EQ(line->smooth, 3);
    EXPECT_EQ(line->smoothPower, 0.5f);
    EXPECT_EQ(line->points, designed->points);
}

}  // namespace
}  // namespace cascade::testing
