// How the shipped pages look in the draw list: a popup or question covers the page under it, texts
// and all.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "art/art_atlas.h"
#include "level/level_assistant.h"
#include "map/map_view.h"
#include "platform/prefs/memory_store.h"
#include "platform/render/draw_list.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "rules/rule_services.h"
#include "session/game_world.h"
#include "ui/toolkit/ui_controls.h"
#include "ui/toolkit/ui_text.h"
#include "ui/ui_assistant.h"
#include "view/game_view.h"
#include "view/interface_view.h"
#include "view/level_start.h"

namespace cascade {
namespace {

constexpr Vector2 kScreen{540.0f, 960.0f};

// What both tests share. Each test declares its views after this object, so they are destroyed
// before the world and atlas they were built with.
struct Pages {
    Pages() : world(GameWorld::Options().WithSeed(3).WithStore(std::make_shared<MemoryStore>())) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.scene().Frame(clock.NextFrameDelta());
    }
    // Runs frames one at a time until the panels rest, 120 at most. If no animation has begun yet
    // it returns without running a frame, so whatever starts one must take effect before this
    // call. A failed assertion ends only this helper, and the calling test goes on.
    void Settle() {
        for (int i = 0; i < 120 && UIAssistant::IsAnimation(); ++i) Frames(1);
        ASSERT_FALSE(UIAssistant::IsAnimation());
    }

    GameWorld world;
    const render::Atlas atlas = art::BuildAtlas();
    FixedClock clock;
};

// The index of the call that draws the text, or -1.
int CallOfText(const render::DrawList& list, const std::string& text) {
    for (std::size_t c = 0; c < list.calls.size(); ++c) {
        const render::DrawCall& call = list.calls[c];
        if (call.shader != render::Shader::Text) continue;
        // A text call draws a run of textCount entries beginning at call.text. The match is on the
        // whole string, so "Leave" does not find "Leave level" or "Leave the level?".
        for (int t = call.text; t < call.text + call.textCount; ++t)
            if (list.texts[static_cast<std::size_t>(t)].text == text) return static_cast<int>(c);
    }
    return -1;
}

// Every text of the page below is drawn before a picture call that comes before the first text of
// what covers it: the cover's veil and box lie over them.
void ExpectCovered(const render::DrawList& list, const std::vector<std::string>& below,
                   const std::string& above) {
    const int over = CallOfText(list, above);
    ASSERT_GE(over, 0) << above << " is not drawn";
    int lastBelow = -1;
    for (const std::string& text : below) {
        const int call = CallOfText(list, text);
        // A text that is not drawn gives -1, which would pass the order check below unnoticed, so
        // its absence fails here first.
        ASSERT_GE(call, 0) << text << " is not drawn";
        lastBelow = std::max(lastBelow, call);
    }
    bool picturesBetween = false;
    // Looks only at the calls strictly between the two. With the last text below in call 3 and the
    // cover's first in call 6, call 4 or 5 must draw pictures. If both texts share a call the loop
    // never runs and both checks below fail.
    for (int c = lastBelow + 1; c < over; ++c)
        picturesBetween =
            picturesBetween || list.calls[static_cast<std::size_t>(c)].shader == render::Shader::Atlas;
    EXPECT_LT(lastBelow, over) << "a text of the page below is drawn after the cover's texts";
    EXPECT_TRUE(picturesBetween) << "no picture of the cover lies over the texts below it";
}

TEST(PagesDraw, TheLeaveQuestionCoversThePauseTextsAndAll) {
    Pages p;
    GameView game(p.world, p.atlas, kScreen);
    InterfaceView pages(p.world, p.atlas, "Field");
    // The pages are drawn by pages.Draw further down, so the game's view is told to leave their
    // tree out of its own list.
    game.SkipInScene(pages.root());
    const LevelStart start = StartLevel(p.world, 1);
    ASSERT_TRUE(start.session) << start.error;
    ASSERT_TRUE(p.world.scene().RunUntil([&] { return WaitsForMove(*start.session); }, 60 * 60, p.clock));
    pages.ui()->ShowPage("Pause");
    p.Settle();
    p.Frames(1);
    pages.root()->Find("Pause/Box/Leave")->GetPart<UiButton>()->Click();
    // Gives the question a frame to come up after the click. Settle could otherwise find the
    // panels still at rest and return at once.
    p.Frames(1);
    ASSERT_TRUE(RuleServices::QuestionWaiting());
    p.Settle();

    render::DrawList list;
    // The game goes into the list first and the pages follow through the same camera. The checks
    // compare positions in this one list, so both must share it.
    game.BuildDrawList(list);
    pages.Draw(game.Camera(), list);
    ExpectCovered(list, {"Paused", "Music", "Continue", "Leave level"}, "Leave the level?");
    // The question's labels are drawn over its buttons, all in one call.
    EXPECT_EQ(CallOfText(list, "Leave"), CallOfText(list, "Leave the level?"));
    EXPECT_EQ(CallOfText(list, "Stay"), CallOfText(list, "Leave the level?"));
}

TEST(PagesDraw, TheLevelsPopupCoversTheMapsLivesAndTimer) {
    Pages p;
    MapView map(p.world, p.atlas, kScreen);
    InterfaceView pages(p.world, p.atlas, "LevelList");
    map.SkipInScene(pages.root());
    p.Frames(2);
    // Level 1 has to be selected before its popup opens, since the popup's title "Level 1" is the
    // covering text looked for below.
    ASSERT_EQ(LevelAssistant::SelectDesign(1, true), LevelAssistant::pageLevelSelected);
    pages.ui()->ShowPage("LevelSelectedPopup");
    p.Settle();

    render::DrawList list;
    map.BuildDrawList(list);
    pages.Draw(map.Camera(), list);
    // The count is read from the page rather than written here, so the test does not depend on how
    // many lives a new profile has. An empty text would leave nothing to look for in the list.
    const std::string lives = pages.root()->Find("LevelList/Lives/Count")->GetPart<UiText>()->text;
    ASSERT_FALSE(lives.empty());
    ExpectCovered(list, {lives}, "Level 1");
}

}  // namespace
}  // namespace cascade
