/*
 * Walks the canvas's nodes in drawing order to find what lies under the pointer, then turns
 * pointer states into down, drag and up calls on one control. Route converts pixels to canvas
 * units, hit-tests only on the frame a press begins, and keeps the control it found in handler_
 * until the release. The tests read boxes stored by UiCanvas::LayOut, so a layout has to come
 * first. held_ is kept apart from handler_ because a press on an image with no control above it is
 * also taken, though nobody receives its drags.
 */
#include "ui/toolkit/canvas_input.h"

#include "platform/scene/node.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/toolkit/ui_controls.h"
#include "ui/toolkit/ui_image.h"

namespace cascade {
namespace {

bool Inside(const Rect& r, Vector2 p) { return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height; }

// A handler counts even when it would ignore the press, so a button that is not interactable still
// blocks what lies behind it.
bool TakesPresses(const Node& node) {
    if (node.GetPart<IPointerHandler>()) return true;
    const UiImage* image = node.GetPart<UiImage>();
    return image && image->enabled() && image->raycastTarget;
}

// What lies under a point: the topmost element whose own box holds it, and the topmost control
// whose grown hit box (UiCanvas::minimumHitSize) holds it, each with its place in drawing order.
struct Hits {
    Node* exact = nullptr;
    int exactOrder = -1;
    Node* near = nullptr;
    int nearOrder = -1;
    int order = 0;
};

// Depth first in drawing order; the last hit wins. A scroll area's box clips its children's hits.
void Visit(const UiCanvas& canvas, const Node& node, Vector2 p, bool clippedOut, Hits& hits) {
    for (const auto& child : node.children()) {
        if (!child->activeSelf()) continue;
        bool out = clippedOut;
        if (const auto* rt = child->GetPart<RectTransform>()) {
            // Each active RectTransform gets a number, even one that takes no presses or is
            // clipped, so exactOrder and nearOrder can be compared. The starting -1 sorts before
            // them all.
            const int order = hits.order++;
            if (!out && TakesPresses(*child)) {
                if (Inside(rt->rect, p)) {
                    hits.exact = child.get();
                    hits.exactOrder = order;
                } else if (child->GetPart<IPointerHandler>() && Inside(canvas.HitRect(rt->rect), p)) {
                    hits.near = child.get();
                    hits.nearOrder = order;
                }
            }
            // Set after the area's own test, so only its descendants are clipped, by its drawn box
            // and not the grown one.
            if (child->GetPart<UiScrollArea>() && !Inside(rt->rect, p)) out = true;
        }
        Visit(canvas, *child, p, out, hits);
    }
}

IPointerHandler* HandlerAt(Node* node) {
    for (Node* n = node; n; n = n->parent())
        if (auto* handler = n->GetPart<IPointerHandler>()) return handler;
    return nullptr;
}

UiScrollArea* ScrollAreaAbove(Node* node) {
    for (Node* n = node ? node->parent() : nullptr; n; n = n->parent())
        if (auto* area = n->GetPart<UiScrollArea>()) return area;
    return nullptr;
}

}  // namespace

Node* CanvasInput::HitTest(const UiCanvas& canvas, Vector2 canvasPoint) {
    Hits hits;
    Visit(canvas, *canvas.node(), canvasPoint, false, hits);
    // With near at 3 and exact at 5, the exact hit was drawn later and covers the small control.
    // With no exact hit its order is -1, so near wins.
    if (!hits.near || hits.nearOrder < hits.exactOrder) return hits.exact;
    // A press on a control's own picture stays with it; one beside a small control, on a panel or
    // a scroll area under it, goes to the control.
    const IPointerHandler* under = hits.exact ? HandlerAt(hits.exact) : nullptr;
    if (under && !dynamic_cast<const UiScrollArea*>(under)) return hits.exact;
    return hits.near;
}

bool CanvasInput::IsOverUI(const UiCanvas& canvas, Vector2 pixel) {
    return canvas.node()->activeInHierarchy() && HitTest(canvas, canvas.ToCanvas(pixel)) != nullptr;
}

bool CanvasInput::Route(UiCanvas& canvas, const PointerState& pointer) {
    const Vector2 p = canvas.ToCanvas(pointer.position);
    bool took = false;
    if (pointer.began) {
        handler_ = nullptr;
        held_ = false;
        Node* hit = canvas.node()->activeInHierarchy() ? HitTest(canvas, p) : nullptr;
        if (hit) {
            took = true;
            held_ = true;
            pressPoint_ = p;
            if (IPointerHandler* handler = HandlerAt(hit)) {
                handler_ = handler;
                handler->PointerDown(p);
            }
        }
    }
    IPointerHandler* handler = handler_.get();
    if (!handler) {
        // Reads held_ before the next line clears it, so the release of a press on a plain image
        // is still reported as taken.
        took = took || held_;
        if (pointer.released || !pointer.pressed) held_ = false;
        return took;
    }
    took = true;
    // Skipped on the frame the press began, since PointerDown already had this point. A press that
    // begins and ends in one frame gets just down and up.
    if (pointer.pressed && !pointer.began) {
        auto* part = dynamic_cast<Part*>(handler);
        UiScrollArea* area = part ? ScrollAreaAbove(part->node()) : nullptr;
        if (area && area != handler && handler->YieldsDrag(p - pressPoint_)) {
            // Up with false lets the button drop its pressed look without a click. The area is
            // then pressed at the original point, so the drag below covers the whole way: pressed
            // at y 100 and now at 130, the content is asked to move 30 at once.
            handler->PointerUp(p, false);
            handler_ = static_cast<IPointerHandler*>(area);
            area->PointerDown(pressPoint_);
            handler = area;
        }
        handler->PointerDrag(p);
    }
    if (pointer.released || !pointer.pressed) {
        auto* part = dynamic_cast<Part*>(handler);
        const RectTransform* rt = part ? part->GetPart<RectTransform>() : nullptr;
        // The release is tested against the grown hit box, not the drawn one. A handler without a
        // RectTransform gets false.
        handler->PointerUp(p, rt && Inside(canvas.HitRect(rt->rect), p));
        handler_ = nullptr;
        held_ = false;
    }
    return took;
}

}  // namespace cascade
