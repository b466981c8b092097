// GameCamera: places the orthographic camera so that the session's active area (the whole field, or
// the window of a deep level) fills the FieldArea rectangle; flies the field in and slides it away.
//
//   camera->SetPosition(-5, 5);                                 // while the level loads
//   camera->ShowField(20);                                      // speed in slot widths per second
//   co_yield WaitWhile{[] { return GameCamera::main()->moving(); }};
//   co_yield camera->HideFieldRoutine();                        // on a won level
//
// Both movements run on unscaled time and one after another: `animate` is held by the running one
// and a later movement waits for it (an earlier one is never cancelled).
#pragma once

#include "core/singleton_assistant.h"
#include "platform/math.h"
#include "platform/routine/routine.h"
#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

// The camera component: an orthographic view centred on its node, `orthographicSize` world units
// from the centre to the top edge of the screen.
class OrthographicCamera : public Part {
    CASCADE_PART(OrthographicCamera)
public:
    float orthographicSize = 5.0f;

    // Screen points are in pixels from the lower-left corner of the screen.
    Vector2 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
};

class GameCamera : public SingletonAssistant<GameCamera> {
    CASCADE_PART(GameCamera)
public:
    // The camera made last in a scene (a prototype never is, so callers can tell a run without a
    // camera from one with it).

    static constexpr float kDepth = -10.0f;
    // How far the slide-out takes the camera, in world units along x.
    static constexpr float kHideDistance = 5.0f;

    // The camera component of the instance's node (added when the node has none).
    static OrthographicCamera* camera();

    bool animate = false;
    Vector3 targetPosition;
    float targetSize = 0.0f;

    // A movement is running or waiting for the running one: what callers wait on.
    bool moving() const { return animate || queued_ > 0; }

    // The half-height that fits the active area into the field rectangle: the larger of the one
    // filling its height with the area's rows and the one filling its width with the area's columns.
    float GetTargetSize() const;
    // Where the camera stands to show the active area inside the rectangle at that half-height.
    Vector3 GetTargetPosition(float halfHeight) const;
    // Frames the active area at once; nothing without a field rectangle or a session.
    void OnScreenResize();

    // Takes the target now and starts the show-field movement on the camera.
    void ShowField(float speed);
    // The show-field movement to its end (the target taken by the last ShowField).
    Routine ShowFieldRoutine(float speed);
    // ShowField on main() and wait until the camera rests; ends at once without a camera.
    static Routine ShowFieldAndWait(float speed);
    // Slides the camera kHideDistance to the left, slow at both ends.
    Routine HideFieldRoutine();
    // x is the whole-number half of the active area's width in slots (not in world units).
    void SetPosition(float y, float size);

    float orthographicSize() const;
    void SetOrthographicSize(float size);

    // The project's slot spacing (its default without a project).
    static float SlotOffset();

protected:
    // Becomes main and installs the camera hooks of RuleServices (removed when it is destroyed):
    // cameraSetPosition({y, size}), cameraShowField (ShowFieldAndWait), cameraHideField,
    // cameraFollowField (ShowField without waiting).
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct MovementQueue;

    static Routine HideFieldOfMain();
    static Routine MoveIn(Handle<GameCamera> camera, float speed);
    static Routine SlideOut(Handle<GameCamera> camera);

    int resizeListener_ = 0;
    int queued_ = 0;  // movements waiting for `animate`
};

}  // namespace cascade
