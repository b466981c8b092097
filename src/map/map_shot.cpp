/*
 * Renders the map and its pages to an image without a visible window. The constructor sets up
 * window, renderer, world and the two views in that order, since each builds on earlier ones, then
 * plays two frames. ShowPage and PlayOn change what the scene holds, and Render collects both
 * views into one draw list and reads the pixels back.
 */
#include "map/map_shot.h"

#include "level/level_assistant.h"
#include "ui/ui_assistant.h"
#include "view/interface_view.h"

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
    // Written before the world is created on this store, so the language is already there when the
    // world starts.
    store->SetString(LocalizationAssistant::kLanguageKey, options.language);
    world_ = std::make_unique<GameWorld>(GameWorld::Options().WithName("MapShot").WithSeed(1).WithStore(store));
    view_ = std::make_unique<MapView>(*world_, atlas_,
                                      Vector2{static_cast<float>(options.width), static_cast<float>(options.height)});
    interface_ = std::make_unique<InterfaceView>(*world_, atlas_, "LevelList");
    interface_->SetTextMeasure(*renderer_);
    // The pages are nodes of the same world and InterfaceView draws them itself; without this the
    // map's builder would draw them too.
    view_->SkipInScene(interface_->root());
    // A frame or two so the locations that come into view are attached and the path is laid.
    PlayOn(2);
}

MapShot::~MapShot() {
    // The views were built on the world, so they go before it. The renderer goes while window_,
    // destroyed after this body, still exists.
    interface_.reset();
    view_.reset();
    world_.reset();
    renderer_.reset();
}

void MapShot::PlayOn(int frames) {
    for (int i = 0; i < frames; ++i) world_->scene().Frame(clock_.NextFrameDelta());
}

bool MapShot::ShowPage(const std::string& page, int level, std::string& error) {
    UIAssistant* ui = interface_->ui();
    if (!ui) {
        error = "the game has no pages";
        return false;
    }
    if (page == "Map" || page == "LevelList" || page == "Settings") {
        ui->ShowPage(page == "Map" ? "LevelList" : page, true);
        return true;
    }
    if (page == LevelAssistant::pageLevelSelected || page == LevelAssistant::pageNotEnoughLives ||
        page == LevelAssistant::pageMoreLevels) {
        // The level after the last one for the end of the levels; no lives for the lives page.
        const int chosen = page == LevelAssistant::pageMoreLevels ? static_cast<int>(world_->levels().designs.size()) + 1 : level;
        // Selecting the level decides whether the page may be shown: passing false for lives asks
        // for the lives page whatever the profile holds. With 50 designs, MoreLevels selects level
        // 51. A different answer is reported in `error` and no page is shown.
        const std::string shown = LevelAssistant::SelectDesign(chosen, page != LevelAssistant::pageNotEnoughLives);
        if (shown != page) {
            error = "level " + std::to_string(level) + " opens " + (shown.empty() ? "no page" : shown) + ", not " + page;
            return false;
        }
        ui->ShowPage(page, true);
        return true;
    }
    error = "no page '" + page + "' of the map";
    return false;
}

render::Image MapShot::Render() {
    // The map goes into the list first and the pages are added to that same list with the map's
    // camera.
    view_->BuildDrawList(list_);
    interface_->Draw(view_->Camera(), list_);
    renderer_->Render(list_);
    return renderer_->ReadPixels(options_.width, options_.height);
}

int MapShot::drawCalls() const { return renderer_->lastDrawCalls(); }

}  // namespace cascade
