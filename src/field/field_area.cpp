#include "field/field_area.h"

#include "field/game_camera.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "ui/screen.h"

namespace cascade {

CASCADE_REGISTER_PART(FieldArea, Part, [](auto& fields) {
    fields.Add("marginLeft", &FieldArea::marginLeft)
        .Add("marginRight", &FieldArea::marginRight)
        .Add("marginTop", &FieldArea::marginTop)
        .Add("marginBottom", &FieldArea::marginBottom);
})

FieldArea* FieldArea::main() {
    if (FieldArea* current = main_.get(); current && !current->isBeingDestroyed()) return current;
    main_ = nullptr;
    if (Scene* scene = Scene::active()) {
        for (const auto& root : scene->roots()) {
            if (FieldArea* found = root->GetPartInChildren<FieldArea>(); found && !found->isBeingDestroyed()) {
                main_ = found;
                break;
            }
        }
    }
    return main_.get();
}

void FieldArea::UpdateParameters() {
    // The canvas is the screen at one interface unit per pixel.
    const Vector2 parent = Screen::size();
    screen_size = parent;
    size = {parent.x - marginLeft - marginRight, parent.y - marginTop - marginBottom};
    position = {(marginLeft - marginRight) * 0.5f, (marginBottom - marginTop) * 0.5f};
}

void FieldArea::OnEnable() {
    main_ = this;
    UpdateParameters();
    if (GameCamera* camera = GameCamera::main()) camera->OnScreenResize();
}

}  // namespace cascade
