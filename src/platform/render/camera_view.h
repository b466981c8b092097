// CameraView: what an orthographic camera shows, as the draw list needs it: the world point at the
// centre of the screen, the half-height in world units and the screen's size in pixels. The game
// fills it from its camera part; the back end turns world points into clip space with it.
#pragma once

#include "platform/math.h"

namespace cascade::render {

struct CameraView {
    Vector2 centre;
    float halfHeight = 5.0f;
    Vector2 pixels{540.0f, 960.0f};

    float aspect() const { return pixels.y > 0.0f ? pixels.x / pixels.y : 1.0f; }
    float halfWidth() const { return halfHeight * aspect(); }
    // World units per pixel.
    float worldPerPixel() const { return pixels.y > 0.0f ? 2.0f * halfHeight / pixels.y : 0.0f; }

    // Pixels from the lower-left corner of the screen.
    Vector2 WorldToScreen(Vector2 world) const {
        return {((world.x - centre.x) / halfWidth() * 0.5f + 0.5f) * pixels.x,
                ((world.y - centre.y) / halfHeight * 0.5f + 0.5f) * pixels.y};
    }
    Vector2 ScreenToWorld(Vector2 screen) const {
        return {centre.x + (screen.x / pixels.x - 0.5f) * 2.0f * halfWidth(),
                centre.y + (screen.y / pixels.y - 0.5f) * 2.0f * halfHeight};
    }
};

}  // namespace cascade::render
