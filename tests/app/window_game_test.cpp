// The window game in an offscreen window: what its board hook reports when the field waits for a move,
// which session it plays on a profile that holds a saved one (resumed, or the level anew), and a new
// player's way from the map through the level's popup into the level.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include <SDL2/SDL.h>
#include <unistd.h>

#include "app/window_game.h"
#include "art/art_atlas.h"
#include "map/level_map.h"
#include "map/map_view.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/node.h"
#include "session/game_world.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/ui_assistant.h"
#include "view/interface_view.h"
#include "content/capabilities.h"
#include "content/slot_piece.h"
#include "core/checksum.h"
#include "field/slot.h"
#include "platform/prefs/profile_store.h"
#include "session/session_info.h"

namespace cascade {
namespace {

namespace fs = std::filesystem;

struct Board {
    int level = 0;
    int score = 0;
    bool resumed = false;
    std::map<std::pair<int, int>, ItemColor> chips;
};

// Plays frames until the field first waits for a move (at most a minute, or `frames` frames).
std::optional<Board> FirstBoard(const fs::path& profile, std::optional<int> level, bool resume, int frames = 1 << 30) {
    WindowGameOptions options;
    options.window = WindowOptions::Offscreen(360, 640);
    options.window.vsync = false;
    options.level = level;
    options.seed = 3;
    options.resumeSavedSession = resume;
    options.sound = false;
    std::optional<Board> board;
    options.onWaitingForMove = [&board](const BoardWaiting& waiting) {
        if (board) return;
        board.emplace();
        board->level = waiting.session.level();
        board->score = waiting.session.GetScore();
        board->resumed = waiting.resumed;
        for (const Slot* slot : Slot::all())
            if (const auto* colored = slot->chip() ? dynamic_cast<const IColored*>(slot->chip()) : nullptr)
                board->chips[{slot->x(), slot->y()}] = colored->color();
    };
    WindowGame game(options, OpenProfileStore(profile));
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (int frame = 0; frame < frames && !board && std::chrono::steady_clock::now() < end && game.Frame(); ++frame) {
    }
    return board;
}

class WindowGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = fs::temp_directory_path() / ("cascade-window-game-" + std::to_string(getpid()));
        fs::remove_all(profile);
        fs::create_directories(profile);
    }
    void TearDown() override { fs::remove_all(profile); }
    fs::path profile;
};

TEST_F(WindowGameTest, TheNextStartResumesTheSavedSessionOnlyWhenAsked) {
    const std::optional<Board> first = FirstBoard(profile, 2, false);
    ASSERT_TRUE(first) << "level 2 never waited for a move";
    EXPECT_FALSE(first->resumed) << "an empty profile has no session to resume";
    EXPECT_EQ(first->level, 2);
    EXPECT_GE(first->chips.size(), 30u);

    // No level asked for, and the profile holds level 2 in play: that resumes, chip for chip.
    const std::optional<Board> again = FirstBoard(profile, std::nullopt, true);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->resumed);
    EXPECT_EQ(again->level, 2);
    EXPECT_EQ(again->score, first->score);
    EXPECT_EQ(again->chips, first->chips);

    const std::optional<Board> anew = FirstBoard(profile, 1, false);
    ASSERT_TRUE(anew);
    EXPECT_FALSE(anew->resumed);
    EXPECT_EQ(anew->level, 1);
}

TEST_F(WindowGameTest, ASavedSessionThatCannotBeReadOpensTheMapAndALevelAskedForStartsAnew) {
    struct Damage {
        const char* name;
        std::string text;
        bool ownChecksum;  // the checksum of the text itself, so the text's own faults are what is met
    };
    for (const Damage& damage : {Damage{"a checksum of another text", "<session level_number=\"2\"/>", false},
                                 Damage{"a session without its numbers", "<session level_number=\"2\"/>", true},
                                 Damage{"a level not in the list", "<session level_number=\"999\" moves_count=\"3\" "
                                        "score=\"0\" deepIndex=\"0\" boosterSelected=\"1\" color_mask=\"\"/>", true},
                                 Damage{"no XML", "{{{", true}}) {
        SCOPED_TRACE(damage.name);
        {
            std::shared_ptr<PreferenceStore> store = OpenProfileStore(profile);
            store->SetString(SessionInfo::sessionSaveKey, damage.text);
            store->SetString(SessionInfo::sessionCheckSumKey,
                             Utils::CheckSumText(damage.ownChecksum ? damage.text : damage.text + " "));
            store->Flush();
        }
        // The map has no field to wait on.
        EXPECT_FALSE(FirstBoard(profile, std::nullopt, true, 240)) << "a level started";
        const std::optional<Board> board = FirstBoard(profile, 1, false);
        ASSERT_TRUE(board) << "level 1 never waited for a move";
        EXPECT_FALSE(board->resumed);
        EXPECT_EQ(board->level, 1);
    }
}

