// MapView: the level map as a page the window (or the screenshot tool) shows: it makes the map's
// location table and its displayer in the world, builds the draw list through the map's own camera
// and turns pointer presses into drags and taps. The game world must exist first; the level list is
// read by then.
//
//   MapView map(world, atlas, {540, 960});
//   map.onLevelSelected = [&](int level, const std::string& page) { ... };   // default: starts it
//   map.PointerDown(p); map.PointerMove(q); map.PointerUp(q);
#pragma once

#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/render/atlas.h"
#include "platform/render/camera_view.h"
#include "platform/render/draw_list.h"
#include "platform/scene/handle.h"

namespace cascade {

class GameWorld;
class Node;
class LevelMapAssistant;
class LevelMapDisplayer;

class MapView {
public:
    // A press that moves less than this many pixels in all is a tap.
    static constexpr float kTapSlop = 12.0f;

    // The world must outlive the view, which takes its selection hook off the displayer when it goes.
    MapView(GameWorld& world, const render::Atlas& atlas, Vector2 pixels);
    ~MapView();
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    void Resize(Vector2 pixels);
    // The screen's density: a level button takes taps within kTapPoints / 2 points of its centre.
    void SetPixelsPerPoint(float pixelsPerPoint);
    static constexpr float kTapPoints = 46.0f;
    render::CameraView Camera() const;
    void BuildDrawList(render::DrawList& out);
    // Leaves a subtree of the world (the pages, drawn on their own canvas) out of the map's drawing.
    void SkipInScene(Node* node) { builder_.SkipSubtree(node); }

    // Pixels from the lower-left corner of the screen.
    void PointerDown(Vector2 pixel);
    void PointerMove(Vector2 pixel);
    void PointerUp(Vector2 pixel);

    LevelMapDisplayer* displayer() const { return displayer_.get(); }
    LevelMapAssistant* assistant() const { return assistant_.get(); }

    // The page to open the map on when a level's world asked for `asked` about `level`: the end of
    // the levels as asked, otherwise the level is selected again and the page follows the lives as
    // they are now ("LevelList" shows the map alone).
    static std::string PageToOpen(const std::string& asked, int level);

    // Hears a tapped open level and the page its selection asks for.
    std::function<void(int level, const std::string& page)> onLevelSelected;

private:
    GameWorld& world_;
    const render::Atlas& atlas_;
    render::DrawListBuilder builder_;
    Vector2 pixels_;
    Handle<LevelMapAssistant> assistant_;
    Handle<LevelMapDisplayer> displayer_;
    bool pressed_ = false;
    bool dragging_ = false;
    Vector2 pressAt_, lastAt_;
};

}  // namespace cascade
