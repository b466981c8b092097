/*
 * Keeps one screen size per world, starting at the default; a rejected size leaves the last
 * accepted one in force.
 */
#include "ui/screen.h"
#include "platform/scene/world_state.h"

namespace cascade {
namespace {
struct ScreenState {
    Vector2 size = Screen::kDefaultSize;
};
Vector2& Current() { return WorldState::Of<ScreenState>().size; }
}  // namespace

Vector2 Screen::size() { return Current(); }

void Screen::SetSize(Vector2 pixels) {
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) return;
    Current() = pixels;
}

}  // namespace cascade
