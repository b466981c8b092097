// LevelShot: one level rendered offscreen (SDL's offscreen video driver, Mesa's EGL), after the
// automatic player has made some moves and the field has come to rest. `cascade screenshot` and the
// rendering tests use it; it runs on the fixed clock, so a level, seed and move count always give the
// same picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/atlas.h"
#include "platform/render/draw_list.h"
#include "platform/render/gles_renderer.h"
#include "platform/render/image.h"
#include "platform/time/time.h"
#include "view/level_autoplay.h"

namespace cascade {

class GameWorld;
class GameView;
class InterfaceView;
class SessionInfo;
class Window;

// A change made to the resting field before the picture, to look at a bomb's blast or an effect.
struct ShotStage {
    enum class Kind { Place, Hit, Effect };
    Kind kind = Kind::Hit;
    std::string name;  // the prototype placed or played; unused by a hit
    int x = 0, y = 0;  // the cell
};

struct ShotOptions {
    int level = 1;
    int moves = 0;
    std::uint64_t seed = 1;
    int width = 540;
    int height = 960;
    // Frames played on after the rest, the automatic player making its next move, before the
    // picture: a moment of a swap, a match or a fall.
    int thenFrames = 0;
    // Frames played on after that with nobody playing (the hint shows after the rule's idle delay).
    int idleFrames = 0;
    // Then, in this order: pieces placed, the slots hit and the effects played, and `afterSeconds` of
    // game time with nobody playing.
    std::vector<ShotStage> stages;
    float afterSeconds = 0.0f;
    // The language of the texts, by name; never the machine's, so a picture is the same everywhere.
    std::string language = "English";
};

class LevelShot {
public:
    // Opens the offscreen window and renderer, makes the world and starts the level. Throws
    // WindowError, render::RendererError or std::runtime_error (a level not in the list).
    explicit LevelShot(const ShotOptions& options);
    ~LevelShot();

    // Plays until `moves` moves are made and the field rests; false (with why) when it never does.
    bool PlayToRest(std::string& error);
    // Plays `frames` more frames, with the automatic player making moves when `autoplay` is set (and
    // the level has an automatic player).
    void PlayOn(int frames, bool autoplay);
    // Runs the stages of the options and then plays `afterSeconds`; false (with why) when a stage
    // names no prototype, no slot or the wrong kind of prototype.
    bool Stage(std::string& error);
    // Shows a page of the level at once: Field, Pause, TargetIsReached, YouWin, YouLose, Loading, or
    // Question (the extra-moves offer, asked as the level asks it); false (with why) for another name.
    bool ShowPage(const std::string& page, std::string& error);
    // Draws the current frame, pages included, and returns its pixels.
    render::Image Render();

    GameWorld& world() { return *world_; }
    GameView& view() { return *view_; }
    InterfaceView& pages() { return *interface_; }
    const render::Atlas& atlas() const { return atlas_; }
    const render::DrawList& drawList() const { return list_; }
    SessionInfo& session() { return *session_; }
    int drawCalls() const;

private:

    ShotOptions options_;
    render::Atlas atlas_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<render::GlesRenderer> renderer_;
    std::unique_ptr<GameWorld> world_;
    std::unique_ptr<GameView> view_;
    std::unique_ptr<InterfaceView> interface_;
    std::shared_ptr<SessionInfo> session_;
    render::DrawList list_;
    FixedClock clock_;
    LevelAutoplay autoplay_;
};

// The renderer's options for the game's atlas: its fonts and the field cell tiles.
render::RendererOptions GameRendererOptions(const render::Atlas& atlas);

}  // namespace cascade
