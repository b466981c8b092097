// The level map on the shipped content: built around the current level, locations attached and
// dropped while scrolling, inertia that stops at both ends, taps, button states and stars.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "art/art_atlas.h"
#include "core/debug_board.h"
#include "field/game_camera.h"
#include "level/level_assistant.h"
#include "map/level_map.h"
#include "map/map_levels.h"
#include "map/map_view.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/node.h"
#include "platform/time/time.h"
#include "profile/current_user.h"
#include "rules/rule_services.h"
#include "session/game_world.h"
#include "session/session_info.h"

namespace cascade {
namespace {

constexpr Vector2 kScreen{540.0f, 960.0f};

class LevelMapTest : public ::testing::Test {
protected:
    LevelMapTest() : world(GameWorld::Options().WithSeed(3).WithStore(std::make_shared<MemoryStore>())) {}

    // Levels 1..n won with a score.
    void Win(int n, int score = 50) {
        for (int level = 1; level <= n; ++level)
            CurrentUser::main()->UpdateLevelStatistic(level, [score](auto& s) { s.bestScore = score; });
    }
    void OpenMap() {
        view = std::make_unique<MapView>(world, atlas, kScreen);
        view->onLevelSelected = [this](int level, const std::string&) { selected.push_back(level); };
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.scene().Frame(clock.NextFrameDelta());
    }
    LevelMapDisplayer& map() { return *view->displayer(); }
    std::vector<int> Orders() {
        std::vector<int> orders;
        for (const auto& [order, location] : map().locationsList)
            if (location) orders.push_back(order);
        return orders;
    }
    // The holder of `level`'s button in the locations that exist.
    Node* Holder(int level) {
        for (const auto& [order, location] : map().locationsList)
            if (MapLocation* l = location.get())
                if (Node* holder = l->GetLevelButton(level)) return holder;
        return nullptr;
    }
    std::string ItemAt(int level) {
        Node* holder = Holder(level);
        if (!holder) return "no holder";
        for (const auto& child : holder->children())
            if (!child->isBeingDestroyed()) return child->name();
        return "";
    }
    Vector2 ScreenOf(int level) { return map().WorldToScreenPoint(Holder(level)->position().xy()); }
    // Flings the map: one drag step of `pixels` in a frame, then lets go.
    void Fling(float pixels) {
        map().BeginDrag();
        Frames(1);
        map().DragBy({0.0f, pixels});
        map().EndDrag();
    }
    float ConnectorY(int order, bool top) {
        MapLocation* l = map().locationsList.at(order).get();
        const Node* c = top ? l->nextLocationConnector.get() : l->previousLocationConnector.get();
        return map().WorldToScreenPoint(c->position().xy()).y;
    }

    GameWorld world;
    render::Atlas atlas = art::BuildAtlas();
    FixedClock clock;
    std::unique_ptr<MapView> view;
    std::vector<int> selected;
};

TEST_F(LevelMapTest, ButtonStatesFollowTheBestScores) {
    const LevelAssistant& levels = *LevelAssistant::main();
    const int last = static_cast<int>(levels.designs.size());
    ASSERT_EQ(last, 32);
    struct Case {
        int won, level;
        MapLevelState state;
    };
    const Case cases[] = {
        {0, 1, MapLevelState::Current},       {0, 2, MapLevelState::Locked},
        {5, 5, MapLevelState::Open},          {5, 6, MapLevelState::Current},
        {5, 7, MapLevelState::Locked},        {32, 32, MapLevelState::Open},
        {5, 33, MapLevelState::InPreparation}, {5, 34, MapLevelState::None},
    };
    for (const Case& c : cases) {
        GameWorld fresh(GameWorld::Options().WithStore(std::make_shared<MemoryStore>()));
        for (int level = 1; level <= c.won; ++level)
            CurrentUser::main()->UpdateLevelStatistic(level, [](auto& s) { s.bestScore = 10; });
        EXPECT_EQ(LevelState(*CurrentUser::main(), *LevelAssistant::main(), c.level), c.state)
            << "won " << c.won << ", level " << c.level;
    }
}

TEST_F(LevelMapTest, ButtonsShowTheirStateAndTheMarkerAfterTheLastLevel) {
    Win(30);
    OpenMap();
    // Far up the chain: the snow location holds 25..36.
    for (int i = 0; i < 200 && !Holder(33); ++i) {
        map().Move({0.0f, -60.0f});
        Frames(1);
    }
    ASSERT_NE(Holder(33), nullptr);
    EXPECT_EQ(ItemAt(30), "LevelButton");
    EXPECT_EQ(ItemAt(31), "LevelButtonCurrent");
    EXPECT_EQ(ItemAt(32), "LevelButtonLocked");
    EXPECT_EQ(ItemAt(33), "LevelButtonWIP");
    EXPECT_EQ(ItemAt(34), "");  // further on: nothing, and no point of the path
    const auto& waypoints = map().waypoints;
    for (const auto& w : waypoints) EXPECT_NE(w.get(), Holder(34));
}

TEST_F(LevelMapTest, StarsCountTheThresholdsTheBestScoreReachesAsTheLevelDoes) {
    const LevelDesign& design = *LevelAssistant::main()->GetDesign(1);
    const int one = design.firstStarScore, two = design.secondStarScore, three = design.thirdStarScore;
    ASSERT_LT(one, two);
    ASSERT_LT(two, three);
    const int cases[][2] = {{0, 0},   {one - 1, 0}, {one, 1},   {one + 1, 1},  {two - 1, 1},
                            {two, 2}, {two + 1, 2}, {three, 3}, {three + 1, 3}};
    for (const auto& [best, stars] : cases) {
        EXPECT_EQ(MapStars(design, best), stars) << best;
        // The level's own count of the same score (the popup and the result page read it so).
        SessionInfo session(design);
        session.score = best;
        EXPECT_EQ(session.GetStarCount(), stars) << best;
    }

    // And on the button's own star row: a best score on a threshold is that star.
    CurrentUser::main()->UpdateLevelStatistic(1, [&](auto& s) { s.bestScore = two; });
    OpenMap();
    const auto* row = Holder(1)->GetPartInChildren<ScoreStarFromMemory>(true);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->stars, 2);
}

TEST_F(LevelMapTest, ButtonsAreRebuiltWhenTheProfileChangesUnderTheOpenMap) {
    OpenMap();
    ASSERT_EQ(ItemAt(1), "LevelButtonCurrent");
    ASSERT_EQ(ItemAt(2), "LevelButtonLocked");
    // A win on level 1 (the profile's statistic, as the end of a session writes it).
    CurrentUser::main()->UpdateLevelStatistic(1, [](auto& s) { s.bestScore = 700; });
    Frames(1);
    EXPECT_EQ(ItemAt(1), "LevelButton");
    EXPECT_EQ(ItemAt(2), "LevelButtonCurrent");
    const auto* row = Holder(1)->GetPartInChildren<ScoreStarFromMemory>(true);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->stars, 2);

