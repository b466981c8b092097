/*
 * Turns down, drag and up calls, in canvas units, into clicks, slider values, toggle flips and
 * scrolling. Controls show their state by writing to other parts: image colours and node scale
 * directly, anchors for the next UiCanvas::LayOut to apply. SetValue and SetIsOn store the state
 * and refresh the look before they tell listeners, and tell them only of a change. A scroll area
 * measures its speed while dragged and spends it in Update after the release, both in unscaled
 * time.
 */
#include "ui/toolkit/ui_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/toolkit/ui_image.h"

namespace cascade {

CASCADE_REGISTER_PART(UiButton, Part, [](auto& fields) {
    fields.Add("target", &UiButton::target)
        .Add("normalColor", &UiButton::normalColor)
        .Add("pressedColor", &UiButton::pressedColor)
        .Add("pressedScale", &UiButton::pressedScale)
        .Add("interactable", &UiButton::interactable);
})
CASCADE_REGISTER_PART(UiSlider, Part, [](auto& fields) {
    fields.Add("minValue", &UiSlider::minValue)
        .Add("maxValue", &UiSlider::maxValue)
        .Add("value", &UiSlider::value)
        .Add("wholeNumbers", &UiSlider::wholeNumbers)
        .Add("fill", &UiSlider::fill)
        .Add("handle", &UiSlider::handle);
})
CASCADE_REGISTER_PART(UiToggle, Part, [](auto& fields) {
    fields.Add("isOn", &UiToggle::isOn)
        .Add("graphic", &UiToggle::graphic)
        .Add("knob", &UiToggle::knob)
        .Add("target", &UiToggle::target)
        .Add("offColor", &UiToggle::offColor);
})
CASCADE_REGISTER_PART(UiScrollArea, Part, [](auto& fields) {
    fields.Add("content", &UiScrollArea::content)
        .Add("vertical", &UiScrollArea::vertical)
        .Add("horizontal", &UiScrollArea::horizontal)
        .Add("decelerationRate", &UiScrollArea::decelerationRate)
        .Add("stopSpeed", &UiScrollArea::stopSpeed);
})

// A press that moves further than this (canvas units) is a drag, not a tap.
constexpr float kDragThreshold = 24.0f;

// The image's colour at creation replaces normalColor and is what each release restores, so a
// colour set on the image later is lost at the next press.
void UiButton::OnCreate() {
    if (!target) target = GetPart<UiImage>();
    if (UiImage* image = target.get()) normalColor = image->color;
}

// The tint multiplies: a red of 0.5 under 0.82 shows as 0.41. The node's scale is set outright to
// pressedScale or 1, not multiplied into what it had.
void UiButton::ShowPressed(bool on) {
    pressed_ = on;
    if (UiImage* image = target.get()) {
        image->color = on ? Color{normalColor.r * pressedColor.r, normalColor.g * pressedColor.g,
                                  normalColor.b * pressedColor.b, normalColor.a * pressedColor.a}
                          : normalColor;
    }
    const float s = on ? pressedScale : 1.0f;
    node()->SetLocalScale({s, s, 1.0f});
}

void UiButton::Click() {
    if (interactable) onClick_.Invoke();
}

void UiButton::PointerDown(Vector2 point) {
    // pressed_ stays false here, so the release that follows cannot click.
    if (!interactable) return;
    pressPoint_ = point;
    ShowPressed(true);
}

void UiButton::PointerDrag(Vector2 point) {
    const RectTransform* rt = GetPart<RectTransform>();
    if (!interactable || !rt) return;
    const Rect& r = rt->rect;
    const bool inside = point.x >= r.x && point.x <= r.x + r.width && point.y >= r.y && point.y <= r.y + r.height;
    // Redraws only when the pointer crosses the box's edge; sliding back in presses the button
    // again.
    if (inside != pressed_) ShowPressed(inside);
}

void UiButton::PointerUp(Vector2, bool inside) {
    // Saved because ShowPressed clears pressed_. The look is restored before listeners run, and
    // Click checks interactable again, so a button disabled during the press recovers its look
    // without clicking.
    const bool was = pressed_;
    if (pressed_) ShowPressed(false);
    if (inside && was) Click();
}

// Measured straight from the press point: a move of 15,20 is 25 long and yields, one of exactly 24
// does not.
bool UiButton::YieldsDrag(Vector2 moved) const { return std::hypot(moved.x, moved.y) > kDragThreshold; }

// An empty or reversed range reads as 0, which also avoids dividing by zero.
float UiSlider::normalizedValue() const {
    return maxValue > minValue ? std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f) : 0.0f;
}

void UiSlider::SetValue(float v) {
    // The ends are sorted because std::clamp requires its low bound not to exceed the high one.
    float next = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) next = std::round(next);
    const bool changed = next != value;
    value = next;
    // Runs even for an unchanged value, so fill and handle catch up with a value written straight
    // to the field.
    Refresh();
    if (changed) onValueChanged_.Invoke(value);
}

void UiSlider::Refresh() {
    const float t = normalizedValue();
    if (RectTransform* f = fill.get()) f->anchorMax.x = t;
    if (RectTransform* h = handle.get()) h->anchorMin.x = h->anchorMax.x = t;
}

