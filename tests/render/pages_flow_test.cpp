// The shipped pages as a player goes through them: from the map to a level's popup and back, the
// pause over the field and its way out, the question, and the result pages handing over to the map.
// Presses go where a finger would, through the interface's own hit test.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "art/art_atlas.h"
#include "level/level_design.h"
#include "map/level_map.h"
#include "map/map_view.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "rules/level_rule.h"
#include "rules/rule_services.h"
#include "session/game_world.h"
#include "session/session_assistant.h"
#include "session/session_info.h"
#include "ui/page_action.h"
#include "ui/question.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/toolkit/ui_text.h"
#include "ui/ui_assistant.h"
#include "view/game_view.h"
#include "view/interface_view.h"
#include "view/level_start.h"

namespace cascade {
namespace {

constexpr Vector2 kScreen{540.0f, 960.0f};

// One world with its pages; each test, or each case of one, makes its own.
struct Flow {
    Flow() : world(GameWorld::Options().WithSeed(3).WithStore(std::make_shared<MemoryStore>())) {}
    ~Flow() {
        if (listener) UIAssistant::onShowPage().RemoveListener(listener);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.scene().Frame(clock.NextFrameDelta());
    }
    // Plays until no panel is in its show or hide clip.
    void Settle() {
        for (int i = 0; i < 120 && UIAssistant::IsAnimation(); ++i) Frames(1);
        ASSERT_FALSE(UIAssistant::IsAnimation());
    }
    void ListenToPages() {
        listener = UIAssistant::onShowPage().AddListener(
            [this](const UIAssistant::Page& p) { shown.push_back(p.name); });
    }
    std::string Page() const { return pages->ui()->GetCurrentPage()->name; }
    // A press and release at the centre of an element of the interface; true when the interface took it.
    bool Tap(const std::string& path, const render::CameraView& view) {
        pages->LayOut(view);
        Node* node = pages->root()->Find(path);
        EXPECT_NE(node, nullptr) << path;
        if (!node) return false;
        const Rect r = node->GetPart<RectTransform>()->screenRect;
        return TapAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, view);
    }
    bool TapAt(Vector2 at, const render::CameraView& view) {
        PointerState p;
        p.position = at;
        p.began = p.pressed = true;
        const bool down = pages->Route(p, view);
        p.began = p.pressed = false;
        p.released = true;
        const bool up = pages->Route(p, view);
        return down && up;
    }
    std::string TextOf(const std::string& path) {
        Node* node = pages->root()->Find(path);
        return node ? node->GetPart<UiText>()->text : "(none)";
    }

    // A level on the field page, waiting for the first move.
    std::shared_ptr<SessionInfo> PlayLevel(int level) {
        game = std::make_unique<GameView>(world, atlas, kScreen);
        pages = std::make_unique<InterfaceView>(world, atlas, "Field");
        game->SkipInScene(pages->root());
        const LevelStart start = StartLevel(world, level);
        EXPECT_TRUE(start.session) << start.error;
        if (!start.session) return nullptr;
        EXPECT_TRUE(world.scene().RunUntil([&] { return WaitsForMove(*start.session); }, 60 * 60, clock));
        ListenToPages();
        return start.session;
    }

