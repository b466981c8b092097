/*
 * Turns anchors, pivots and offsets into boxes, from the canvas down to its leaves.
 * UiCanvas::LayOut takes scale and size from the window less its safe area, then LayOutChildren
 * hands each node its parent's box and world position and stores rect and screenRect in the
 * RectTransform. Hit testing and the controls read those stored boxes, so a changed anchor shows
 * only after the next layout. HitRect, ToCanvas and ToScreen likewise use the scale of the last
 * layout.
 */
#include "ui/toolkit/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"
#include "ui/toolkit/ui_image.h"

namespace cascade {

// rect and screenRect are left out because every layout of the element overwrites them.
CASCADE_REGISTER_PART(RectTransform, Part, [](auto& fields) {
    fields.Add("anchorMin", &RectTransform::anchorMin)
        .Add("anchorMax", &RectTransform::anchorMax)
        .Add("pivot", &RectTransform::pivot)
        .Add("anchoredPosition", &RectTransform::anchoredPosition)
        .Add("sizeDelta", &RectTransform::sizeDelta);
})

CASCADE_REGISTER_PART(UiCanvas, Part, [](auto& fields) {
    fields.Add("referenceResolution", &UiCanvas::referenceResolution)
        .Add("fit", &UiCanvas::fit)
        .Add("landscapeResolution", &UiCanvas::landscapeResolution)
        .Add("match", &UiCanvas::match)
        .Add("minimumHitPoints", &UiCanvas::minimumHitPoints);
})

Rect RectTransform::LayOutIn(const Rect& parent) const {
    // In a 1080 x 1920 parent at the origin, anchors and pivot 1,1 with offset -40,-40 and size
    // 300,120 put the pivot at 1040,1880 and the box at 740,1760.
    const float x0 = parent.x + parent.width * anchorMin.x, x1 = parent.x + parent.width * anchorMax.x;
    const float y0 = parent.y + parent.height * anchorMin.y, y1 = parent.y + parent.height * anchorMax.y;
    // sizeDelta adds to the anchored span: anchors 0 to 1 across 1080 with -80 give 1000, while
    // equal anchors leave sizeDelta as the whole size.
    const float width = (x1 - x0) + sizeDelta.x, height = (y1 - y0) + sizeDelta.y;
    // The anchors' reference point is where the pivot would sit with a zero offset.
    const float refX = x0 + (x1 - x0) * pivot.x, refY = y0 + (y1 - y0) * pivot.y;
    const float px = refX + anchoredPosition.x, py = refY + anchoredPosition.y;
    return {px - width * pivot.x, py - height * pivot.y, width, height};
}

Vector2 UiCanvas::ReferenceFor(Vector2 pixels) const {
    // A square window is not wide, and the landscape reference counts only when both its sides are
    // positive; its default of zero keeps the portrait one.
    const bool wide = pixels.x > pixels.y && landscapeResolution.x > 0.0f && landscapeResolution.y > 0.0f;
    return wide ? landscapeResolution : referenceResolution;
}

float UiCanvas::ScaleFor(Vector2 pixels) const {
    const Vector2 reference = ReferenceFor(pixels);
    // A scale of 1 stands in for empty sizes, which would otherwise divide by zero or reach the
    // logarithm below.
    if (reference.x <= 0.0f || reference.y <= 0.0f || pixels.x <= 0.0f || pixels.y <= 0.0f) return 1.0f;
    const float byWidth = pixels.x / reference.x, byHeight = pixels.y / reference.y;
    // A 1080 x 2400 window with a 1080 x 1920 reference gives ratios 1 and 1.25; the smaller
    // leaves 480 units of spare height.
    if (fit) return std::min(byWidth, byHeight);
    const float t = std::clamp(match, 0.0f, 1.0f);
    // Blending logarithms treats doubling and halving alike: ratios 2 and 0.5 at match 0.5 give 1,
    // where a plain average would give 1.25.
    return std::exp(std::log(byWidth) * (1.0f - t) + std::log(byHeight) * t);
}

Rect UiCanvas::HitRect(const Rect& box) const {
    // Points become pixels, then canvas units: 44 points at 3 pixels each and scale 1.5 make 88
    // units, so a box 60 wide grows by 14 on each side.
    const float minimum = scale_ > 0.0f ? minimumHitPoints * pixelsPerPoint / scale_ : 0.0f;
    Rect hit = box;
    if (hit.width < minimum) {
        hit.x -= (minimum - hit.width) * 0.5f;
        hit.width = minimum;
    }
    if (hit.height < minimum) {
        hit.y -= (minimum - hit.height) * 0.5f;
        hit.height = minimum;
    }
    return hit;
}

namespace {

// The comparison is exact, so the smallest inset or offset keeps an element inside the safe area.
bool SpansParent(const RectTransform& rt) {
    return rt.anchorMin == Vector2{0.0f, 0.0f} && rt.anchorMax == Vector2{1.0f, 1.0f} &&
           rt.sizeDelta == Vector2{0.0f, 0.0f} && rt.anchoredPosition == Vector2{0.0f, 0.0f};
}

// `bleed`: the parent's box is the safe area, in canvas units to grow by toward the screen's edges;
// a full-size picture in it is grown to cover the whole screen.
void LayOutChildren(Node& node, const Rect& parent, Vector2 parentWorld, const UiCanvas& canvas,
                    const render::CameraView& view, const Insets* bleed) {
    for (const auto& child : node.children()) {
        if (!child->activeSelf()) continue;
        Rect box = parent;
        Vector2 world = parentWorld;
        const Insets* passOn = nullptr;
        if (auto* rt = child->GetPart<RectTransform>()) {
            rt->rect = rt->LayOutIn(parent);
            // A copy taken before a backdrop grows, so the backdrop's children are still laid out
            // in the safe area.
            box = rt->rect;
            if (bleed && SpansParent(*rt)) {
                if (child->GetPart<UiImage>()) {
                    rt->rect = {box.x - bleed->left, box.y - bleed->bottom,
                                box.width + bleed->left + bleed->right,
                                box.height + bleed->bottom + bleed->top};
                } else {
                    // A full-size container without a picture stays in the safe area itself but
                    // lets a full-size picture inside it grow. Any other element ends the bleed
                    // for its subtree.
                    passOn = bleed;
                }
            }
            const Rect& shown = rt->rect;
            rt->screenRect = {shown.x * canvas.scale(), shown.y * canvas.scale(),
                              shown.width * canvas.scale(), shown.height * canvas.scale()};
            // Taken after the growth, so a backdrop's node sits at the pivot of its grown box.
            world = view.ScreenToWorld(canvas.ToScreen(rt->PivotPoint()));
            const Vector3 at = child->localPosition();
            const Vector2 local = world - parentWorld;
            // Written only when x or y differs, so a repeated layout leaves settled nodes alone; z
            // is kept.
            if (at.x != local.x || at.y != local.y) child->SetLocalPosition({local.x, local.y, at.z});
        } else {
            passOn = bleed;
        }
        LayOutChildren(*child, box, world, canvas, view, passOn);
    }
}

}  // namespace

void UiCanvas::LayOut(const render::CameraView& view) {
    pixels_ = view.pixels;
    const Insets& a = safeArea;
    // At least one pixel each way, so insets larger than the window still give ScaleFor a positive
    // size.
    const Vector2 safe{std::max(1.0f, view.pixels.x - a.left - a.right),
                       std::max(1.0f, view.pixels.y - a.top - a.bottom)};
    scale_ = ScaleFor(safe);
    // ToCanvas divides by scale_, so the scale has to be set first.
    size_ = ToCanvas(safe);
    const Vector2 origin = view.ScreenToWorld({0.0f, 0.0f});
    const Vector3 at = node()->localPosition();
    if (at.x != origin.x || at.y != origin.y) node()->SetLocalPosition({origin.x, origin.y, at.z});
    // Insets come in pixels: 60 on the left at scale 2 is 30 units, so pages start at x 30 and a
    // backdrop grows back to 0.
    const Insets bleed{a.left / scale_, a.right / scale_, a.top / scale_, a.bottom / scale_};
    LayOutChildren(*node(), {bleed.left, bleed.bottom, size_.x, size_.y}, origin, *this, view,
                   bleed == Insets{} ? nullptr : &bleed);
}

}  // namespace cascade
