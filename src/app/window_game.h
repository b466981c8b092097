// WindowGame: the game in a window, from the first frame until the player quits: the level map with
// its popups, and each level in a world of its own, made anew for every start, next level or retry,
// with its pause, question and result pages. `cascade play` and the browser's entry
// point both run it, a frame at a time, through RunFrameLoop.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/math.h"
#include "platform/render/atlas.h"
#include "platform/window/window.h"

namespace cascade {

class PreferenceStore;
class NetworkTimeSource;
class NotificationService;
class EventLineFile;
class GameView;
class InterfaceView;
class MapView;
class SessionInfo;

// The field at rest, waiting for the player's move: what a report of the board needs.
struct BoardWaiting {
    const SessionInfo& session;
    const GameView& view;
    const render::Atlas& atlas;
    // The drawable's size in pixels.
    Vector2 pixels;
    // The session was resumed from the profile rather than started anew.
    bool resumed = false;
};

// A frame on screen, after its drawing: what a report of the pages and their controls needs.
struct FrameShown {
    const InterfaceView& interface;
    // The map's view on the map, the session in a level; the other one is null.
    const MapView* map = nullptr;
    const SessionInfo* session = nullptr;
    // The drawable's size in pixels.
    Vector2 pixels;
};

struct WindowGameOptions {
    WindowOptions window;
    // The level to play at once; without it the game opens on the level map (or resumes the saved
    // session, with resumeSavedSession).
    std::optional<int> level;
    // Every game's seed; from the clock when not given.
    std::optional<std::uint64_t> seed;
    // Saves as soon as the window is hidden (a phone may end a hidden page without another frame).
    bool saveWhenHidden = false;
    // Without a level: the session saved in the profile resumes, when there is one (of any level).
    bool resumeSavedSession = false;
    // Opens the audio device (the game runs silent without one, or with this off).
    bool sound = true;
    // Called every time the field comes to rest waiting for the player's move (the page's board report).
    std::function<void(const BoardWaiting&)> onWaitingForMove;
    // Called after every frame's drawing (the page's screen report).
    std::function<void(const FrameShown&)> onFrameShown;
    // The services every level's game shares, made once for the program: network time for the trusted
    // clock, local notifications and the analytics file. Absent: the time stays unknown, notifications
    // are not planned, events go nowhere.
    std::shared_ptr<NetworkTimeSource> timeSource;
    std::shared_ptr<NotificationService> notifications;
    std::shared_ptr<EventLineFile> analyticsFile;
    // When the program started, for the log's time to the first frame.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

class WindowGame {
public:
    // Opens the window, paints the pictures and starts the renderer and the debug panel. Throws
    // WindowError or render::RendererError.
    WindowGame(const WindowGameOptions& options, std::shared_ptr<PreferenceStore> store);
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    // Plays one frame; false once the player has quit (everything is saved then). Throws what the
    // level's start or the renderer throws.
    bool Frame();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace cascade