    GameWorld world;
    const render::Atlas atlas = art::BuildAtlas();
    FixedClock clock;
    std::unique_ptr<GameView> game;
    std::unique_ptr<InterfaceView> pages;
    std::vector<std::string> shown;
    int listener = 0;
};

class PagesFlow : public ::testing::Test, public Flow {};

TEST_F(PagesFlow, AMapTapOpensTheLevelsPopupWhoseButtonsPlayOrGoBack) {
    MapView map(world, atlas, kScreen);
    pages = std::make_unique<InterfaceView>(world, atlas, "LevelList");
    map.SkipInScene(pages->root());
    std::vector<std::string> actions;
    pages->onAction = [&](const std::string& action, const std::string&) { actions.push_back(action); };
    map.onLevelSelected = [&](int, const std::string& page) { pages->ui()->ShowPage(page); };
    Frames(2);
    ListenToPages();
    EXPECT_EQ(Page(), "LevelList");
    // Away from the lives and the settings the map takes the press: the pages do not.
    EXPECT_FALSE(TapAt({270.0f, 480.0f}, map.Camera()));

    Node* holder = nullptr;
    for (const auto& [order, location] : map.displayer()->locationsList)
        if (MapLocation* l = location.get(); l && !holder) holder = l->GetLevelButton(1);
    ASSERT_NE(holder, nullptr);
    const Vector2 at = map.displayer()->WorldToScreenPoint(holder->position().xy());
    map.PointerDown(at);
    map.PointerUp(at);
    EXPECT_EQ(shown, (std::vector<std::string>{"LevelSelectedPopup"}));
    ASSERT_NE(LevelDesign::selected(), nullptr);
    EXPECT_EQ(LevelDesign::selected()->number, 1);
    EXPECT_EQ(TextOf("LevelSelectedPopup/Box/Title"), "Level 1");

    // While the popup comes in, its buttons take nothing, and no press reaches the map.
    ASSERT_TRUE(UIAssistant::IsAnimation());
    EXPECT_TRUE(Tap("LevelSelectedPopup/Box/Play", map.Camera()));
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(pages->IsOverUI({270.0f, 900.0f}));
    Settle();
    // The veil keeps presses off the map; "play" is the window's to carry out.
    EXPECT_TRUE(TapAt({20.0f, 20.0f}, map.Camera()));
    EXPECT_TRUE(Tap("LevelSelectedPopup/Box/Play", map.Camera()));
    EXPECT_EQ(actions, (std::vector<std::string>{"play"}));

    // The back key presses the popup's close button: the map again, with a history of one page.
    EXPECT_TRUE(pages->Back());
    EXPECT_EQ(Page(), "LevelList");
    EXPECT_EQ(pages->ui()->HistoryNames(), (std::vector<std::string>{"LevelList"}));
    Settle();
    EXPECT_FALSE(pages->root()->Find("LevelSelectedPopup")->activeSelf());
    // Nothing is left to go back to: the window ends the game on that.
    EXPECT_FALSE(pages->Back());

    // The settings over the map close on their button, back to the map.
    EXPECT_TRUE(Tap("LevelList/Settings", map.Camera()));
    EXPECT_EQ(Page(), "Settings");
    Settle();
    EXPECT_TRUE(Tap("Settings/Box/Close", map.Camera()));
    EXPECT_EQ(Page(), "LevelList");
    EXPECT_EQ(pages->ui()->HistoryNames(), (std::vector<std::string>{"LevelList"}));
}

// The displayer and the buttons stay in the world after the views that hooked into them: a tap on
// them then reaches neither view (under ASan a call into a view that is gone fails).
TEST_F(PagesFlow, TapsAfterTheViewsAreGoneReachNeitherView) {
    auto map = std::make_unique<MapView>(world, atlas, kScreen);
    pages = std::make_unique<InterfaceView>(world, atlas, "LevelList");
    map->SkipInScene(pages->root());
    int mapHeard = 0;
    int pagesHeard = 0;
    map->onLevelSelected = [&](int, const std::string&) { ++mapHeard; };
    pages->onAction = [&](const std::string&, const std::string&) { ++pagesHeard; };
    Frames(2);

    LevelMapDisplayer* displayer = map->displayer();
    ASSERT_NE(displayer, nullptr);
    Node* holder = nullptr;
    for (const auto& [order, location] : displayer->locationsList)
        if (MapLocation* l = location.get(); l && !holder) holder = l->GetLevelButton(1);
    ASSERT_NE(holder, nullptr);
    const Vector2 at = displayer->WorldToScreenPoint(holder->position().xy());
    PageAction* play = nullptr;
    for (PageAction* action : pages->root()->GetPartsInChildren<PageAction>(true))
        if (action->action == "play") play = action;
    ASSERT_NE(play, nullptr);
    // While the views live, both hear their taps.
    displayer->Tap(at);
    play->Run();
    EXPECT_EQ(mapHeard, 1);
    EXPECT_EQ(pagesHeard, 1);

    map.reset();
    pages.reset();
    displayer->Tap(at);
    play->Run();
    Frames(2);
    EXPECT_EQ(mapHeard, 1);
    EXPECT_EQ(pagesHeard, 1);
    EXPECT_FALSE(PageAction::handlerIn(world.scene().state()));
}

TEST_F(PagesFlow, ThePauseStopsGameTimeAndTheBackKeyContinuesOrLeaveEndsTheLevel) {
    const std::shared_ptr<SessionInfo> session = PlayLevel(1);
    ASSERT_TRUE(session);
    EXPECT_EQ(Page(), "Field");
    EXPECT_TRUE(Tap("Field/Pause", game->Camera()));
    EXPECT_EQ(Page(), "Pause");
    EXPECT_EQ(world.scene().time().timeScale, 0.0f);
    Settle();
    // The back key finds the topmost back button: "continue" on the pause, not the pause button under it.
    EXPECT_TRUE(pages->Back());
    EXPECT_EQ(Page(), "Field");
    EXPECT_EQ(world.scene().time().timeScale, 1.0f);
    Settle();
    EXPECT_FALSE(pages->root()->Find("Pause")->activeSelf());

    // On the field the back key is the pause button.
    EXPECT_TRUE(pages->Back());
    EXPECT_EQ(Page(), "Pause");
    Settle();
    // Leaving costs a life, so it is asked first; the back key stays.
    EXPECT_TRUE(Tap("Pause/Box/Leave", game->Camera()));
    Frames(1);
    ASSERT_TRUE(RuleServices::QuestionWaiting());
    EXPECT_EQ(TextOf("Question/Box/Title"), "Leave the level?");
    Settle();
    EXPECT_TRUE(pages->Back());
    Frames(2);
    EXPECT_EQ(Page(), "Pause");
    EXPECT_TRUE(session->isPlaying);
    Settle();
    EXPECT_TRUE(Tap("Pause/Box/Leave", game->Camera()));
    Frames(1);
    Settle();
    EXPECT_TRUE(Tap("Question/Box/Answer0", game->Camera()));
    Settle();
    Frames(1);
    EXPECT_EQ(shown.back(), "LevelList");
    EXPECT_FALSE(session->isPlaying) << "leaving ends the session";
}

TEST_F(PagesFlow, TheQuestionShowsItsTextsAndTakesAButtonOrTheBackKey) {
    const std::shared_ptr<SessionInfo> session = PlayLevel(1);
    ASSERT_TRUE(session);
    const LevelRule::Offer offer = session->rule->MovesOffer();
    RuleServices::Ask(offer.title, offer.description, offer.answers);
    EXPECT_TRUE(RuleServices::QuestionWaiting());
    Frames(1);
    EXPECT_EQ(TextOf("Question/Box/Title"), "No more moves");
    EXPECT_EQ(TextOf("Question/Box/Answer0/Label"), "+5 moves");
    EXPECT_EQ(TextOf("Question/Box/Answer1/Label"), "Give up");
    EXPECT_FALSE(pages->root()->Find("Question/Box/Answer2")->activeSelf()) << "two answers, two buttons";
    Settle();
    EXPECT_TRUE(Tap("Question/Box/Answer0", game->Camera()));
    EXPECT_FALSE(RuleServices::QuestionWaiting());
    EXPECT_EQ(RuleServices::QuestionResult(), 0);
    Settle();

    // The back key takes the last answer.
    RuleServices::Ask(offer.title, offer.description, offer.answers);
    Settle();
    EXPECT_TRUE(pages->Back());
    EXPECT_FALSE(RuleServices::QuestionWaiting());
    EXPECT_EQ(RuleServices::QuestionResult(), 1);
}

TEST(PagesFlowResults, TheResultPagesButtonsGoThroughTheMapsPopupOfTheLevelTheyChoose) {
    struct Case {
        int level;
        bool win;
        const char* button;
        std::vector<std::string> pages;  // shown after the button
        int selected;                    // 0: none to select (after the last level)
    };
    for (const Case& c : {Case{1, true, "YouWin/Box/Next", {"LevelList", "LevelSelectedPopup"}, 2},
                          Case{1, true, "YouWin/Box/Retry", {"LevelList", "LevelSelectedPopup"}, 1},
                          Case{1, true, "YouWin/Box/Map", {"LevelList"}, 1},
                          Case{1, false, "YouLose/Box/Retry", {"LevelList", "LevelSelectedPopup"}, 1},
                          Case{32, true, "YouWin/Box/Next", {"LevelList", "MoreLevels"}, 0}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.button);
        Flow f;
        const std::shared_ptr<SessionInfo> session = f.PlayLevel(c.level);
        ASSERT_TRUE(session);
        if (c.win)
            f.world.sessions().CompleteTheLevel();
        else
            f.world.sessions().FailTheLevel();
        const std::string result = c.win ? "YouWin" : "YouLose";
        ASSERT_TRUE(f.world.scene().RunUntil([&] { return f.Page() == result; }, 60 * 60, f.clock));
        f.Settle();
        EXPECT_EQ(f.TextOf(result + "/Box/Title"), c.win ? "Level complete!" : "Out of moves");
        f.shown.clear();
        EXPECT_TRUE(f.Tap(c.button, f.game->Camera()));
        // The popup comes once the map page's clips have ended.
        for (int i = 0; i < 60 && f.shown.size() < c.pages.size(); ++i) f.Frames(1);
        EXPECT_EQ(f.shown, c.pages);
        // The map opens on the page the level asked for, about the level it chose.
        EXPECT_EQ(MapView::PageToOpen(f.shown.back(), c.selected ? c.selected : c.level + 1), c.pages.back());
        if (c.selected == 0) continue;
        ASSERT_NE(LevelDesign::selected(), nullptr);
        EXPECT_EQ(LevelDesign::selected()->number, c.selected);
    }
}

TEST_F(PagesFlow, TheMapOpensOnTheLivesPageWhenTheLivesRanOutMeanwhile) {
    MapView map(world, atlas, kScreen);
    EXPECT_EQ(MapView::PageToOpen("LevelSelectedPopup", 3), "LevelSelectedPopup");
    EXPECT_EQ(LevelDesign::selected()->number, 3);
    RuleServices::SetLifeSource([] { return false; });
    EXPECT_EQ(MapView::PageToOpen("LevelSelectedPopup", 2), "NotEnoughLifes");
    EXPECT_EQ(LevelDesign::selected()->number, 2);
    EXPECT_EQ(MapView::PageToOpen("LevelList", 2), "LevelList");
}

}  // namespace
}  // namespace cascade
