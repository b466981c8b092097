// InterfaceView: the game's pages and popups in one world: it makes the "UI" prototype (the
// UIAssistant with its pages and every panel on one canvas, data/content/ui.xml), lays it out and
// draws it over the field or the map, and hands it the pointer before them. A panel's veil keeps
// every press that is not on a control, so nothing under a popup is touched; while a panel plays its
// show or hide clip the interface takes every press and gives none to its controls.
//
//   InterfaceView ui(world, atlas, "Field");   // the page shown first
//   ui.onAction = [&](const std::string& action, const std::string& argument) { ... };   // "play", "exit"
#pragma once

#include <functional>
#include <string>
#include <string_view>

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
class UIAssistant;
class UiCanvas;
class WorldState;

class InterfaceView {
public:
    // `firstPage` becomes the default page, shown at once when the interface starts (next frame).
    // The world must outlive the view, which takes its action handler back when it goes.
    InterfaceView(GameWorld& world, const render::Atlas& atlas, std::string_view firstPage);
    ~InterfaceView();
    InterfaceView(const InterfaceView&) = delete;
    InterfaceView& operator=(const InterfaceView&) = delete;

    void SetTextMeasure(const render::TextMeasure& measure);
    void LayOut(const render::CameraView& view);
    // Appends the visible panels to the frame's list (lays them out first).
    void Draw(const render::CameraView& view, render::DrawList& out);
    // This frame's pointer; true when the interface took it.
    bool Route(const PointerState& pointer, const render::CameraView& view);
    // A visible panel takes presses under the pixel (or holds a press, or is animating).
    bool IsOverUI(Vector2 pixel) const;
    // The device's back key: answers an open question with its last answer, else presses the back
    // button of the topmost panel, else the back action; false when there was nothing to go back to.
    bool Back();

    // The actions the buttons hand out that belong to the window ("play", "exit", ...).
    std::function<void(const std::string& action, const std::string& argument)> onAction;

    UIAssistant* ui() const;
    Node* root() const;
    UiCanvas* canvas() const { return canvas_.get(); }

private:
    const render::Atlas& atlas_;
    render::TextMeasure estimate_;
    UiDrawer drawer_;
    CanvasInput input_;
    Handle<UIAssistant> ui_;
    Handle<UiCanvas> canvas_;
    // The world whose action handler this view installed; null when it installed none.
    WorldState* handlerWorld_ = nullptr;
};

}  // namespace cascade
