// RectTransform and UiCanvas: the interface's screen-space layout. A canvas is laid out in reference
// units (1080 x 1920 for a portrait phone) scaled to the window: with `fit` the whole reference area
// shows at the largest scale that fits, so a taller window adds room above and below and a wider one
// at the sides. Every element under it is a RectTransform: its box spans from `anchorMin` to
// `anchorMax` of its parent's box (fractions), grown by `sizeDelta`, and its `pivot` (a fraction of
// its own box) sits `anchoredPosition` away from the anchors' reference point.
//
// A window's safe area (UiCanvas::safeArea) is kept clear of everything but the pages' backdrops.
//
//   <node name="Score">
//     <part class="RectTransform" anchorMin="1,1" anchorMax="1,1" pivot="1,1"
//           anchoredPosition="-40,-40" sizeDelta="300,120"/>
//   </node>
#pragma once

#include "platform/math.h"
#include "platform/render/camera_view.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class RectTransform : public Part {
    CASCADE_PART(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    // Laid out by the canvas: the box in canvas units from the canvas's lower-left corner, and in
    // screen pixels from the window's lower-left corner.
    Rect rect;
    Rect screenRect;

    // The box inside a parent box, before any scale of the node.
    Rect LayOutIn(const Rect& parent) const;
    // The pivot point of the laid-out box.
    Vector2 PivotPoint() const { return {rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y}; }
};

class UiCanvas : public Part {
    CASCADE_PART(UiCanvas)
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    // The reference of a window wider than tall, when set: a phone held sideways fits this instead
    // (its height the tallest popup's, so popups are sized by the screen's height).
    Vector2 landscapeResolution;
    // 1: scale to fit the whole reference area; 0: blend width (0) to height (1) by `match`.
    bool fit = true;
    float match = 0.0f;
    // A control's box, grown about its centre to at least this many points (CSS pixels in a
    // browser) each way, takes presses: a small picture is still easy to hit with a finger.
    float minimumHitPoints = 0.0f;
    // Screen pixels to a point: the window's density (a phone's page is 2 or 3), 1 on the desktop.
    float pixelsPerPoint = 1.0f;
    // The screen's safe area (pixels in from each edge): the pages are laid out inside it, fitted
    // to its size, and only full-size pictures of a page (its backdrop or veil) reach past it to the
    // screen's edges.
    Insets safeArea;

    // Canvas units to pixels for a window of this size.
    float ScaleFor(Vector2 pixels) const;
    // The reference resolution for a window of this size.
    Vector2 ReferenceFor(Vector2 pixels) const;
    float scale() const { return scale_; }
    Vector2 size() const { return size_; }
    Vector2 pixels() const { return pixels_; }

    // Lays out every RectTransform under the canvas for the window, and moves each node so that its
    // world position is its pivot's point in the camera's view (collection effects fly to goal
    // counters and bonuses from the moves counter, by their nodes' positions).
    void LayOut(const render::CameraView& view);
    // The box that takes presses for a control laid out at `box` (canvas units).
    Rect HitRect(const Rect& box) const;
    // Canvas units to screen pixels and back.
    Vector2 ToScreen(Vector2 canvasPoint) const { return canvasPoint * scale_; }
    Vector2 ToCanvas(Vector2 pixel) const { return scale_ > 0.0f ? pixel / scale_ : pixel; }

private:
    float scale_ = 1.0f;
    Vector2 size_{1080.0f, 1920.0f};
    Vector2 pixels_{1080.0f, 1920.0f};
};

}  // namespace cascade
