#include "ui/toolkit/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace cascade {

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
        .Add("match", &UiCanvas::match)
        .Add("minimumHitPoints", &UiCanvas::minimumHitPoints);
})

Rect RectTransform::LayOutIn(const Rect& parent) const {
    const float x0 = parent.x + parent.width * anchorMin.x, x1 = parent.x + parent.width * anchorMax.x;
    const float y0 = parent.y + parent.height * anchorMin.y, y1 = parent.y + parent.height * anchorMax.y;
    const float width = (x1 - x0) + sizeDelta.x, height = (y1 - y0) + sizeDelta.y;
    // The anchors' reference point is where the pivot would sit with a zero offset.
    const float refX = x0 + (x1 - x0) * pivot.x, refY = y0 + (y1 - y0) * pivot.y;
    const float px = refX + anchoredPosition.x, py = refY + anchoredPosition.y;
    return {px - width * pivot.x, py - height * pivot.y, width, height};
}

float UiCanvas::ScaleFor(Vector2 pixels) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || pixels.x <= 0.0f || pixels.y <= 0.0f) return 1.0f;
    const float byWidth = pixels.x / referenceResolution.x, byHeight = pixels.y / referenceResolution.y;
    if (fit) return std::min(byWidth, byHeight);
    const float t = std::clamp(match, 0.0f, 1.0f);
    return std::exp(std::log(byWidth) * (1.0f - t) + std::log(byHeight) * t);
}

Rect UiCanvas::HitRect(const Rect& box) const {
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

void LayOutChildren(Node& node, const Rect& parent, Vector2 parentWorld, const UiCanvas& canvas,
                    const render::CameraView& view) {
    for (const auto& child : node.children()) {
        if (!child->activeSelf()) continue;
        Rect box = parent;
        Vector2 world = parentWorld;
        if (auto* rt = child->GetPart<RectTransform>()) {
            rt->rect = rt->LayOutIn(parent);
            box = rt->rect;
            rt->screenRect = {box.x * canvas.scale(), box.y * canvas.scale(), box.width * canvas.scale(),
                              box.height * canvas.scale()};
            world = view.ScreenToWorld(canvas.ToScreen(rt->PivotPoint()));
            const Vector2 local = world - parentWorld;
            const Vector3 at = child->localPosition();
            if (at.x != local.x || at.y != local.y) child->SetLocalPosition({local.x, local.y, at.z});
        }
        LayOutChildren(*child, box, world, canvas, view);
    }
}

}  // namespace

void UiCanvas::LayOut(const render::CameraView& view) {
    pixels_ = view.pixels;
    scale_ = ScaleFor(view.pixels);
    size_ = ToCanvas(view.pixels);
    const Vector2 origin = view.ScreenToWorld({0.0f, 0.0f});
    const Vector3 at = node()->localPosition();
    if (at.x != origin.x || at.y != origin.y) node()->SetLocalPosition({origin.x, origin.y, at.z});
    LayOutChildren(*node(), {0.0f, 0.0f, size_.x, size_.y}, origin, *this, view);
}

}  // namespace cascade
