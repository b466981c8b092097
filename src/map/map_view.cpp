/*
 * Sets up the level map inside a game world and links it to the screen: pointer positions go in, a
 * camera and a draw list come out. The constructor finds or creates the assistant and the
 * displayer, hooks up level selection and shows the map last. A press runs from PointerDown
 * through PointerMove to PointerUp, and `pressed_` and `dragging_` decide whether it ends as a tap
 * or a drag.
 */
#include "map/map_view.h"

#include "level/level_assistant.h"
#include "rules/rule_services.h"

#include <cmath>

#include "art/map_art.h"
#include "core/content.h"
#include "field/game_camera.h"
#include "map/level_map.h"
#include "platform/log.h"
#include "platform/scene/node.h"
#include "session/game_world.h"
#include "ui/screen.h"
#include "view/level_start.h"

namespace cascade {

MapView::MapView(GameWorld& world, const render::Atlas& atlas, Vector2 pixels)
    : world_(world), atlas_(atlas), builder_(atlas), pixels_(pixels) {
    Screen::SetSize(pixels);
    Node* assistant = Content::GetItem("LevelMapAssistant");
    if (!assistant) {
        Log::Warning("no LevelMapAssistant prototype: the map has no locations");
        assistant = world_.scene().CreateNode("LevelMapAssistant");
        assistant->AddPart<LevelMapAssistant>();
    }
    assistant_ = assistant->GetPart<LevelMapAssistant>();
    Node* displayer = Content::GetItem("LevelMapDisplayer");
    if (!displayer) {
        displayer = world_.scene().CreateNode("LevelMapDisplayer");
        displayer->AddPart<LevelMapDisplayer>();
    }
    displayer_ = displayer->GetPart<LevelMapDisplayer>();
    LevelMapDisplayer* map = displayer_.get();
    if (const render::AtlasRegion* path = atlas_.Find(art::names::kMapPath)) {
        map->pathU0 = path->u0, map->pathV0 = path->v0, map->pathU1 = path->u1, map->pathV1 = path->v1;
    }
    map->onLevelSelected = [this](int level, const std::string& page) {
        // Looked up at the time of the tap, so a handler assigned after construction still takes
        // effect.
        if (onLevelSelected) {
            onLevelSelected(level, page);
            return;
        }
        // Until the level-start popup exists, choosing a level plays it.
        const LevelStart start = StartLevel(world_, level);
        if (!start.session) Log::Warning("level {} did not start: {}", level, start.error);
    };
    SetPixelsPerPoint(1.0f);
    map->Show();
}

MapView::~MapView() {
    // The displayer stays in the world after the view: a tap on it then must not reach this view.
    if (LevelMapDisplayer* map = displayer_.get()) map->onLevelSelected = nullptr;
}

std::string MapView::PageToOpen(const std::string& asked, int level) {
    if (asked.empty() || asked == "LevelList" || asked == LevelAssistant::pageMoreLevels) return asked;
    const std::string chosen = LevelAssistant::SelectDesign(level, RuleServices::HasLife());
    // An empty choice falls back to the page asked for.
    return chosen.empty() ? asked : chosen;
}

void MapView::SetPixelsPerPoint(float pixelsPerPoint) {
    // The radius is half the tap size: 46 points give 23 pixels at density 1 and 46 pixels at
    // density 2.
    if (LevelMapDisplayer* map = displayer_.get()) map->minimumTapRadius = kTapPoints * 0.5f * pixelsPerPoint;
}

void MapView::Resize(Vector2 pixels) {
    // An empty size is ignored, so the last usable one stays in force.
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) return;
    pixels_ = pixels;
    Screen::SetSize(pixels);
    if (LevelMapDisplayer* map = displayer_.get()) map->UpdateMapParameters();
}

render::CameraView MapView::Camera() const {
    render::CameraView view;
    view.pixels = pixels_;
    if (const LevelMapDisplayer* map = displayer_.get()) {
        if (const OrthographicCamera* camera = map->mapCamera.get()) {
            view.centre = camera->node()->position().xy();
            view.halfHeight = camera->orthographicSize;
        }
    }
    // Covers a missing camera or a zero orthographic size; the view's height must stay above zero.
    if (view.halfHeight <= 0.0f) view.halfHeight = 5.0f;
    return view;
}

void MapView::BuildDrawList(render::DrawList& out) {
    builder_.Build(world_.scene(), Camera(), out);
}

void MapView::PointerDown(Vector2 pixel) {
    pressed_ = true;
    dragging_ = false;
    pressAt_ = lastAt_ = pixel;
}

void MapView::PointerMove(Vector2 pixel) {
    LevelMapDisplayer* map = displayer_.get();
    if (!pressed_ || !map) return;
    const Vector2 from = pressAt_ - pixel;
    // Measured from the press, not the last move, so slow small steps add up: (8, 8) is about 11.3
    // and still a tap, (9, 8) about 12.04 and a drag. Once begun, a drag stays one even if the
    // pointer returns.
    if (!dragging_ && std::sqrt(from.x * from.x + from.y * from.y) >= kTapSlop) {
        dragging_ = true;
        map->BeginDrag();
    }
    // Movement before the threshold is not replayed: after three upward steps of 5 pixels, the
    // third starts the drag and scrolls by 5, not 15.
    if (dragging_) map->DragBy({0.0f, pixel.y - lastAt_.y});
    lastAt_ = pixel;
}

void MapView::PointerUp(Vector2 pixel) {
    LevelMapDisplayer* map = displayer_.get();
    if (!pressed_ || !map) return;
    // Must run while `pressed_` is still set, so that a release far from the last reported
    // position can still turn the press into a drag.
    PointerMove(pixel);
    pressed_ = false;
    if (dragging_) {
        map->EndDrag();
        dragging_ = false;
        return;
    }
    map->Tap(pixel);
}

}  // namespace cascade
