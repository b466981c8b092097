// The interface's controls. Each takes the pointer through IPointerHandler, which the CanvasInput
// calls for the topmost element under a press, in canvas units:
//  - UiButton: pressed while the pointer is down on it (its `target` image takes `pressedColor` and
//    shrinks to `pressedScale`), clicks when let go on it. It is IClickable, so ButtonSound clicks.
//  - UiSlider: a value from `minValue` to `maxValue` following the pointer along its box; `fill`
//    spans from the left to the value, `handle` sits at it.
//  - UiToggle: on or off, flipped by a click; `graphic` is shown when on, `knob` slides to the right,
//    and its `target` image keeps its authored colour when on and takes `offColor` when off.
//  - UiScrollArea: drags its `content` and lets it glide on when released (the speed falls by
//    `decelerationRate` a second until it stops), never past the content's ends; its box clips
//    what is drawn under it.
#pragma once

#include "core/event.h"
#include "platform/math.h"
#include "platform/scene/handle.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"
#include "ui/button_sound.h"

namespace cascade {

class Node;
class RectTransform;
class UiImage;

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void PointerDown(Vector2 point) = 0;
    virtual void PointerDrag(Vector2 point) = 0;
    // `inside`: let go over the element's box.
    virtual void PointerUp(Vector2 point, bool inside) = 0;
    // Whether a drag this far (canvas units) from the press belongs to an enclosing scroll area.
    virtual bool YieldsDrag(Vector2 moved) const {
        (void)moved;
        return false;
    }
};

class UiButton : public Part, public IClickable, public IPointerHandler {
    CASCADE_PART(UiButton)
public:
    Handle<UiImage> target;
    Color normalColor = Color::white();
    Color pressedColor{0.82f, 0.82f, 0.86f, 1.0f};
    float pressedScale = 0.94f;
    bool interactable = true;

    bool pressed() const { return pressed_; }
    Event<>& onClick() override { return onClick_; }
    // Clicks as a press and release on it would.
    void Click();

    void PointerDown(Vector2 point) override;
    void PointerDrag(Vector2 point) override;
    void PointerUp(Vector2 point, bool inside) override;
    bool YieldsDrag(Vector2 moved) const override;

protected:
    void OnCreate() override;

private:
    void ShowPressed(bool on);
    bool pressed_ = false;
    Vector2 pressPoint_;
    Event<> onClick_;
};

class UiSlider : public Part, public IPointerHandler {
    CASCADE_PART(UiSlider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    Handle<RectTransform> fill;
    Handle<RectTransform> handle;

    Event<float>& onValueChanged() { return onValueChanged_; }
    // Sets the value (clamped, rounded with wholeNumbers), moves fill and handle and tells the
    // listeners when it changed.
    void SetValue(float v);
    float normalizedValue() const;

    void PointerDown(Vector2 point) override { PointerDrag(point); }
    void PointerDrag(Vector2 point) override;
    void PointerUp(Vector2 point, bool) override { PointerDrag(point); }

protected:
    void OnCreate() override { Refresh(); }

private:
    void Refresh();
    Event<float> onValueChanged_;
};

class UiToggle : public Part, public IClickable, public IPointerHandler {
    CASCADE_PART(UiToggle)
public:
    bool isOn = false;
    Handle<Node> graphic;
    Handle<RectTransform> knob;
    // The image that shows the state (the toggle's own when unset); off it is greyed.
    Handle<UiImage> target;
    Color offColor{0.42f, 0.42f, 0.5f, 1.0f};

    Event<bool>& onValueChanged() { return onValueChanged_; }
    Event<>& onClick() override { return onClick_; }
    void SetIsOn(bool on);

    void PointerDown(Vector2) override {}
    void PointerDrag(Vector2) override {}
    void PointerUp(Vector2, bool inside) override;

protected:
    void OnCreate() override;

private:
    void Refresh();
    Event<bool> onValueChanged_;
    Event<> onClick_;
    Color onColor_;
};

class UiScrollArea : public Part, public IPointerHandler {
    CASCADE_PART(UiScrollArea)
public:
    Handle<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;
    // The share of the speed left after a second of gliding.
    float decelerationRate = 0.135f;
    // Below this speed (canvas units a second) the glide stops.
    float stopSpeed = 5.0f;

    Vector2 velocity;
    bool dragging() const { return dragging_; }
    // How far the content may move from its rest position (0) on each axis, given both boxes.
    Vector2 Range() const;
    // Moves the content by a step, clamped to its range.
    void ScrollBy(Vector2 delta);

    void PointerDown(Vector2 point) override;
    void PointerDrag(Vector2 point) override;
    void PointerUp(Vector2 point, bool inside) override;

protected:
    void Update() override;

private:
    bool dragging_ = false;
    Vector2 last_;
    double lastTime_ = 0.0;
};

}  // namespace cascade
