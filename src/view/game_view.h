// GameView: what a game world needs to be seen and touched: the game camera and the field rectangle
// in its scene, the field's background and walls (FieldView), the in-game frame (FieldHud), the
// visual effects (FieldEffects), the combo messages (Feedback), and the camera's view for the draw
// list. The window and the screenshot tool own one each; headless runs have none.
#pragma once

#include "platform/math.h"
#include "platform/render/atlas.h"
#include "platform/render/camera_view.h"
#include "platform/render/draw_list.h"
#include "platform/scene/handle.h"

namespace cascade {

class GameWorld;
class FieldArea;
class FieldView;
class FieldHud;
class BlockerSurfaces;
class FieldEffects;
class GameCamera;
class Feedback;

class GameView {
public:
    // Makes the camera and the field rectangle; before the level starts, so the level's session
    // finds the camera's hooks.
    GameView(GameWorld& world, const render::Atlas& atlas, Vector2 pixels);

    // The screen changed size: the rectangle follows and the camera frames the field again.
    void Resize(Vector2 pixels);
    // What the camera shows now.
    render::CameraView Camera() const;
    void BuildDrawList(render::DrawList& out);
    // The world point under a screen point (pixels from the lower-left corner).
    Vector2 ScreenToWorld(Vector2 pixel) const { return Camera().ScreenToWorld(pixel); }

    FieldView* field() const { return field_.get(); }
    FieldHud* hud() const { return hud_.get(); }
    BlockerSurfaces* surfaces() const { return surfaces_.get(); }
    FieldEffects* effects() const { return effects_.get(); }
    Feedback* feedback() const { return feedback_.get(); }

private:
    void PlaceRectangle();

    GameWorld& world_;
    const render::Atlas& atlas_;
    render::DrawListBuilder builder_;
    Vector2 pixels_;
    Handle<GameCamera> camera_;
    Handle<FieldArea> rectangle_;
    Handle<FieldView> field_;
    Handle<FieldHud> hud_;
    Handle<BlockerSurfaces> surfaces_;
    Handle<FieldEffects> effects_;
    Handle<Feedback> feedback_;
};

}  // namespace cascade
