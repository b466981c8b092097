// The window game in an offscreen window: what its board hook reports when the field waits for a move,
// which session it plays on a profile that holds a saved one (resumed, or the level anew), a new
// player's way from the map through the level's popup into the level, and the whole way a player goes
// with the mouse and a finger: popups, moves, the result pages' buttons, the pause's way out, the lives page
// and a refill on a test clock moved forward.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <SDL2/SDL.h>
#include <unistd.h>

#include "app/window_game.h"
#include "art/art_atlas.h"
#include "content/capabilities.h"
#include "content/slot_piece.h"
#include "core/checksum.h"
#include "field/slot.h"
#include "level/level_design.h"
#include "map/level_map.h"
#include "map/map_view.h"
#include "platform/prefs/memory_store.h"
#include "platform/prefs/profile_store.h"
#include "platform/scene/node.h"
#include "platform/services/network_time.h"
#include "profile/current_user.h"
#include "rules/level_rule.h"
#include "rules/match_three_swap_rule.h"
#include "session/game_world.h"
#include "session/goals/color_collection_goal.h"
#include "session/goals/target_counter.h"
#include "session/session_assistant.h"
#include "session/session_info.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/ui_assistant.h"
#include "view/game_view.h"
#include "view/interface_view.h"
#include "view/level_start.h"

