// CanvasInput: hands the pointer to the interface before the field. A press goes to the topmost
// element under it (the last drawn: later siblings and children over earlier ones) that takes
// presses — a control, or an image marked `raycastTarget` — and to the nearest control at or above
// that element; the same control gets the drags and the release, wherever the pointer goes. A press
// on a button that turns into a drag is handed to the scroll area around it. While the pointer is
// over such an element or a press is held by one, `IsOverUI` holds, so the field ignores it.
#pragma once

#include "platform/math.h"
#include "platform/scene/handle.h"
#include "platform/window/pointer_state.h"

namespace cascade {

class Node;
class UiCanvas;
class IPointerHandler;

class CanvasInput {
public:
    // Routes this frame's pointer (pixels from the lower-left corner) through the canvas, laid out.
    // True when the interface took the pointer.
    bool Route(UiCanvas& canvas, const PointerState& pointer);
    // An element that takes presses lies under the pixel.
    static bool IsOverUI(const UiCanvas& canvas, Vector2 pixel);
    // The topmost node that takes presses under a canvas point, or null.
    static Node* HitTest(const UiCanvas& canvas, Vector2 canvasPoint);

    // A press that began on the interface is held until it is let go.
    bool capturing() const { return held_; }

private:
    Handle<IPointerHandler> handler_;
    bool held_ = false;
    Vector2 pressPoint_;
};

}  // namespace cascade