// Where a new player's level-1 button and the popup's "play" show in a window of this size, in the
// window's coordinates (from the top-left corner), worked out on a map of its own.
struct MapPoints {
    Vector2 level1, play;
};
MapPoints NewPlayersMapPoints(Vector2 size) {
    GameWorld world(GameWorld::Options().WithSeed(3).WithStore(std::make_shared<MemoryStore>()));
    const render::Atlas atlas = art::BuildAtlas();
    MapView map(world, atlas, size);
    InterfaceView pages(world, atlas, "LevelList");
    world.scene().RunFrames(2, *std::make_unique<FixedClock>());
    MapPoints points;
    for (const auto& [order, location] : map.displayer()->locationsList)
        if (MapLocation* l = location.get())
            if (Node* holder = l->GetLevelButton(1)) points.level1 = map.displayer()->WorldToScreenPoint(holder->position().xy());
    pages.ui()->ShowPage("LevelSelectedPopup", true);
    pages.LayOut(map.Camera());
    const Rect r = pages.root()->Find("LevelSelectedPopup/Box/Play")->GetPart<RectTransform>()->screenRect;
    points.play = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    points.level1.y = size.y - points.level1.y;
    points.play.y = size.y - points.play.y;
    return points;
}

void PushClick(Vector2 at, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<int>(at.x);
    event.button.y = static_cast<int>(at.y);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST_F(WindowGameTest, ANewPlayerOpensOnTheMapAndPlaysLevelOneFromItsPopup) {
    const MapPoints points = NewPlayersMapPoints({360.0f, 640.0f});
    WindowGameOptions options;
    options.window = WindowOptions::Offscreen(360, 640);
    options.window.vsync = false;
    options.seed = 3;
    options.resumeSavedSession = true;
    options.sound = false;
    std::optional<int> level;
    options.onWaitingForMove = [&level](const BoardWaiting& waiting) { level = waiting.session.level(); };
    WindowGame game(options, OpenProfileStore(profile));
    // Paced as a display would: unpaced, the software renderer's queue grows until an upload waits for all of it.
    const auto frames = [&](double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!level && std::chrono::steady_clock::now() < end) {
            ASSERT_TRUE(game.Frame());
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    };
    frames(0.3);
    EXPECT_FALSE(level) << "a new player starts on the map, not in a level";
    // A click on "play" before the popup is open does nothing.
    PushClick(points.play, true);
    frames(0.05);
    PushClick(points.play, false);
    frames(0.3);
    EXPECT_FALSE(level);
    PushClick(points.level1, true);
    frames(0.05);
    PushClick(points.level1, false);
    // The popup's clip runs on the wall clock.
    frames(0.6);
    EXPECT_FALSE(level) << "the popup waits for its button";
    PushClick(points.play, true);
    frames(0.05);
    PushClick(points.play, false);
    frames(30.0);
    ASSERT_TRUE(level) << "level 1 never waited for a move";
    EXPECT_EQ(*level, 1);
}

void PushMotion(Vector2 at) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<int>(at.x);
    event.motion.y = static_cast<int>(at.y);
    event.motion.state = SDL_BUTTON_LMASK;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// An idle map draws nothing new, frame after frame, until the player drags it; the drag and the
// glide after it are drawn, and the map comes to rest again.
TEST_F(WindowGameTest, AnIdleMapDrawsNothingUntilItMoves) {
    WindowGameOptions options;
    options.window = WindowOptions::Offscreen(360, 640);
    options.window.vsync = false;
    options.seed = 3;
    options.resumeSavedSession = true;
    options.sound = false;
    WindowGame game(options, OpenProfileStore(profile));
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(game.Frame());
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    };
    // The map settles: it opens with its pages sliding in.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::int64_t before = -1;
    while (std::chrono::steady_clock::now() < settled && before != game.framesDrawn()) {
        before = game.framesDrawn();
        frames(30);
    }
    ASSERT_EQ(before, game.framesDrawn()) << "the map never came to rest";
    frames(120);
    EXPECT_EQ(game.framesDrawn(), before) << "an idle map drew again";
    // A drag up the screen, then let go: the map scrolls and glides.
    Vector2 at{180.0f, 400.0f};
    PushClick(at, true);
    for (int i = 0; i < 10; ++i) {
        frames(1);
        at.y += 12.0f;
        PushMotion(at);
    }
    PushClick(at, false);
    frames(10);
    EXPECT_GE(game.framesDrawn(), before + 15) << "the drag and its glide are drawn";
}

}  // namespace
}  // namespace cascade
