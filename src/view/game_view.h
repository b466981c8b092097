// GameView: what a game world needs to be seen and touched: the game camera and the field rectangle
// in its scene, the field's background and walls (FieldView), the top bar on the interface canvas
// (the "FieldTopBar" prototype: moves, goals, score gauge, lives), the
// visual effects (FieldEffects), the combo messages (Feedback), and the camera's view for the draw
// list. The window and the screenshot tool own one each; headless runs have none.
#pragma once

#include <optional>

#include "platform/math.h"
#include "platform/render/atlas.h"
#include "platform/render/camera_view.h"
#include "platform/render/draw_list.h"
#include "platform/render/text_measure.h"
#include "platform/scene/handle.h"
#include "platform/window/pointer_state.h"
#include "ui/toolkit/canvas_input.h"
#include "ui/toolkit/ui_drawer.h"

namespace cascade {

class GameWorld;
class Node;
class FieldArea;
class FieldView;
class BlockerSurfaces;
class FieldEffects;
class GameCamera;
class Feedback;
class SessionInfo;
class UiCanvas;

class GameView {
public:
    // Makes the camera and the field rectangle; before the level starts, so the level's session
    // finds the camera's hooks.
    GameView(GameWorld& world, const render::Atlas& atlas, Vector2 pixels);

    // The screen changed size: the rectangle follows and the camera frames the field again.
    void Resize(Vector2 pixels);
    // The screen's safe area (pixels in from each edge): the field and its top bar keep inside it.
    void SetSafeArea(const Insets& insets);
    // What the camera shows now.
    render::CameraView Camera() const;
    void BuildDrawList(render::DrawList& out);
    // Texts on the interface are fitted with the renderer's font when there is one.
    void SetTextMeasure(const render::TextMeasure& measure);
    // Hands this frame's pointer to the interface first; true when the interface took it.
    bool RoutePointer(const PointerState& pointer);
    // An interface element that takes presses lies under the pixel.
    bool IsOverUI(Vector2 pixel) const;
    // Lays the interface out for the current view (BuildDrawList does it too).
    void LayOutInterface();
    // Leaves a subtree of the world (the pages, drawn on their own canvas) out of the scene's drawing.
    void SkipInScene(Node* node) { builder_.SkipSubtree(node); }
    // The world point under a screen point (pixels from the lower-left corner).
    Vector2 ScreenToWorld(Vector2 pixel) const { return Camera().ScreenToWorld(pixel); }

    FieldView* field() const { return field_.get(); }
    BlockerSurfaces* surfaces() const { return surfaces_.get(); }
    FieldEffects* effects() const { return effects_.get(); }
    Feedback* feedback() const { return feedback_.get(); }
    UiCanvas* canvas() const { return canvas_.get(); }

private:
    void PlaceRectangle();
    // The bar shows the session in play: shown anew whenever the session changes.
    void FollowSession();

    GameWorld& world_;
    const render::Atlas& atlas_;
    render::DrawListBuilder builder_;
    Vector2 pixels_;
    Insets safeArea_;
    // The top bar's layout as authored (upright) and whether the sideways one is in place.
    struct BarLayout {
        Vector2 reference;
        Vector2 barAnchor, barPivot, barAt, barSize;
        Vector2 livesAnchor, livesPivot, livesAt;
    };
    std::optional<BarLayout> upright_;
    bool sideways_ = false;
    // Upright: the bar above the field; sideways (wider than tall): the bar and the lives in a
    // column on the left, the field taking the screen's height.
    void ArrangeBar();
    Handle<GameCamera> camera_;
    Handle<FieldArea> rectangle_;
    Handle<FieldView> field_;
    Handle<BlockerSurfaces> surfaces_;
    Handle<FieldEffects> effects_;
    Handle<Feedback> feedback_;
    Handle<UiCanvas> canvas_;
    render::TextMeasure estimate_;
    const render::TextMeasure* measure_ = &estimate_;
    UiDrawer drawer_;
    CanvasInput input_;
    const SessionInfo* shownSession_ = nullptr;
};

}  // namespace cascade