    // The debug panel's commands, by the labels the panel shows.
    const auto run = [](const char* label) {
        for (const DebugBoard::Command& c : DebugBoard::Commands())
            if (c.label == label) return c.run(), true;
        return false;
    };
    ASSERT_TRUE(run("Unlock all levels"));
    Frames(1);
    EXPECT_EQ(ItemAt(3), "LevelButton");
    ASSERT_TRUE(run("Clear Data"));
    Frames(1);
    EXPECT_EQ(ItemAt(1), "LevelButtonCurrent");
    EXPECT_EQ(ItemAt(2), "LevelButtonLocked");
}

TEST_F(LevelMapTest, OpensAroundTheCurrentLevel) {
    Win(17);
    OpenMap();
    ASSERT_NE(Holder(18), nullptr);
    EXPECT_NEAR(ScreenOf(18).y, kScreen.y * 0.5f, 1.0f);
    // The beach (13..24) and only its neighbours that reach into view.
    const std::vector<int> orders = Orders();
    EXPECT_NE(std::find(orders.begin(), orders.end(), 1), orders.end());
    for (int order : orders) EXPECT_LE(std::abs(order - 1), 1);
}

TEST_F(LevelMapTest, ANewPlayerSeesTheFirstLocationFromItsBottomEdge) {
    OpenMap();
    EXPECT_EQ(Orders().front(), 0);
    EXPECT_FLOAT_EQ(ConnectorY(0, false), 0.0f);
    EXPECT_EQ(ItemAt(1), "LevelButtonCurrent");
    EXPECT_EQ(ItemAt(2), "LevelButtonLocked");
}

TEST_F(LevelMapTest, LocationsComeAndGoWhileScrollingFar) {
    OpenMap();
    // The meadow reaches up to the screen's margin, so the beach is attached above it at once.
    ASSERT_EQ(Orders(), (std::vector<int>{0, 1}));
    EXPECT_EQ(map().waypoints.size(), 24u);
    for (int i = 0; i < 20; ++i) {  // 20 x 60 px up: the meadow is out of the margin below
        map().Move({0.0f, -60.0f});
        Frames(1);
    }
    EXPECT_EQ(Orders(), (std::vector<int>{1, 2}));
    // The path runs through every button that exists: the beach's 12 and the snow's 9 (up to the
    // marker after level 32).
    EXPECT_EQ(map().waypoints.size(), 21u);
    for (int i = 0; i < 40; ++i) {  // and back down to the start
        map().Move({0.0f, 60.0f});
        Frames(1);
    }
    EXPECT_EQ(Orders(), (std::vector<int>{0, 1}));
    EXPECT_EQ(ItemAt(1), "LevelButtonCurrent");
}

