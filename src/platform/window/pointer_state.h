// PointerState: the mouse or the first finger, once per frame, as the input control reads it.
// Positions are in pixels of the drawable from its lower-left corner (the camera's screen points).
#pragma once

#include "platform/math.h"

namespace cascade {

struct PointerState {
    bool began = false;     // pressed down in this frame
    bool pressed = false;   // held (true in the frame it began too)
    bool released = false;  // let go in this frame
    Vector2 position;
};

}  // namespace cascade
