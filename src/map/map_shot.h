// MapShot: the level map rendered offscreen, scrolled to the current level of the given profile,
// for `cascade screenshot --page Map` and the rendering tests.
#pragma once

#include <memory>
#include <string>

#include "platform/prefs/preference_store.h"
#include "platform/render/atlas.h"
#include "platform/render/draw_list.h"
#include "platform/render/gles_renderer.h"
#include "platform/render/image.h"
#include "platform/time/time.h"

namespace cascade {

class GameWorld;
class MapView;
class InterfaceView;
class Window;

struct MapShotOptions {
    int width = 540;
    int height = 960;
    // The player's profile (a copy: the picture never changes it); an empty one when null.
    std::shared_ptr<PreferenceStore> store;
    std::string language = "English";
};

class MapShot {
public:
    // Throws WindowError or render::RendererError.
    explicit MapShot(const MapShotOptions& options);
    ~MapShot();

    // Plays `frames` frames (1/60 s).
    void PlayOn(int frames);
    // Shows a page of the map at once: LevelList (or Map), Settings, or the page a tap on `level`
    // opens (LevelSelectedPopup, NotEnoughLifes, MoreLevels: as SelectDesign gives them, the lives
    // taken as none for NotEnoughLifes); false (with why) for another name.
    bool ShowPage(const std::string& page, int level, std::string& error);
    render::Image Render();

    MapView& view() { return *view_; }
    InterfaceView& pages() { return *interface_; }
    const render::DrawList& drawList() const { return list_; }
    int drawCalls() const;

private:
    MapShotOptions options_;
    render::Atlas atlas_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<render::GlesRenderer> renderer_;
    std::unique_ptr<GameWorld> world_;
    std::unique_ptr<MapView> view_;
    std::unique_ptr<InterfaceView> interface_;
    render::DrawList list_;
    FixedClock clock_;
};

}  // namespace cascade
