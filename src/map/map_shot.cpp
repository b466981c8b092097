#include "map/map_shot.h"

#include "art/art_atlas.h"
#include "map/map_view.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/scene.h"
#include "platform/window/window.h"
#include "session/game_world.h"
#include "ui/localization_assistant.h"
#include "view/level_shot.h"

namespace cascade {

MapShot::MapShot(const MapShotOptions& options) : options_(options), atlas_(art::BuildAtlas()) {
    WindowOptions window = WindowOptions::Offscreen(options.width, options.height);
    window.title = "Cascade screenshot";
    window_ = std::make_unique<Window>(window);
    renderer_ = std::make_unique<render::GlesRenderer>(atlas_.GetImage(), GameRendererOptions(atlas_));
    std::shared_ptr<PreferenceStore> store = options.store ? options.store : std::make_shared<MemoryStore>();
    store->SetString(LocalizationAssistant::kLanguageKey, options.language);
    world_ = std::make_unique<GameWorld>(GameWorld::Options().WithName("MapShot").WithSeed(1).WithStore(store));
    view_ = std::make_unique<MapView>(*world_, atlas_,
                                      Vector2{static_cast<float>(options.width), static_cast<float>(options.height)});
    // A frame or two so the locations that come into view are attached and the path is laid.
    PlayOn(2);
}

MapShot::~MapShot() {
    view_.reset();
    world_.reset();
    renderer_.reset();
}

void MapShot::PlayOn(int frames) {
    for (int i = 0; i < frames; ++i) world_->scene().Frame(clock_.NextFrameDelta());
}

render::Image MapShot::Render() {
    view_->BuildDrawList(list_);
    renderer_->Render(list_);
    return renderer_->ReadPixels(options_.width, options_.height);
}

int MapShot::drawCalls() const { return renderer_->lastDrawCalls(); }

}  // namespace cascade