void UiSlider::PointerDrag(Vector2 point) {
    const RectTransform* rt = GetPart<RectTransform>();
    // A box without width, as before the first layout, has no position to read and would divide by
    // zero.
    if (!rt || rt->rect.width <= 0.0f) return;
    // In a box at x 100 and 400 wide, a point at 200 gives 0.25; over 0 to 10 that is 2.5, or 3
    // with wholeNumbers. Points beyond the box give the ends.
    const float t = std::clamp((point.x - rt->rect.x) / rt->rect.width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void UiToggle::SetIsOn(bool on) {
    const bool changed = on != isOn;
    isOn = on;
    Refresh();
    if (changed) onValueChanged_.Invoke(isOn);
}

void UiToggle::OnCreate() {
    if (!target) target = GetPart<UiImage>();
    // The authored colour has to be read before Refresh, which paints offColor over it when the
    // toggle starts off.
    if (UiImage* image = target.get()) onColor_ = image->color;
    Refresh();
}

void UiToggle::Refresh() {
    if (Node* g = graphic.get(); g && g->activeSelf() != isOn) g->SetActive(isOn);
    if (UiImage* image = target.get()) image->color = isOn ? onColor_ : offColor;
    if (RectTransform* k = knob.get()) {
        const float x = isOn ? 1.0f : 0.0f;
        // Anchor and pivot move together, so with no offset the knob's right edge meets its
        // parent's right edge when on, and the left edges meet when off.
        k->anchorMin.x = k->anchorMax.x = x;
        k->pivot.x = x;
    }
}

void UiToggle::PointerUp(Vector2, bool inside) {
    if (!inside) return;
    // Click listeners run before the flip and still see the old isOn; onValueChanged listeners see
    // the new one.
    onClick_.Invoke();
    SetIsOn(!isOn);
}

Vector2 UiScrollArea::Range() const {
    const RectTransform* view = GetPart<RectTransform>();
    const RectTransform* c = content.get();
    if (!view || !c) return {};
    // Content 2000 high in a view of 800 can move 1200; content that fits gives 0 and cannot move.
    return {std::max(0.0f, c->rect.width - view->rect.width), std::max(0.0f, c->rect.height - view->rect.height)};
}

void UiScrollArea::ScrollBy(Vector2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 range = Range();
    // The content's rest position is its authored anchoring: a top-anchored list moves up (positive y)
    // to show what lies below, a left-anchored one left (negative x).
    Vector2 p = c->anchoredPosition;
    if (horizontal) p.x = std::clamp(p.x + delta.x, -range.x, 0.0f);
    if (vertical) p.y = std::clamp(p.y + delta.y, 0.0f, range.y);
    // What the clamp took off stops the motion on that axis.
    if (horizontal && p.x != c->anchoredPosition.x + delta.x) velocity.x = 0.0f;
    // At 1150 of 1200, a step of 100 ends at 1200 instead of 1250, so the vertical speed is
    // dropped and the glide does not push on against the end.
    if (vertical && p.y != c->anchoredPosition.y + delta.y) velocity.y = 0.0f;
    // The box moves with its anchored position at once; the next layout agrees.
    const Vector2 moved = p - c->anchoredPosition;
    // Only the content's own box is shifted; the boxes of its children follow at the next layout.
    c->rect.x += moved.x;
    c->rect.y += moved.y;
    c->anchoredPosition = p;
}

void UiScrollArea::PointerDown(Vector2 point) {
    dragging_ = true;
    // Touching the area stops a glide in progress.
    velocity = {};
    last_ = point;
    lastTime_ = time().unscaledTime;
}

void UiScrollArea::PointerDrag(Vector2 point) {
    // A drag without a press starts one at this point, so its first step is zero.
    if (!dragging_) PointerDown(point);
    Vector2 delta = point - last_;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    const double now = time().unscaledTime;
    const float dt = static_cast<float>(now - lastTime_);
    // No time passes between calls in one frame, such as the press and drag when a button hands
    // over. Skipping them avoids a division by zero and keeps that first jump out of the speed.
    if (dt > 1e-5f) {
        // The release speed follows the last few frames of the drag.
        const Vector2 measured = delta / dt;
        // From rest, a steady 1000 units a second reads 800, then 960. Holding still before
        // letting go cuts the speed to a fifth at each step, so the content hardly glides.
        velocity = velocity * 0.2f + measured * 0.8f;
        lastTime_ = now;
    }
    const Vector2 before = velocity;
    ScrollBy(delta);
    // A step that took no time moves the content but leaves the speed as it was, even where
    // ScrollBy zeroed it at an end.
    if (dt <= 1e-5f) velocity = before;
    last_ = point;
}

void UiScrollArea::PointerUp(Vector2 point, bool) {
    // The last stretch up to the release point counts as a drag, for both position and speed.
    PointerDrag(point);
    dragging_ = false;
}

void UiScrollArea::Update() {
    if (dragging_) return;
    const float dt = time().unscaledDeltaTime;
    if (dt <= 0.0f || (velocity.x == 0.0f && velocity.y == 0.0f)) return;
    ScrollBy(velocity * dt);
    // Raising the rate to dt makes the slowing independent of the frame rate: at 0.135, a speed of
    // 1000 is about 367 after half a second, however many frames that took.
    velocity = velocity * std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    // The decay alone only approaches zero, so this is what ends the glide.
    if (std::hypot(velocity.x, velocity.y) < stopSpeed) velocity = {};
}

}  // namespace cascade
