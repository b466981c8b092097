/*
 * Assembles the visible side of a game world and turns its state into a draw list each frame. The
 * constructor fills the scene with the camera, the field rectangle and the view parts and keeps
 * handles to them, which later methods look up and test before use. Camera() derives the view from
 * the camera part and the stored pixel size; drawing, layout and pointer routing all work from it.
 * The top bar's canvas is active only while a session is current, and its layout, hit tests and
 * drawing all depend on that flag.
 */
#include "view/game_view.h"

#include "core/content.h"
#include "field/field_area.h"
#include "field/field_assistant.h"
#include "field/game_camera.h"
#include "platform/log.h"
#include "platform/render/particle_system.h"
#include "platform/scene/node.h"
#include "session/game_world.h"
#include "session/session_info.h"
#include "ui/screen.h"
#include "ui/toolkit/rect_transform.h"
#include "view/blocker_surfaces.h"
#include "view/draw_layers.h"
#include "view/feedback.h"
#include "view/field_effects.h"
#include "view/field_view.h"

namespace cascade {
namespace {

// Room above the field for the frame's texts and below it for the hand, as parts of the screen.
constexpr float kTopBand = 0.22f;
constexpr float kBottomBand = 0.07f;
constexpr float kSideBand = 0.03f;

}  // namespace

GameView::GameView(GameWorld& world, const render::Atlas& atlas, Vector2 pixels)
    : world_(world), atlas_(atlas), builder_(atlas), pixels_(pixels), drawer_(atlas, estimate_) {
    Scene& scene = world_.scene();
    // Trails lay their points only in a world someone looks at.
    DrawnWorld::Mark(scene);
    Screen::SetSize(pixels);
    if (Node* camera = Content::GetItem("GameCamera")) {
        camera_ = camera->GetPart<GameCamera>();
    } else {
        Log::Warning("no GameCamera prototype: the field is drawn with a fixed camera");
        camera_ = scene.CreateNode("GameCamera")->AddPart<GameCamera>();
    }
    Node* canvas = scene.CreateNode("Canvas");
    Node* area = canvas->AddChild("FieldArea");
    area->SetActive(false);  // enabled once its margins are set
    rectangle_ = area->AddPart<FieldArea>();
    PlaceRectangle();
    area->SetActive(true);

    Node* view = scene.CreateNode("FieldView");
    field_ = view->AddPart<FieldView>();
    // Must be set before the part's first Update: that records the field's folder and counts even
    // when Rebuild finds no atlas and returns, so the field would stay unbuilt until one of them
    // changed.
    field_->atlas = &atlas_;
    surfaces_ = view->AddPart<BlockerSurfaces>();
    surfaces_->atlas = &atlas_;
    effects_ = scene.CreateNode("FieldEffects")->AddPart<FieldEffects>();
    if (Node* feedback = Content::GetItem("Feedback")) feedback_ = feedback->GetPart<Feedback>();
    if (Node* bar = Content::GetItem("FieldTopBar")) {
        canvas_ = bar->GetPart<UiCanvas>();
        // The interface draws itself over the scene.
        builder_.SkipSubtree(bar);
        // Shown once a session is in play.
        bar->SetActive(false);
    } else {
        Log::Warning("no FieldTopBar prototype: the field page shows no top bar");
    }
}

void GameView::SetTextMeasure(const render::TextMeasure& measure) {
    // Only the address is kept, so the measure has to outlive this view.
    measure_ = &measure;
    drawer_ = UiDrawer(atlas_, measure);
}

void GameView::FollowSession() {
    UiCanvas* canvas = canvas_.get();
    if (!canvas) return;
    const SessionInfo* session = SessionInfo::current();
    // With no session yet both sides are null, so the bar stays hidden as the constructor left it.
    if (session == shownSession_) return;
    shownSession_ = session;
    // Hidden and shown again, so every indicator reads the new session as it does when shown.
    if (canvas->node()->activeSelf()) canvas->node()->SetActive(false);
    if (session) canvas->node()->SetActive(true);
}

void GameView::LayOutInterface() {
    FollowSession();
    if (UiCanvas* canvas = canvas_.get(); canvas && canvas->node()->activeSelf()) canvas->LayOut(Camera());
}

bool GameView::RoutePointer(const PointerState& pointer) {
    UiCanvas* canvas = canvas_.get();
    if (!canvas || !canvas->node()->activeSelf()) return false;
    // Laid out before the hit test, so the pointer meets the controls where the current view puts
    // them.
    LayOutInterface();
    return input_.Route(*canvas, pointer);
}

bool GameView::IsOverUI(Vector2 pixel) const {
    const UiCanvas* canvas = canvas_.get();
    // A press the interface holds still counts after the pointer has slid off its control.
    return canvas && canvas->node()->activeSelf() &&
           (input_.capturing() || CanvasInput::IsOverUI(*canvas, pixel));
}

void GameView::PlaceRectangle() {
    FieldArea* rectangle = rectangle_.get();
    if (!rectangle) return;
    // A 1000 by 2000 screen gets margins of 440 above, 140 below and 30 on each side, leaving the
    // field 940 by 1420.
    rectangle->marginTop = pixels_.y * kTopBand;
    rectangle->marginBottom = pixels_.y * kBottomBand;
    rectangle->marginLeft = rectangle->marginRight = pixels_.x * kSideBand;
}

void GameView::Resize(Vector2 pixels) {
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) return;
    pixels_ = pixels;
    Screen::SetSize(pixels);
    PlaceRectangle();
    // Comes last, so the camera frames the field with the new screen size and margins; one in
    // motion is left alone.
    if (GameCamera* camera = camera_.get(); camera && !camera->moving()) camera->OnScreenResize();
}

render::CameraView GameView::Camera() const {
    render::CameraView view;
    view.pixels = pixels_;
    if (const GameCamera* camera = camera_.get()) {
        view.centre = camera->node()->position().xy();
        view.halfHeight = camera->orthographicSize();
    }
    // Without a usable camera size the view is 10 world units tall.
    if (view.halfHeight <= 0.0f) view.halfHeight = 5.0f;
    return view;
}

void GameView::BuildDrawList(render::DrawList& out) {
    const render::CameraView view = Camera();
    if (Feedback* feedback = feedback_.get()) feedback->Place(view.centre);
    LayOutInterface();
    FieldView* field = field_.get();
    // Changes the colours in the scene itself, so Build must run before RestoreFaded. Without the
    // restore, a piece at half fade would go from alpha 1 to 0.5, then 0.25 on the next frame.
    if (field) field->FadeAboveWindow();
    // A deep level's rows beyond its window are not drawn, nor under the bars while the view slides.
    const FieldAssistant* assistant = FieldAssistant::main();
    builder_.ClipSubtree(assistant ? assistant->sceneFolder.get() : nullptr, FieldView::WindowClip(view),
                         layers::kMarkers);
    builder_.Build(world_.scene(), view, out);
    if (field) field->RestoreFaded();
    if (const UiCanvas* canvas = canvas_.get(); canvas && canvas->node()->activeSelf())
        drawer_.Draw(*canvas, view, out);
}

}  // namespace cascade