namespace cascade {
namespace {

namespace fs = std::filesystem;

struct Board {
    int level = 0;
    int score = 0;
    bool resumed = false;
    std::map<std::pair<int, int>, ItemColor> chips;
    // The colour goals: colour and count.
    std::vector<std::pair<ItemColor, int>> goals;
};

// Plays frames until the field first waits for a move (at most a minute, or `frames` frames).
std::optional<Board> FirstBoard(const fs::path& profile, std::optional<int> level, bool resume,
                                int frames = 1 << 30) {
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
        for (ILevelGoal* goal : waiting.session.GetGoals())
            if (const auto* colours = dynamic_cast<const ColorCollectionGoal*>(goal))
                board->goals.insert(board->goals.end(), colours->colorTarget.begin(),
                                    colours->colorTarget.end());
        for (const Slot* slot : Slot::all())
            if (const auto* colored = slot->chip() ? dynamic_cast<const IColored*>(slot->chip()) : nullptr)
                board->chips[{slot->x(), slot->y()}] = colored->color();
    };
    WindowGame game(options, OpenProfileStore(profile));
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (int frame = 0; frame < frames && !board && std::chrono::steady_clock::now() < end && game.Frame();
         ++frame) {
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
    EXPECT_FALSE(again->goals.empty());
    EXPECT_EQ(again->goals, first->goals) << "a resumed session keeps its own goals";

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
    for (const Damage& damage :
         {Damage{"a checksum of another text", "<session level_number=\"2\"/>", false},
          Damage{"a session without its numbers", "<session level_number=\"2\"/>", true},
          Damage{"a level not in the list",
                 "<session level_number=\"999\" moves_count=\"3\" "
                 "score=\"0\" deepIndex=\"0\" boosterSelected=\"1\" color_mask=\"\"/>",
                 true},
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
            if (Node* holder = l->GetLevelButton(1))
                points.level1 = map.displayer()->WorldToScreenPoint(holder->position().xy());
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
    // Paced as a display would: unpaced, the software renderer's queue grows until an upload waits for all of
    // it.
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

// Network time that a test moves forward by hand.
class TestClock final : public NetworkTimeSource {
public:
    void Start(const std::vector<std::string>&, std::chrono::milliseconds) override {}
    std::optional<Result> TakeResult() override { return Result{KnownNow(), "test", {}}; }
    std::optional<std::chrono::system_clock::time_point> KnownNow() const override { return start + moved; }

    std::chrono::system_clock::time_point start = std::chrono::system_clock::now();
    std::chrono::system_clock::duration moved{0};
};

// The game in a window as a player has it: the mouse (pushed as the window system's events), the keys,
// and what the screen shows after each frame.
class Player {
public:
    Player(const fs::path& profile, std::shared_ptr<TestClock> clock) {
        WindowGameOptions options;
        options.window = WindowOptions::Offscreen(kSize.x, kSize.y);
        options.window.vsync = false;
        options.resumeSavedSession = true;
        options.sound = false;
        options.timeSource = std::move(clock);
        options.onFrameShown = [this](const FrameShown& frame) {
            if (frame.lastFrame) return;  // its world goes with it
            shown = true;
            pages = frame.interface.root();
            map = frame.map;
            field = frame.field;
            session = frame.session;
        };
        game = std::make_unique<WindowGame>(options, OpenProfileStore(profile));
    }

    // Frames, paced as a display would, until `done` holds (checked between frames) or the time is up.
    bool Until(const std::function<bool()>& done, double seconds = 30.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Frame();
            if (shown && done()) return true;
        }
        return false;
    }
    void Frames(double seconds) {
        Until([] { return false; }, seconds);
    }
    // At least `count` frames and `seconds`: an input step that slow frames do not merge with the next.
    void Frames(int count, double seconds) {
        for (int i = 0; i < count; ++i) Frame();
        Frames(seconds);
    }
    void Frame() {
        shown = false;
        pages = nullptr;
        map = nullptr;
        field = nullptr;
        session = nullptr;
        EXPECT_TRUE(game->Frame()) << "the game quit";
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }

    std::string Page() const {
        const UIAssistant* ui = UIAssistant::main();
        const UIAssistant::Page* page = ui ? ui->GetCurrentPage() : nullptr;
        return page ? page->name : "";
    }
    // The page is on screen, its clips played.
    bool Shows(const std::string& page) const { return Page() == page && !UIAssistant::IsAnimation(); }
    bool OnMapWith(const std::string& page) const { return map && Shows(page); }
    bool WaitingForMove() const { return session && WaitsForMove(*session); }

    // Window points (from the top-left corner) of what a player aims at.
    Vector2 Element(const std::string& path) const {
        Node* node = pages ? pages->Find(path) : nullptr;
        EXPECT_NE(node, nullptr) << path;
        if (!node) return {};
        const Rect r = node->GetPart<RectTransform>()->screenRect;
        return Window({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    std::optional<Vector2> LevelButton(int level) const {
        if (!map) return std::nullopt;
        for (const auto& [order, location] : map->displayer()->locationsList)
            if (MapLocation* l = location.get())
                if (Node* holder = l->GetLevelButton(level))
                    return Window(map->displayer()->WorldToScreenPoint(holder->position().xy()));
        return std::nullopt;
    }
    Vector2 SlotPoint(int2 cell) const {
        const Slot* slot = Slot::HasSlot(cell);
        EXPECT_NE(slot, nullptr);
        return slot ? Window(field->Camera().WorldToScreen(slot->node()->position().xy())) : Vector2{};
    }
    static bool OnScreen(Vector2 at) {
        return at.x > 0.0f && at.x < kSize.x && at.y > 0.0f && at.y < kSize.y;
    }

    void Click(Vector2 at) {
        Push(SDL_MOUSEBUTTONDOWN, at);
        Frames(2, 0.05);
        Push(SDL_MOUSEBUTTONUP, at);
        Frames(2, 0.05);
    }
    void Swipe(Vector2 from, Vector2 to) {
        Stroke(from, to, SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP, Push);
    }
    // The same with a finger: touch events carry their point as a share of the window.
    void TouchSwipe(Vector2 from, Vector2 to) {
        Stroke(from, to, SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP, Touch);
    }
    void Stroke(Vector2 from, Vector2 to, std::uint32_t down, std::uint32_t move, std::uint32_t up,
                void (*push)(std::uint32_t, Vector2)) {
        push(down, from);
        Frames(2, 0.03);
        for (int step = 1; step <= 4; ++step) {
            push(move, from + (to - from) * (static_cast<float>(step) / 4.0f));
            Frames(2, 0.02);
        }
        push(up, to);
        Frames(2, 0.03);
    }
    void Key(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // The colours of the popup's goal counters, and of the level's colour goals. (Their counts may
    // differ by the time the level waits: chips falling into the opening field can collect some.)
    std::vector<ItemColor> PopupGoals() const {
        std::vector<ItemColor> goals;
        Node* panel = pages ? pages->Find("LevelSelectedPopup/Box/Goals") : nullptr;
        if (!panel) return goals;
        for (const TargetCounterColor* counter : panel->GetPartsInChildren<TargetCounterColor>())
            if (!counter->node()->isBeingDestroyed()) goals.push_back(counter->color());
        return goals;
    }
    std::vector<ItemColor> LevelGoals() const {
        std::vector<ItemColor> goals;
        for (ILevelGoal* goal : session->GetGoals())
            if (const auto* colours = dynamic_cast<const ColorCollectionGoal*>(goal))
                for (const auto& [color, count] : colours->colorTarget) goals.push_back(color);
        return goals;
    }

    User::LevelStatistic Statistic(int level) const { return CurrentUser::main()->sessions[level]; }
    int Lives() const { return (*CurrentUser::main())[ItemID::life]; }

    static constexpr Vector2 kSize{360.0f, 640.0f};
    std::unique_ptr<WindowGame> game;
    // What the last frame showed, while its world is on screen.
    bool shown = false;
    Node* pages = nullptr;
    const MapView* map = nullptr;
    const GameView* field = nullptr;
    const SessionInfo* session = nullptr;

private:
    // Drawable pixels from the lower-left corner (as the pages and the map lay out) to window points.
    static Vector2 Window(Vector2 pixel) { return {pixel.x, kSize.y - pixel.y}; }
    static void Touch(std::uint32_t type, Vector2 at) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = 1;
        event.tfinger.x = at.x / kSize.x;
        event.tfinger.y = at.y / kSize.y;
        event.tfinger.pressure = 1.0f;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    static void Push(std::uint32_t type, Vector2 at) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = static_cast<int>(at.x);
            event.motion.y = static_cast<int>(at.y);
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = static_cast<int>(at.x);
            event.button.y = static_cast<int>(at.y);
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
};

// A profile of a player with `lives` lives and nothing played.
void GiveLives(const fs::path& profile, int lives) {
    std::shared_ptr<PreferenceStore> store = OpenProfileStore(profile);
    GameWorld world(GameWorld::Options().WithName("Setup").WithStore(store));
    CurrentUser::main()->Set(ItemID::life, lives);
    CurrentUser::main()->Save();
}

TEST_F(WindowGameTest, APlayerGoesTheWholeWayWithTheMouseAndAFinger) {
    // Two lives: one for leaving a level, one for losing one; then the lives page.
    GiveLives(profile, 2);
    auto clock = std::make_shared<TestClock>();
    auto player = std::make_unique<Player>(profile, clock);
    Player& p = *player;
    ASSERT_TRUE(p.Until([&] { return p.OnMapWith("LevelList"); })) << "a new player starts on the map";

    // The map's level 1, its popup with the level's goals, Play.
    std::optional<Vector2> button = p.LevelButton(1);
    ASSERT_TRUE(button && Player::OnScreen(*button));
    p.Click(*button);
    ASSERT_TRUE(p.Until([&] { return p.OnMapWith("LevelSelectedPopup"); })) << p.Page();
    std::vector<ItemColor> popup = p.PopupGoals();
    ASSERT_FALSE(popup.empty());
    p.Click(p.Element("LevelSelectedPopup/Box/Play"));
    ASSERT_TRUE(p.Until([&] { return p.WaitingForMove(); })) << "level 1 never waited for a move";
    EXPECT_EQ(p.session->level(), 1);
    EXPECT_EQ(p.LevelGoals(), popup) << "the popup showed the goals the level asks for";

    // Two moves, a mouse swipe and a finger's, found as a player would look for them.
    for (int move = 0; move < 2; ++move) {
        auto* rule = dynamic_cast<MatchThreeSwapRule*>(p.session->rule.get());
        ASSERT_NE(rule, nullptr);
        const std::vector<Move> moves = rule->FindMoves();
        ASSERT_FALSE(moves.empty());
        const int before = p.session->GetMovesCount();
        const Vector2 from = p.SlotPoint(moves.front().from), to = p.SlotPoint(moves.front().to);
        if (move == 0)
            p.Swipe(from, to);
        else
            p.TouchSwipe(from, to);
        ASSERT_TRUE(p.Until([&] { return p.WaitingForMove() && p.session->GetMovesCount() == before - 1; }))
            << "move " << move << " was not made";
    }

    // Won (the debug panel's command, as the goals take longer than a test should), then "next": the
    // popup of level 2 over the map scrolled to it.
    SessionAssistant::main()->CompleteTheLevel();
    ASSERT_TRUE(p.Until([&] { return p.Shows("YouWin"); }));
    EXPECT_EQ(p.Statistic(1).successedCount, 1);
    p.Click(p.Element("YouWin/Box/Next"));
    ASSERT_TRUE(p.Until([&] { return p.OnMapWith("LevelSelectedPopup"); })) << "next opened " << p.Page();
    ASSERT_NE(LevelDesign::selected(), nullptr);
    EXPECT_EQ(LevelDesign::selected()->number, 2);
    button = p.LevelButton(2);
    EXPECT_TRUE(button && Player::OnScreen(*button)) << "the map is scrolled to level 2";
    popup = p.PopupGoals();
    p.Click(p.Element("LevelSelectedPopup/Box/Play"));
    ASSERT_TRUE(p.Until([&] { return p.WaitingForMove(); }));
    EXPECT_EQ(p.session->level(), 2);
    EXPECT_EQ(p.LevelGoals(), popup);

    // The pause and "Leave level": the question, then the map, a life less.
    p.Click(p.Element("Field/Pause"));
    ASSERT_TRUE(p.Until([&] { return p.Shows("Pause"); }));
    p.Click(p.Element("Pause/Box/Leave"));
    ASSERT_TRUE(
        p.Until([&] { return !UIAssistant::IsAnimation() && p.pages->Find("Question")->activeSelf(); }));
    p.Click(p.Element("Question/Box/Answer0"));
    ASSERT_TRUE(p.Until([&] { return p.OnMapWith("LevelList"); }));
    EXPECT_EQ(p.Lives(), 1);
    EXPECT_EQ(p.Statistic(2).escapedCount, 1);

    // Level 2 again, lost: "retry" opens its popup, but with no life left that is the lives page.
    button = p.LevelButton(2);
    ASSERT_TRUE(button && Player::OnScreen(*button));
    p.Click(*button);
    ASSERT_TRUE(p.Until([&] { return p.OnMapWith("LevelSelectedPopup"); }));
    p.Click(p.Element("LevelSelectedPopup/Box/Play"));
    ASSERT_TRUE(p.Until([&] { return p.WaitingForMove(); }));
    SessionAssistant::main()->FailTheLevel();
    ASSERT_TRUE(p.Until([&] { return p.Shows("YouLose"); }));
    EXPECT_EQ(p.Lives(), 0);
    p.Click(p.Element("YouLose/Box/Retry"));
    ASSERT_TRUE(p.Until([&] { return p.OnMapWith("NotEnoughLifes"); })) << "retry opened " << p.Page();
    EXPECT_EQ(LevelDesign::selected()->number, 2);
    button = p.LevelButton(2);
    EXPECT_TRUE(button && Player::OnScreen(*button)) << "the map is scrolled to level 2";

    // Half an hour later on the trusted clock (the game started again): a life, and level 2's popup.
    player.reset();
    clock->moved = std::chrono::minutes(31);
    Player again(profile, clock);
    ASSERT_TRUE(again.Until([&] { return again.OnMapWith("LevelList"); }));
    EXPECT_EQ(again.Lives(), 1);
    button = again.LevelButton(2);
    ASSERT_TRUE(button && Player::OnScreen(*button));
    again.Click(*button);
    ASSERT_TRUE(again.Until([&] { return again.OnMapWith("LevelSelectedPopup"); })) << again.Page();
}

// A profile of a player who won levels 1 to `last`.
void WinLevels(const fs::path& profile, int last) {
    std::shared_ptr<PreferenceStore> store = OpenProfileStore(profile);
    GameWorld world(GameWorld::Options().WithName("Setup").WithStore(store));
    for (int level = 1; level <= last; ++level)
        CurrentUser::main()->UpdateLevelStatistic(level, [](User::LevelStatistic& s) { s.bestScore = 5000; });
    CurrentUser::main()->Save();
}

TEST_F(WindowGameTest, RetryAfterAWinOpensThePopupOfTheSameLevelOverTheMapScrolledToIt) {
    // The map opens around the current level, 14, a location away from level 1.
    WinLevels(profile, 13);
    auto clock = std::make_shared<TestClock>();
    Player p(profile, clock);
    ASSERT_TRUE(p.Until([&] { return p.OnMapWith("LevelList"); }));
    ASSERT_FALSE(p.LevelButton(1) && Player::OnScreen(*p.LevelButton(1))) << "level 1 is off screen";
    // Scrolled down to it with drags (the map follows the finger up), as a player would.
    for (int drag = 0; drag < 40 && !(p.LevelButton(1) && Player::OnScreen(*p.LevelButton(1))); ++drag)
        p.Swipe({180.0f, 450.0f}, {180.0f, 250.0f});
    ASSERT_TRUE(p.LevelButton(1) && Player::OnScreen(*p.LevelButton(1)));
    p.Frames(1.0);
    p.Click(*p.LevelButton(1));
    ASSERT_TRUE(p.Until([&] { return p.OnMapWith("LevelSelectedPopup"); }));
    p.Click(p.Element("LevelSelectedPopup/Box/Play"));
    ASSERT_TRUE(p.Until([&] { return p.WaitingForMove(); }));
    SessionAssistant::main()->CompleteTheLevel();
    ASSERT_TRUE(p.Until([&] { return p.Shows("YouWin"); }));
    p.Click(p.Element("YouWin/Box/Retry"));
    ASSERT_TRUE(p.Until([&] { return p.OnMapWith("LevelSelectedPopup"); })) << "retry opened " << p.Page();
    EXPECT_EQ(LevelDesign::selected()->number, 1);
    const std::optional<Vector2> button = p.LevelButton(1);
    EXPECT_TRUE(button && Player::OnScreen(*button));
    p.Click(p.Element("LevelSelectedPopup/Box/Play"));
    ASSERT_TRUE(p.Until([&] { return p.WaitingForMove(); }));
    EXPECT_EQ(p.session->level(), 1);
}

TEST_F(WindowGameTest, AWonLevelStaysWonWhenLeftWhileItsFieldSlidesOut) {
    // R, N, or the pause's "Leave level", pressed after the win and before the result page.
    for (const char* way : {"R", "N", "Leave level"}) {
        SCOPED_TRACE(way);
        fs::remove_all(profile);
        fs::create_directories(profile);
        auto clock = std::make_shared<TestClock>();
        Player p(profile, clock);
        ASSERT_TRUE(p.Until([&] { return p.OnMapWith("LevelList"); }));
        p.Click(*p.LevelButton(1));
        ASSERT_TRUE(p.Until([&] { return p.OnMapWith("LevelSelectedPopup"); }));
        p.Click(p.Element("LevelSelectedPopup/Box/Play"));
        ASSERT_TRUE(p.Until([&] { return p.WaitingForMove(); }));
        if (std::string(way) == "Leave level") {
            p.Click(p.Element("Field/Pause"));
            ASSERT_TRUE(p.Until([&] { return p.Shows("Pause"); }));
        }
        SessionAssistant::main()->CompleteTheLevel();
        ASSERT_TRUE(p.Until([&] { return p.session && p.session->ended; }));
        ASSERT_NE(p.Page(), "YouWin") << "the field is still sliding out";
        if (std::string(way) == "R")
            p.Key(SDLK_r);
        else if (std::string(way) == "N")
            p.Key(SDLK_n);
        else
            p.Click(p.Element("Pause/Box/Leave"));
        p.Frames(0.6);
        // A question that says leaving costs a life would be answered yes by a player who believes it.
        if (Node* question = p.pages ? p.pages->Find("Question") : nullptr;
            question && question->activeSelf())
            p.Click(p.Element("Question/Box/Answer0"));
        // Where each way leads: the level again, the next one, the map.
        const int level = std::string(way) == "R" ? 1 : 2;
        if (std::string(way) == "Leave level")
            EXPECT_TRUE(p.Until([&] { return p.OnMapWith("LevelList"); }, 5.0)) << p.Page();
        else
            EXPECT_TRUE(p.Until([&] { return p.WaitingForMove() && p.session->level() == level; }));
        const User::LevelStatistic stat = p.Statistic(1);
        EXPECT_EQ(stat.totalCount, 1);
        EXPECT_EQ(stat.successedCount, 1);
        EXPECT_EQ(stat.escapedCount, 0);
        EXPECT_EQ(p.Lives(), 5);
    }
}

}  // namespace
}  // namespace cascade
