#include "ui/screen.h"

namespace cascade {
namespace {
Vector2& Current() {
    static Vector2 size = Screen::kDefaultSize;
    return size;
}
}  // namespace

Vector2 Screen::size() { return Current(); }

void Screen::SetSize(Vector2 pixels) {
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) return;
    Current() = pixels;
}

}  // namespace cascade
