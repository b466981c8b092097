/*
 * Follows the two edge markers of a deep level as its visible window moves over the rows.
 * MakeEdges prepares a session and the markers, the level start event puts them in place, and
 * moving the session's active area makes them glide while frames run. The level end event hides
 * and stops them. Expected heights are row numbers times the slot width, the top marker standing
 * nine rows above the bottom one.
 */
#include "field/deep_level_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera_fixture.h"

namespace cascade::testing {
namespace {

// Must equal the slot_offset that CameraFixture sets in the project.
constexpr float kS = 0.7f;
// One frame's step of an edge: 9 slot widths per second.
constexpr float kStep = 9.0f * kS / 60.0f;

class DeepEdgesTest : public CameraFixture {
protected:
    // A deep level 7 wide, 9 rows visible, 20 rows in all, its window at `deepIndex`.
    void MakeEdges(int deepIndex) {
        MakeSession(7, 9, Window(deepIndex), 20);
        Node* node = scene.CreateNode("DeepLevelEdges");
        edges = node->AddPart<DeepLevelEdges>();
        edges->top = node->AddChild("Top");
        edges->bottom = node->AddChild("Bottom");
        ILiveContent::Add(edges);
    }
    static area Window(int deepIndex) { return area({0, deepIndex}, {7, 9}); }
    float TopY() const { return edges->top->position().y; }
    float BottomY() const { return edges->bottom->position().y; }

    DeepLevelEdges* edges = nullptr;
};

TEST_F(DeepEdgesTest, LevelStartPutsTheEdgesOnTheWindowAtOnce) {
    MakeEdges(4);
    // No frame runs between the event and the checks, so the edges have to jump within the event
    // itself.
    Project::onLevelStart().Invoke();
    EXPECT_TRUE(edges->following());
    EXPECT_NEAR(TopY(), 13 * kS, 1e-5f);  // above row 12, the window's top row
    EXPECT_NEAR(BottomY(), 4 * kS, 1e-5f);
    EXPECT_TRUE(edges->top->activeSelf());
    EXPECT_TRUE(edges->bottom->activeSelf());
    Frames(10);
    EXPECT_NEAR(TopY(), 13 * kS, 1e-5f) << "a still window leaves them where they are";
}

TEST_F(DeepEdgesTest, EdgesGlideTogetherWhenTheWindowMoves) {
    struct Case {
        int from;
        int to;
    };
    for (const Case& c : {Case{0, 2}, Case{11, 8}, Case{5, 6}}) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        MakeEdges(c.from);
        Project::onLevelStart().Invoke();
        session->SetActiveArea(Window(c.to));

        const float distance = std::fabs(static_cast<float>(c.to - c.from)) * kS;
        // Two rows are 1.4 units, or 13.3 steps of 0.105, so 14 frames. Three rows are exactly 20
        // steps, and the small subtraction keeps float noise from rounding that up to 21.
        const int expected = static_cast<int>(std::ceil(distance / kStep - 1e-3f));
        int topArrived = -1;
        int bottomArrived = -1;
        float lastTop = TopY();
        float lastBottom = BottomY();
        for (int frame = 1; frame <= 100; ++frame) {
            Frames(1);
            const float top = TopY();
            const float bottom = BottomY();
            // Both edges must move by the same amount in each frame, or the gap between them would
            // not stay nine rows.
            EXPECT_NEAR(top - lastTop, bottom - lastBottom, 1e-5f) << "frame " << frame;
            EXPECT_LE(std::fabs(top - lastTop), kStep + 1e-5f) << "frame " << frame;
            // Keeps the first frame of arrival. An edge that never arrives stays at -1 and fails
            // the lower bound below.
            if (topArrived < 0 && std::fabs(top - (c.to + 9) * kS) < 1e-5f) topArrived = frame;
            if (bottomArrived < 0 && std::fabs(bottom - c.to * kS) < 1e-5f) bottomArrived = frame;
            lastTop = top;
            lastBottom = bottom;
        }
        EXPECT_EQ(topArrived, bottomArrived);
        EXPECT_GE(topArrived, expected);
        // One extra frame is allowed for the glide to notice the moved window.
        EXPECT_LE(topArrived, expected + 1);
        Project::onLevelEnd().Invoke();
        // Each case makes its own edges, so the old ones are removed, with a frame for that to
        // take effect.
        edges->node()->Destroy();
        Frames(1);
    }
}

TEST_F(DeepEdgesTest, AWindowMovingAgainDuringTheGlideIsFollowed) {
    MakeEdges(0);
    Project::onLevelStart().Invoke();
    session->SetActiveArea(Window(2));
    // Five steps cover 0.525 of the 1.4 units, so the window moves again in mid-glide. The whole
    // way to row 5 takes 34 steps, well within the 60 frames that follow.
    Frames(5);
    session->SetActiveArea(Window(5));
    Frames(60);
    EXPECT_NEAR(TopY(), 14 * kS, 1e-5f);
    EXPECT_NEAR(BottomY(), 5 * kS, 1e-5f);
}

TEST_F(DeepEdgesTest, AfterTheLevelEndsTheEdgesAreHiddenAndStill) {
    MakeEdges(0);
    Project::onLevelStart().Invoke();
    Frames(2);
    Project::onLevelEnd().Invoke();
    EXPECT_FALSE(edges->following());
    EXPECT_FALSE(edges->top->activeSelf());
    EXPECT_FALSE(edges->bottom->activeSelf());
    session->SetActiveArea(Window(3));
    // Thirty frames would be enough for the three rows, so unchanged heights mean that the edges
    // really stopped.
    Frames(30);
    EXPECT_NEAR(TopY(), 9 * kS, 1e-5f);
    EXPECT_NEAR(BottomY(), 0.0f, 1e-5f);
}

TEST_F(DeepEdgesTest, MoveEdgeReportsArrival) {
    MakeEdges(0);
    Node* edge = edges->top.get();
    EXPECT_TRUE(edges->MoveEdge(edge, 3, true));
    EXPECT_NEAR(edge->position().y, 3 * kS, 1e-5f);
    Frames(1);
    EXPECT_FALSE(edges->MoveEdge(edge, 4, false));
    EXPECT_NEAR(edge->position().y, 3 * kS + kStep, 1e-5f);
    // One row is 6.67 steps. The first call and these six make seven, which reaches the target,
    // and the next call reports it. No frame runs in between: each call moves by one step of the
    // current frame time.
    for (int i = 0; i < 6; ++i) edges->MoveEdge(edge, 4, false);
    EXPECT_TRUE(edges->MoveEdge(edge, 4, false));
    EXPECT_NEAR(edge->position().y, 4 * kS, 1e-5f);
}

}  // namespace
}  // namespace cascade::testing
