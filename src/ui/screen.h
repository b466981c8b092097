// Screen: the size of the device screen in pixels. The window back end sets it; headless runs keep
// the portrait phone size the game is laid out for.
#pragma once

#include "platform/math.h"

namespace cascade {

class Screen {
public:
    static constexpr Vector2 kDefaultSize{1080.0f, 1920.0f};

    static Vector2 size();
    static float width() { return size().x; }
    static float height() { return size().y; }
    // Sizes of zero or less are ignored: a minimised window must not collapse the framing.
    static void SetSize(Vector2 pixels);
    static void Reset() { SetSize(kDefaultSize); }
};

}  // namespace cascade
