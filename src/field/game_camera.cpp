/*
 * Computes the orthographic size and position that fit the session's active area into the field
 * rectangle, and applies them at once or through animated movements. ShowField stores the target
 * and starts MoveIn; hiding runs SlideOut. Movements take turns through two pieces of state:
 * `animate`, held by the running one, and `queued_`, which counts those waiting. Both are managed
 * by scoped objects, so a dropped routine also gives them back. Rule code reaches the main camera
 * through hooks installed on creation.
 */
#include "field/game_camera.h"

#include <algorithm>
#include <cmath>

#include "field/field_area.h"
#include "platform/log.h"
#include "platform/scene/node.h"
#include "rules/rule_services.h"
#include "session/project.h"
#include "session/session_info.h"
#include "ui/screen.h"
#include "ui/ui_assistant.h"

namespace cascade {
namespace {

// Releases the movement flag however the movement ends: finished, or dropped with the routine
// that ran it.
struct AnimateHold {
    Handle<GameCamera> camera;
    explicit AnimateHold(Handle<GameCamera> c) : camera(std::move(c)) {
        if (camera) camera->animate = true;
    }
    ~AnimateHold() {
        if (camera) camera->animate = false;
    }
    // A copy would clear the flag in its own destructor while the movement was still running.
    AnimateHold(const AnimateHold&) = delete;
    AnimateHold& operator=(const AnimateHold&) = delete;
};

}  // namespace

// Counts a movement as waiting from its first step until it holds `animate` (or is dropped).
struct MovementQueue {
    Handle<GameCamera> camera;
    explicit MovementQueue(Handle<GameCamera> c) : camera(std::move(c)) {
        if (camera) ++camera->queued_;
    }
    ~MovementQueue() { Leave(); }
    void Leave() {
        if (camera) --camera->queued_;
        // Clearing the handle makes the destructor's later call do nothing, so each movement is
        // subtracted once.
        camera = nullptr;
    }
    MovementQueue(const MovementQueue&) = delete;
    MovementQueue& operator=(const MovementQueue&) = delete;
};

CASCADE_REGISTER_PART(OrthographicCamera, Part,
                      [](auto& fields) { fields.Add("orthographicSize", &OrthographicCamera::orthographicSize); })

CASCADE_REGISTER_PART(GameCamera, Part, CASCADE_NO_FIELDS)

Vector2 OrthographicCamera::WorldToScreenPoint(Vector3 world) const {
    const Vector2 screen = Screen::size();
    const Vector3 centre = node() ? node()->position() : Vector3{};
    const float halfHeight = orthographicSize;
    // The width follows from the screen's aspect: size 5 on a 1000 by 2000 screen gives a
    // half-width of 2.5, so a point 2.5 right of the centre maps to x = 1000.
    const float halfWidth = orthographicSize * screen.x / screen.y;
    return {((world.x - centre.x) / halfWidth * 0.5f + 0.5f) * screen.x,
            ((world.y - centre.y) / halfHeight * 0.5f + 0.5f) * screen.y};
}

// The inverse of WorldToScreenPoint in x and y, with z set to 0. With a half-width of 2.5 on a
// screen 1000 wide, x = 750 lies 1.25 right of the centre.
Vector3 OrthographicCamera::ScreenToWorldPoint(Vector2 point) const {
    const Vector2 screen = Screen::size();
    const Vector3 centre = node() ? node()->position() : Vector3{};
    const float halfHeight = orthographicSize;
    const float halfWidth = orthographicSize * screen.x / screen.y;
    return {centre.x + (point.x / screen.x - 0.5f) * 2.0f * halfWidth,
            centre.y + (point.y / screen.y - 0.5f) * 2.0f * halfHeight, 0.0f};
}

OrthographicCamera* GameCamera::camera() {
    GameCamera* game = main();
    if (!game || !game->node()) return nullptr;
    if (auto* existing = game->GetPart<OrthographicCamera>()) return existing;
    return game->node()->AddPart<OrthographicCamera>();
}

float GameCamera::SlotOffset() {
    const Project* project = Project::main();
    return project ? project->slot_offset : 0.7f;
}

float GameCamera::orthographicSize() const {
    const auto* cam = GetPart<OrthographicCamera>();
    return cam ? cam->orthographicSize : 0.0f;
}

// Adds the camera component when it is missing; without a node the size is dropped.
void GameCamera::SetOrthographicSize(float size) {
    auto* cam = GetPart<OrthographicCamera>();
    if (!cam && node()) cam = node()->AddPart<OrthographicCamera>();
    if (cam) cam->orthographicSize = size;
}

void GameCamera::OnCreate() {
    RuleServices::Hooks& hooks = RuleServices::hooks();
    // The vector is only a carrier for two numbers: x holds the height y, and y holds the
    // orthographic size.
    hooks.cameraSetPosition = [](Vector2 ySize) {
        if (GameCamera* c = main()) c->SetPosition(ySize.x, ySize.y);
    };
    hooks.cameraShowField = [](float speed) { return ShowFieldAndWait(speed); };
    hooks.cameraHideField = [] { return HideFieldOfMain(); };
    hooks.cameraFollowField = [](float speed) {
        if (GameCamera* c = main()) c->ShowField(speed);
    };
    if (!GetPart<OrthographicCamera>()) node()->AddPart<OrthographicCamera>();
    OnScreenResize();
}

void GameCamera::OnDestroy() {
    // The hooks are shared, so a camera that is not the main one must leave them in place for the
    // one that is.
    if (main() != this) return;
    RuleServices::Hooks& hooks = RuleServices::hooks();
    hooks.cameraSetPosition = nullptr;
    hooks.cameraShowField = nullptr;
    hooks.cameraHideField = nullptr;
    hooks.cameraFollowField = nullptr;
}

// Waits on moving(), which covers every running or queued movement, so it may outlast the one
// started here. If the camera goes away, the wait ends.
Routine GameCamera::ShowFieldAndWait(float speed) {
    Handle<GameCamera> camera(main());
    if (!camera) co_return;
    camera->ShowField(speed);
    while (camera && camera->moving()) co_yield NextFrame{};
}

Routine GameCamera::HideFieldOfMain() {
    Handle<GameCamera> camera(main());
    if (camera) co_yield camera->HideFieldRoutine();
}

void GameCamera::OnEnable() {
    resizeListener_ = UIAssistant::onScreenResize().AddListener([self = Handle<GameCamera>(this)] {
        if (self) self->OnScreenResize();
    });
}

void GameCamera::OnDisable() {
    UIAssistant::onScreenResize().RemoveListener(resizeListener_);
    resizeListener_ = 0;
}

namespace {

// The rectangle as last measured; a rectangle never measured counts as the whole screen.
struct Rectangle {
    Vector2 position;
    Vector2 size;
    Vector2 parent;
};

Rectangle Measured() {
    // GetTargetSize and GetTargetPosition divide by these values, so a size of zero or less falls
    // back to the whole screen, with no offset. Margins wider than the screen end up here too.
    if (FieldArea::size().x <= 0.0f || FieldArea::size().y <= 0.0f || FieldArea::screen_size().x <= 0.0f ||
        FieldArea::screen_size().y <= 0.0f)
        return {Vector2{}, Screen::size(), Screen::size()};
    return {FieldArea::position(), FieldArea::size(), FieldArea::screen_size()};
}

}  // namespace

float GameCamera::GetTargetSize() const {
    const SessionInfo* session = SessionInfo::current();
    if (!session) return orthographicSize();
    const area& active = session->activeArea();
    const float s = SlotOffset();
    const Vector2 screen = Screen::size();
    const Rectangle rect = Measured();
    // The first value fits the rows, the second the columns. For 9 by 9 slots of 0.7, a 1000 by
    // 2000 screen and a 900 by 1700 rectangle, they are about 3.71 and 7. Taking 7 shows 7 units
    // across 1000 pixels, so the field's 6.3 units fill exactly 900.
    const float a = s * static_cast<float>(active.height()) * (rect.parent.y / rect.size.y) * 0.5f;
    const float b = s * static_cast<float>(active.width()) * (rect.parent.x / rect.size.x) * 0.5f * screen.y / screen.x;
    return std::max(a, b);
}

Vector3 GameCamera::GetTargetPosition(float halfHeight) const {
    const SessionInfo* session = SessionInfo::current();
    const Vector2 screen = Screen::size();
    // The rectangle's offset from the screen centre in world units, reversed: moving the camera
    // the other way puts the field inside the rectangle.
    const Rectangle rect = Measured();
    // A rectangle 50 pixels above the centre of a 2000-pixel screen, at half-height 7, gives y =
    // -0.35. The lowered camera makes the field appear 50 pixels higher.
    const Vector3 offset{-2.0f * rect.position.x / rect.parent.x * halfHeight * screen.x / screen.y,
                         -2.0f * rect.position.y / rect.parent.y * halfHeight, kDepth};
    if (!session) return offset;
    const area& active = session->activeArea();
    const float s = SlotOffset();
    // Column n starts at n slot widths, so an area from column 0 that is 9 wide has its centre at
    // 4.5 × 0.7 = 3.15.
    const Vector3 centre{(static_cast<float>(active.left()) + static_cast<float>(active.width()) * 0.5f) * s,
                         (static_cast<float>(active.down()) + static_cast<float>(active.height()) * 0.5f) * s, 0.0f};
    return offset + centre;
}

void GameCamera::OnScreenResize() {
    FieldArea* rectangle = FieldArea::main();
    if (!rectangle || !SessionInfo::current()) return;
    // The order counts: the size is computed from fresh measurements, and the position depends on
    // that size.
    rectangle->UpdateParameters();
    const float size = GetTargetSize();
    SetOrthographicSize(size);
    node()->SetPosition(GetTargetPosition(size));
}

void GameCamera::SetPosition(float y, float size) {
    const SessionInfo* session = SessionInfo::current();
    const int width = session ? session->activeArea().width() : 0;
    // Integer division: a width of 9 gives x = 4, and no session gives 0.
    node()->SetPosition({static_cast<float>(width / 2), y, kDepth});
    SetOrthographicSize(size);
}

void GameCamera::ShowField(float speed) {
    if (!SessionInfo::current()) {
        Log::Warning("GameCamera: ShowField without a session");
        return;
    }
    if (FieldArea* rectangle = FieldArea::main()) rectangle->UpdateParameters();
    // Stored on the camera, not in the routine. MoveIn reads the position anew each frame, so a
    // call during a flight redirects that flight at once, while the new size waits for the
    // movement queued here.
    targetSize = GetTargetSize();
    targetPosition = GetTargetPosition(targetSize);
    StartRoutine(MoveIn(Handle<GameCamera>(this), speed));
}

Routine GameCamera::ShowFieldRoutine(float speed) { return MoveIn(Handle<GameCamera>(this), speed); }

Routine GameCamera::HideFieldRoutine() { return SlideOut(Handle<GameCamera>(this)); }

Routine GameCamera::MoveIn(Handle<GameCamera> camera, float speed) {
    MovementQueue queue(camera);
    while (camera && camera->animate) co_yield NextFrame{};
    if (!camera) co_return;
    AnimateHold hold(camera);
    // Left only after `animate` is taken, so moving() does not turn false between waiting and
    // running.
    queue.Leave();

    FieldArea* rectangle = FieldArea::main();
    // The rectangle may appear later than the camera. `animate` stays held meanwhile, so later
    // movements keep waiting behind this one.
    while (!rectangle) {
        co_yield NextFrame{};
        if (!camera) co_return;
        rectangle = FieldArea::main();
    }
    rectangle->UpdateParameters();
    // The size changes in one step; only the position is animated.
    camera->SetOrthographicSize(camera->targetSize);

    // Arrival within a hair: placing a node under a parent may round its world position.
    constexpr float kArrived = 1e-5f;
    while (camera && Vector3::Distance(camera->node()->position(), camera->targetPosition) > kArrived) {
        // Speed 20 with slots of 0.7 is 14 world units per second, about 0.23 in a frame of 1/60
        // second.
        const float step = camera->time().unscaledDeltaTime * speed * SlotOffset();
        camera->node()->SetPosition(Vector3::MoveTowards(camera->node()->position(), camera->targetPosition, step));
        co_yield NextFrame{};
    }
}

Routine GameCamera::SlideOut(Handle<GameCamera> camera) {
    MovementQueue queue(camera);
    while (camera && camera->animate) co_yield NextFrame{};
    if (!camera) co_return;
    AnimateHold hold(camera);
    queue.Leave();

    float t = 0.0f;
    // Read after the wait, so the slide starts where the previous movement left the camera.
    const Vector3 from = camera->node()->position();
    const Vector3 to = from - Vector3{kHideDistance, 0.0f, 0.0f};
    while (camera && t < 1.0f) {
        // Slow at both ends, fastest in the middle, never slower than 0.05 × 6 per second.
        t += (0.5f - std::fabs(0.5f - t) + 0.05f) * camera->time().unscaledDeltaTime * 6.0f;
        // The last step can carry t past 1; the clamp makes the camera stop exactly at the end
        // point.
        camera->node()->SetPosition(Vector3::Lerp(from, to, std::min(t, 1.0f)));
        co_yield NextFrame{};
    }
}

}  // namespace cascade
