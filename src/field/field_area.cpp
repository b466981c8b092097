/*
 * Measures the screen rectangle left inside the margins and shares it, through one state per
 * world, with the camera code that frames the field. Enabling a part makes it the main one,
 * measures it and asks the camera to reframe. The measurements are not live: they hold until
 * UpdateParameters runs again.
 */
#include "field/field_area.h"

#include "field/game_camera.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/world_state.h"
#include "ui/screen.h"

namespace cascade {

CASCADE_REGISTER_PART(FieldArea, Part, [](auto& fields) {
    fields.Add("marginLeft", &FieldArea::marginLeft)
        .Add("marginRight", &FieldArea::marginRight)
        .Add("marginTop", &FieldArea::marginTop)
        .Add("marginBottom", &FieldArea::marginBottom);
})

namespace {

struct FieldAreaState {
    Handle<FieldArea> main;
    Vector2 position;
    Vector2 size;
    Vector2 screenSize;
};

FieldAreaState& State() { return WorldState::Of<FieldAreaState>(); }

}  // namespace

Vector2& FieldArea::position() { return State().position; }
Vector2& FieldArea::size() { return State().size; }
Vector2& FieldArea::screen_size() { return State().screenSize; }

FieldArea* FieldArea::main() {
    if (!WorldState::HasCurrent()) return nullptr;
    Handle<FieldArea>& main = State().main;
    if (FieldArea* current = main.get(); current && !current->isBeingDestroyed()) return current;
    // The cached part is gone or going, so the handle is cleared first; if the search finds
    // nothing, the result is null.
    main = nullptr;
    for (const auto& root : Scene::active()->roots()) {
        if (FieldArea* found = root->GetPartInChildren<FieldArea>(); found && !found->isBeingDestroyed()) {
            main = found;
            break;
        }
    }
    return main.get();
}

void FieldArea::UpdateParameters() {
    // The canvas is the screen at one interface unit per pixel.
    const Vector2 parent = Screen::size();
    FieldAreaState& state = State();
    state.screenSize = parent;
    state.size = {parent.x - marginLeft - marginRight, parent.y - marginTop - marginBottom};
    // Offset of the centre, with y upward: bottom 200 and top 100 give y = 50, half the
    // difference.
    state.position = {(marginLeft - marginRight) * 0.5f, (marginBottom - marginTop) * 0.5f};
}

void FieldArea::OnEnable() {
    // Set before the camera is called, because OnScreenResize looks the rectangle up through
    // main().
    State().main = this;
    UpdateParameters();
    if (GameCamera* camera = GameCamera::main()) camera->OnScreenResize();
}

}  // namespace cascade