TEST_F(LevelMapTest, InertiaSlowsDownAndStopsAtBothEnds) {
    OpenMap();
    // A small fling slows down on its own and leaves the map between the ends.
    Fling(-5.0f);
    world.scene().time().timeScale = 0.0f;  // the map's clock is the unscaled one
    Frames(1);
    const float slowing = map().inertion.y;
    EXPECT_GT(slowing, -5.0f * 60.0f);
    EXPECT_LT(slowing, 0.0f);
    Frames(60 * 4);
    EXPECT_EQ(map().inertion.y, 0.0f);
    world.scene().time().timeScale = 1.0f;

    // A hard fling up ends with the last location's top on the screen's top edge.
    Fling(-400.0f);
    Frames(60 * 30);
    ASSERT_EQ(Orders().back(), 2);
    EXPECT_EQ(map().inertion.y, 0.0f);
    EXPECT_NEAR(ConnectorY(2, true), kScreen.y, 0.01f);
    // And down: the first location's bottom on the bottom edge.
    Fling(400.0f);
    Frames(60 * 30);
    ASSERT_EQ(Orders().front(), 0);
    EXPECT_EQ(map().inertion.y, 0.0f);
    EXPECT_NEAR(ConnectorY(0, false), 0.0f, 0.01f);
}

// A drag by finger at 600 pixels a second, released after a pause: the glide goes on at the drag's
// speed over its last moments, whatever the frame rate; only a long pause leaves it still.
TEST_F(LevelMapTest, TheGlideTakesTheDragsSpeedByTimeNotByFrame) {
    struct Case {
        float step;   // seconds a frame
        float pause;  // held still before letting go
        float low, high;
    };
    const Case cases[] = {
        {1.0f / 60.0f, 0.0f, 570.0f, 630.0f},    {1.0f / 250.0f, 0.0f, 570.0f, 630.0f},
        {1.0f / 30.0f, 0.0f, 570.0f, 630.0f},    {1.0f / 120.0f, 0.008f, 480.0f, 630.0f},
        {1.0f / 250.0f, 0.008f, 480.0f, 630.0f}, {1.0f / 60.0f, 0.2f, 0.0f, 0.0f},
    };
    constexpr float kSpeed = 600.0f;
    for (const Case& c : cases) {
        OpenMap();
        Vector2 at{270.0f, 700.0f};
        view->PointerDown(at);
        for (float t = 0.0f; t < 0.3f; t += c.step) {
            world.scene().Frame(c.step);
            at.y -= kSpeed * c.step;
            view->PointerMove(at);
        }
        for (float t = 0.0f; t + 1e-4f < c.pause; t += c.step) {
            world.scene().Frame(std::min(c.step, c.pause - t));
            view->PointerMove(at);
        }
        view->PointerUp(at);
        const float glide = -map().inertion.y;
        EXPECT_GE(glide, c.low) << "frames of " << c.step << " s, a pause of " << c.pause << " s";
        EXPECT_LE(glide, c.high) << "frames of " << c.step << " s, a pause of " << c.pause << " s";
        view.reset();
        Frames(1);
    }
}

TEST_F(LevelMapTest, TapsSelectOpenLevelsOnly) {
    Win(1);
    OpenMap();
    // Level 3 is locked: nothing happens.
    view->PointerDown(ScreenOf(3));
    view->PointerUp(ScreenOf(3));
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(LevelDesign::selected(), nullptr);
    // While a panel animates, an open level is refused too.
    RuleServices::hooks().interfaceAnimating = [] { return true; };
    view->PointerDown(ScreenOf(2));
    view->PointerUp(ScreenOf(2));
    EXPECT_TRUE(selected.empty());
    RuleServices::hooks().interfaceAnimating = nullptr;
    // A drag that ends on a button is no tap (and, held still at the end, leaves no inertia).
    const Vector2 at = ScreenOf(2);
    view->PointerDown(at + Vector2{0.0f, 40.0f});
    view->PointerMove(at + Vector2{0.0f, 20.0f});
    view->PointerUp(at + Vector2{0.0f, 20.0f});
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(map().inertion.y, 0.0f);
    Frames(2);
    view->PointerDown(ScreenOf(2));
    view->PointerUp(ScreenOf(2));
    EXPECT_EQ(selected, (std::vector<int>{2}));
    view->PointerDown(ScreenOf(1));
    view->PointerUp(ScreenOf(1));
    EXPECT_EQ(selected, (std::vector<int>{2, 1}));
    // A finger's width from the button's centre (22 pixels on a 1x screen) still selects it, the
    // nearer of two buttons wins, and a tap far from any selects nothing.
    const float reach = MapView::kTapPoints * 0.5f - 1.0f;
    for (const Vector2 off :
         {Vector2{reach, 0.0f}, Vector2{-reach, 0.0f}, Vector2{0.0f, reach}, Vector2{0.0f, -reach}}) {
        view->PointerDown(ScreenOf(1) + off);
        view->PointerUp(ScreenOf(1) + off);
    }
    EXPECT_EQ(selected, (std::vector<int>{2, 1, 1, 1, 1, 1}));
    view->PointerDown(ScreenOf(1) + Vector2{0.0f, 90.0f});
    view->PointerUp(ScreenOf(1) + Vector2{0.0f, 90.0f});
    EXPECT_EQ(selected.size(), 6u);
}

}  // namespace
}  // namespace cascade
