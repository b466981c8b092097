/*
 * Checks how GameCamera frames the field and how it moves to and from it. A test builds a session,
 * a camera and usually a field rectangle through CameraFixture, then compares the node's position
 * and the half-height with values worked out by hand. A slot takes 0.7 units, and the half-height
 * is the larger of what the columns and the rows need. Movements are routines, so their tests step
 * the scene frame by frame and watch moving() or a flag that RunOnHost sets. Later tests drive the
 * same camera through RuleServices and convert points between screen and world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "camera_fixture.h"
#include "platform/scene/routine_host.h"
#include "rules/rule_services.h"
#include "ui/screen.h"
#include "ui/ui_assistant.h"

namespace cascade::testing {
namespace {

constexpr float kNear = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kNear);
    EXPECT_NEAR(actual.y, expected.y, kNear);
    EXPECT_NEAR(actual.z, expected.z, kNear);
}

struct FramingCase {
    const char* what;
    Vector2 screen;
    Margins margins;
    area active;
    float halfHeight;
    Vector3 position;
};

TEST_F(CameraFixture, FramesTheActiveAreaIntoTheFieldRectangle) {
    // In the first case the columns need 0.7 × 9 × 0.5 × 1920 / 1080 = 5.6 and the rows only 0.7 ×
    // 9 / 2 = 3.15, so 5.6 wins. At 5x12 the columns need about 3.11 and the rows 4.2. The
    // position is the middle of the active area, shifted when the rectangle is off the screen
    // centre.
    const FramingCase cases[] = {
        {"9x9, rectangle = screen", {1080, 1920}, {}, area({0, 0}, {9, 9}), 5.6f, {3.15f, 3.15f, -10}},
        {"5x12: rows decide", {1080, 1920}, {}, area({0, 0}, {5, 12}), 4.2f, {1.75f, 4.2f, -10}},
        // Rectangle centred 200 units above the screen centre: the camera moves down.
        {"rectangle above centre", {1080, 1920}, {0, 0, 0, 400}, area({0, 0}, {9, 9}), 5.6f,
         {3.15f, 3.15f - 2.0f * 200 / 1920 * 5.6f, -10}},
        // Rectangle 100 units right of centre and 880 wide: columns decide, the camera moves left.
        {"rectangle right of centre", {1080, 1920}, {200, 0, 0, 0}, area({0, 0}, {9, 9}),
         0.7f * 9 * (1080.0f / 880) * 0.5f * 1920 / 1080,
         {3.15f - 2.0f * 100 / 1080 * (0.7f * 9 * (1080.0f / 880) * 0.5f * 1920 / 1080) * 1080 / 1920, 3.15f, -10}},
        {"landscape screen", {1920, 1080}, {}, area({0, 0}, {9, 9}), 3.15f, {3.15f, 3.15f, -10}},
        {"window of a deep level", {1080, 1920}, {}, area({0, 6}, {7, 9}), 0.7f * 7 * 0.5f * 1920 / 1080,
         {2.45f, 7.35f, -10}},
    };
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::SetSize(c.screen);
        // Twenty rows leave room for the window that starts at row 6 and is 9 rows high. Session
        // and camera must exist before the rectangle, because enabling it frames with both.
        MakeSession(c.active.width(), 20, c.active);
        MakeCamera();
        MakeRectangle(c.margins);  // enabling it frames at once
        EXPECT_NEAR(camera->orthographicSize(), c.halfHeight, kNear);
        EXPECT_NEAR(camera->GetTargetSize(), c.halfHeight, kNear);
        ExpectNear(CameraPosition(), c.position);
        EXPECT_EQ(GameCamera::camera(), camera->GetPart<OrthographicCamera>());
    }
}

TEST_F(CameraFixture, ScreenResizeNoticeReframes) {
    MakeSession(9, 9, area({0, 0}, {9, 9}));
    MakeCamera();
    MakeRectangle();
    ASSERT_NEAR(camera->orthographicSize(), 5.6f, kNear);
    // The new size has to be in place before the notice, which makes the camera frame again. On
    // the wide screen the rows decide: 0.7 × 9 / 2 = 3.15.
    Screen::SetSize({1920, 1080});
    UIAssistant::onScreenResize().Invoke();
    EXPECT_NEAR(camera->orthographicSize(), 3.15f, kNear);
    ExpectNear(CameraPosition(), {3.15f, 3.15f, -10});
}

TEST_F(CameraFixture, WithoutSessionOrRectangleFramingDoesNothing) {
    MakeCamera();
    // A position that is not the centre of a field, so that framing by mistake would show.
    camera->node()->SetPosition({1, 2, -10});
    MakeRectangle();  // no session
    ExpectNear(CameraPosition(), {1, 2, -10});
    EXPECT_NEAR(camera->orthographicSize(), 5.0f, kNear);
}

TEST_F(CameraFixture, SetPositionUsesTheWholeHalfOfTheWidthInSlots) {
    struct Case {
        int width;
        float x;
    };
    // Half the width is an integer division and is not scaled by 0.7: 9 / 2 gives x = 4 and 7 / 2
    // gives 3. The first argument becomes y and the second the half-height.
    for (const Case& c : {Case{9, 4}, Case{8, 4}, Case{7, 3}, Case{4, 2}}) {
        MakeSession(c.width, 9, area({0, 0}, {c.width, 9}));
        // One camera serves all widths, so SetPosition has to read the width of the session
        // current at the call.
        if (!camera) MakeCamera();
        camera->SetPosition(-5, 5);
        ExpectNear(CameraPosition(), {c.x, -5, -10});
        EXPECT_EQ(camera->orthographicSize(), 5.0f);
    }
}

TEST_F(CameraFixture, ShowFieldFliesInOnUnscaledTime) {
    // At scale 0 a movement on scaled time would never arrive, and at 0.25 it would take four
    // times as long. All three passes must need the same number of frames.
    for (float timeScale : {1.0f, 0.25f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        MakeSession(9, 9, area({0, 0}, {9, 9}));
        MakeCamera();
        MakeRectangle();
        const Vector3 target = CameraPosition();
        // Leaves the half-height at 5, so the 5.6 expected below can only come from ShowField. The
        // next line then puts the camera exactly 7 units from its target.
        camera->SetPosition(-5, 5);
        camera->node()->SetPosition(target - Vector3{7, 0, 0});
        scene.time().timeScale = timeScale;

        camera->ShowField(20);  // 7 units at 20 × 0.7 units per second: half a second
        EXPECT_TRUE(camera->moving());
        EXPECT_NEAR(camera->orthographicSize(), 5.6f, kNear) << "the half-height is set at once";
        scene.RunFrames(14, clock);
        // One step is 14 / 60 ≈ 0.233 units, so the tolerance of 0.25 allows the count to be one
        // step off the halfway point.
        EXPECT_NEAR(Vector3::Distance(CameraPosition(), target), 3.5f, 0.25f);
        const int rest = FramesUntilStill(200);
        // Half a second is 30 frames; one more is allowed for the frame that only notices the
        // arrival.
        EXPECT_GE(14 + rest, 30);
        EXPECT_LE(14 + rest, 31);
        ExpectNear(CameraPosition(), target);
        EXPECT_FALSE(camera->moving());
        // The next pass makes its own camera, so this one is destroyed, the fixture's pointer
        // cleared and a frame run in between.
        camera->node()->Destroy();
        camera = nullptr;
        Frames(1);
    }
}

TEST_F(CameraFixture, ShowFieldWaitsForAFieldRectangle) {
    MakeSession(9, 9, area({0, 0}, {9, 9}));
    MakeCamera();
    camera->SetPosition(-5, 5);
    camera->ShowField(20);
    Frames(10);
    // Waiting counts as moving, although the position stays where SetPosition put it.
    EXPECT_TRUE(camera->moving());
    ExpectNear(CameraPosition(), {4, -5, -10});

    MakeRectangle();
    FramesUntilStill(200);
    EXPECT_FALSE(camera->moving());
    ExpectNear(CameraPosition(), {3.15f, 3.15f, -10});
}

// Runs a routine on a host of its own; `done` is set when it ends.
RoutineHost* RunOnHost(Scene& scene, Routine routine, bool& done) {
    // Captures nothing on purpose: a coroutine's parameters live in its own frame, but captures
    // would live in this lambda object, which is gone when RunOnHost returns. `flag` stays a
    // reference, so the caller's bool must outlive the routine.
    auto drive = [](Routine r, bool& flag) -> Routine {
        co_yield std::move(r);
        flag = true;
    };
    RoutineHost* host = scene.CreateNode("Caller")->AddPart<RoutineHost>();
    host->StartRoutine(drive(std::move(routine), done));
    return host;
}

TEST_F(CameraFixture, HideFieldSlidesAwayEasedAndShowFieldWaitsForIt) {
    MakeSession(9, 9, area({0, 0}, {9, 9}));
    MakeCamera();
    MakeRectangle();
    const Vector3 target = CameraPosition();

    bool hidden = false;
    RunOnHost(scene, camera->HideFieldRoutine(), hidden);
    // Requested in the middle of the slide, so one loop can record both movements: x falls until
    // the turn and then rises again.
    camera->ShowField(20);  // starts only once the slide has ended

    std::vector<float> xs{CameraPosition().x};
    int hideFrames = -1;
    for (int frame = 1; frame <= 300 && camera->moving(); ++frame) {
        Frames(1);
        xs.push_back(CameraPosition().x);
        if (hidden && hideFrames < 0) hideFrames = frame;
    }
    ASSERT_FALSE(camera->moving());
    const auto lowest = std::min_element(xs.begin(), xs.end());
    const std::size_t turn = static_cast<std::size_t>(lowest - xs.begin());
    EXPECT_NEAR(*lowest, target.x - 5.0f, 1e-5f) << "the slide ends 5 units to the left";
    // ∫ dt / (6 (0.55 − |0.5 − t|)) over [0, 1] = ln(11) / 3 ≈ 0.8 s: 48 steps, the first one taken
    // when the slide starts. The caller resumes the frame after the last step, and the show-field
    // movement takes its first step in that same frame.
    EXPECT_GE(hideFrames, 47);
    EXPECT_LE(hideFrames, 49);
    EXPECT_EQ(static_cast<int>(turn), hideFrames - 1);
    for (std::size_t i = 1; i <= turn; ++i) EXPECT_LT(xs[i], xs[i - 1]) << i;
    // Back to the target; the last frame only notices the arrival.
    for (std::size_t i = turn + 1; i + 1 < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1]) << i;
    EXPECT_EQ(xs.back(), xs[xs.size() - 2]);
    // Slow at both ends, fastest in the middle.
    const float first = xs[0] - xs[1];
    const float middle = xs[turn / 2 - 1] - xs[turn / 2];
    const float last = xs[turn - 2] - xs[turn - 1];
    EXPECT_LT(first * 3, middle);
    EXPECT_LT(last * 3, middle);
    ExpectNear(CameraPosition(), target);
}

TEST_F(CameraFixture, AnAbandonedMovementReleasesTheCamera) {
    MakeSession(9, 9, area({0, 0}, {9, 9}));
    MakeCamera();
    MakeRectangle();
    bool hidden = false;
    RoutineHost* caller = RunOnHost(scene, camera->HideFieldRoutine(), hidden);
    // Ten frames are well inside the slide of about 48 steps, so the routine is dropped halfway.
    Frames(10);
    ASSERT_TRUE(camera->moving());
    caller->node()->Destroy();
    Frames(1);
    EXPECT_FALSE(hidden);
    // If the dropped slide still held the camera, the ShowField below would wait for it without
    // end.
    EXPECT_FALSE(camera->moving());
    camera->ShowField(20);
    FramesUntilStill(200);
    EXPECT_FALSE(camera->moving());
    ExpectNear(CameraPosition(), {3.15f, 3.15f, -10});
}

TEST_F(CameraFixture, LevelRuleRequestsMoveTheCameraWhileItExists) {
    MakeSession(9, 9, area({0, 0}, {9, 9}));
    MakeCamera();
    MakeRectangle();
    RuleServices::CameraSetPosition({-5.0f, 5.0f});  // {y, half-height}
    ExpectNear(CameraPosition(), {4, -5, -10});
    EXPECT_EQ(camera->orthographicSize(), 5.0f);

    bool shown = false;
    RunOnHost(scene, RuleServices::CameraShowField(20), shown);
    EXPECT_FALSE(shown);
    // The bound keeps a routine that never ends from hanging the test; the assertion after the
    // loop then reports it.
    for (int i = 0; i < 200 && !shown; ++i) Frames(1);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(camera->moving()) << "the routine ends when the camera rests";
    ExpectNear(CameraPosition(), {3.15f, 3.15f, -10});

    // Eleven rows move the centre to 0.7 × 11 / 2 = 3.85, which the target must show right after
    // the call, before a frame has run.
    session->SetActiveArea(area({0, 0}, {9, 11}));
    RuleServices::CameraFollowField(3);  // no waiting: the deep window moved
    EXPECT_TRUE(camera->moving());
    EXPECT_NEAR(camera->targetPosition.y, 3.85f, kNear);

    camera->node()->Destroy();
    Frames(1);
    // The hooks must go with the camera, or later rule requests would call into a destroyed part.
    EXPECT_FALSE(RuleServices::hooks().cameraShowField);
    EXPECT_FALSE(RuleServices::hooks().cameraHideField);
    bool hidden = false;
    RunOnHost(scene, RuleServices::CameraHideField(), hidden);
    // No frame runs between the start and this check, so the routine has to end within
    // StartRoutine.
    EXPECT_TRUE(hidden) << "without a camera there is nothing to wait for";
}

TEST_F(CameraFixture, OrthographicCameraMapsScreenPointsToTheWorld) {
    MakeSession(9, 9, area({0, 0}, {9, 9}));
    MakeCamera();
    MakeRectangle();
    const OrthographicCamera* view = GameCamera::camera();
    ASSERT_NE(view, nullptr);
    // The screen centre is the camera's position; the top edge is half-height above it.
    const Vector3 centre = view->ScreenToWorldPoint({540, 960});
    EXPECT_NEAR(centre.x, 3.15f, kNear);
    EXPECT_NEAR(centre.y, 3.15f, kNear);
    EXPECT_NEAR(view->ScreenToWorldPoint({540, 1920}).y, 3.15f + 5.6f, kNear);
    // Half the width is 5.6 × 1080 / 1920 = 3.15, so the left screen edge falls on world x = 0.
    EXPECT_NEAR(view->ScreenToWorldPoint({0, 960}).x, 3.15f - 5.6f * 1080 / 1920, kNear);
    const Vector2 back = view->WorldToScreenPoint({1.0f, 2.0f, 0.0f});
    const Vector3 again = view->ScreenToWorldPoint(back);
    EXPECT_NEAR(again.x, 1.0f, kNear);
    EXPECT_NEAR(again.y, 2.0f, kNear);
}

}  // namespace
}  // namespace cascade::testing
