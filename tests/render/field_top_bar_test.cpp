// The top bar as the completion bonuses see it: its moves counter is the tagged point their flights
// start from, where it shows on screen.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "art/art_atlas.h"
#include "bombs/strike_effect.h"
#include "core/content.h"
#include "core/object_tag.h"
#include "platform/render/draw_list.h"
#include "ui/toolkit/ui_text.h"
#include "level/level_design.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "session/bonuses.h"
#include "session/game_world.h"
#include "session/session_info.h"
#include "session/goals/target_counter.h"
#include "ui/indicators/target_panel.h"
#include "ui/language_selector.h"
#include "ui/toolkit/ui_text.h"
#include "ui/toolkit/rect_transform.h"
#include "view/game_view.h"
#include "view/goal_summary.h"
#include "view/level_start.h"

namespace cascade::testing {
namespace {

// Plays level 1 until it waits for a move, draws a frame, then starts the bonus by hand and
// compares the start of its flight with the counter's node.
TEST(FieldTopBar, TheBonusBombsFlyFromTheMovesCounterOnScreen) {
    GameWorld world(GameWorld::Options{}.WithSeed(3));
    const render::Atlas atlas = art::BuildAtlas();
    GameView view(world, atlas, {540.0f, 960.0f});
    const LevelStart start = StartLevel(world, 1);
    ASSERT_TRUE(start.session) << start.error;
    FixedClock clock;
    ASSERT_TRUE(world.scene().RunUntil([&] { return WaitsForMove(*start.session); }, 60 * 60, clock));
    render::DrawList list;
    // The frame is built before the counter is read, so that its text and position are those of a
    // drawn bar.
    view.BuildDrawList(list);

    Node* counter = ObjectTag::GetFirst("MovesCounter");
    ASSERT_NE(counter, nullptr) << "the frame tags its moves counter";
    const UiText* text = counter->GetPart<UiText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, std::to_string(start.session->GetMovesCount()));

    start.session->SetMove(1);
    // The cast gives null if the prefab of this name is some other kind of bonus, and the ASSERT
    // below stops the test before it is used.
    auto* bonus = dynamic_cast<BombsBonus*>(Content::Emit<CompleteBonus>(Content::GetPrefab<CompleteBonus>("BombsBonus")));
    ASSERT_NE(bonus, nullptr);
    bonus->StartRoutine(bonus->Logic());
    // Collects the live flights with no frame run since the routine started. With one move set
    // above, exactly one is expected.
    const std::vector<CollectionEffect*> flights = ILiveContent::GetAll<CollectionEffect>();
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights.front()->startPosition, counter->position());
}

// The first half follows a press from the bar to its release and then a new press on the field;
// the second half compares the goal counters with the session's goals, in text and in place.
TEST(FieldTopBar, PressesOnTheBarStayOffTheFieldAndItsCountersShowTheGoals) {
    GameWorld world(GameWorld::Options{}.WithSeed(3));
    const render::Atlas atlas = art::BuildAtlas();
    GameView view(world, atlas, {540.0f, 960.0f});
    const LevelStart start = StartLevel(world, 1);
    ASSERT_TRUE(start.session) << start.error;
    FixedClock clock;
    ASSERT_TRUE(world.scene().RunUntil([&] { return WaitsForMove(*start.session); }, 60 * 60, clock));
    render::DrawList list;
    view.BuildDrawList(list);
    EXPECT_EQ(list.missingPictures, 0);

    // The bar's panel and the lives strip take presses; the field's middle does not.
    const Vector2 onBar{270.0f, 930.0f}, onLives{270.0f, 20.0f}, onField{270.0f, 480.0f};
    // Screen y counts from the bottom here: 930 of 960 is in the top bar, 20 in the strip at the
    // bottom and 480 halfway up.
    EXPECT_TRUE(view.IsOverUI(onBar));
    EXPECT_TRUE(view.IsOverUI(onLives));
    EXPECT_FALSE(view.IsOverUI(onField));
    PointerState press;
    press.began = press.pressed = true;
    press.position = onBar;
    // True means the interface has taken the press. From here until the release it also claims
    // points over the field.
    EXPECT_TRUE(view.RoutePointer(press));
    EXPECT_TRUE(view.IsOverUI(onField)) << "a press held by the bar keeps the field out while it is dragged";
    press.began = press.pressed = false;
    press.released = true;
    // The release has to go through RoutePointer as well, since that ends the hold. Without it the
    // field press below would not be a fresh one.
    view.RoutePointer(press);
    PointerState fieldPress;
    fieldPress.began = fieldPress.pressed = true;
    fieldPress.position = onField;
    EXPECT_FALSE(view.RoutePointer(fieldPress));

    // One counter per colour to collect, showing what is left, placed on screen where it is drawn.
    UiCanvas* canvas = view.canvas();
    ASSERT_NE(canvas, nullptr);
    const std::vector<TargetCounter*> counters = canvas->node()->GetPartsInChildren<TargetCounter>();
    const std::vector<GoalSummary> goals = SummarizeGoals(*start.session);
    // Must hold before the loop, which pairs counters and goals by index and so also expects them
    // in the same order.
    ASSERT_EQ(counters.size(), goals.size());
    for (std::size_t i = 0; i < goals.size(); ++i) {
        EXPECT_EQ(counters[i]->node()->Find("Text")->GetPart<UiText>()->text, goals[i].text);
        const RectTransform* rt = counters[i]->node()->GetPart<RectTransform>();
        const Vector2 centre{rt->screenRect.x + rt->screenRect.width * 0.5f, rt->screenRect.y + rt->screenRect.height * 0.5f};
        // Inside this loop the name world means this point and hides the GameWorld above. The
        // centre of the counter's screen rectangle, turned into world units, must be where its
        // node stands, so that effects aimed at the node reach the drawn counter.
        const Vector2 world = view.ScreenToWorld(centre);
        EXPECT_NEAR(counters[i]->node()->position().x, world.x, 1e-3f);
        EXPECT_NEAR(counters[i]->node()->position().y, world.y, 1e-3f);
    }
}

// Uses a narrower screen than the other tests, 390 pixels against 540, where a long text is more
// likely to overflow its box.
TEST(FieldTopBar, EveryTextFitsItsBoxInBothLanguages) {
    GameWorld world(GameWorld::Options{}.WithSeed(3));
    const render::Atlas atlas = art::BuildAtlas();
    GameView view(world, atlas, {390.0f, 844.0f});
    const LevelStart start = StartLevel(world, 20);
    ASSERT_TRUE(start.session) << start.error;
    render::DrawList list;
    for (int language = 0; language < 2; ++language) {
        // Built again on each pass, after the language has changed, so that the texts are measured
        // as they are drawn in that language.
        view.BuildDrawList(list);
        int texts = 0;
        std::vector<UiText*> all = view.canvas()->node()->GetPartsInChildren<UiText>();
        for (UiText* text : all) {
            // Empty texts would fit any box. They are neither checked nor counted, so the minimum
            // of 6 below shows that real texts were measured.
            if (text->text.empty()) continue;
            ++texts;
            const RectTransform* rt = text->node()->GetPart<RectTransform>();
            SCOPED_TRACE(text->node()->name() + ": " + text->text);
            EXPECT_FALSE(text->overflowed());
            // The small allowance takes up float rounding in the measured sizes.
            EXPECT_LE(text->usedWidth(), rt->rect.width + 0.01f);
            EXPECT_LE(text->usedHeight(), rt->rect.height + 0.01f);
        }
        EXPECT_GE(texts, 6);
        // Steps to the next language at the end of the pass, so the first pass measures the
        // language that was selected when the test began.
        SelectLanguage(+1);
    }
}

// No GameView is needed here: the panel is a plain node in the world's scene, and starting the
// level is what leaves a design selected for it.
TEST(FieldTopBar, ThePreviewPanelShowsTheSelectedLevelsGoalsAsDesigned) {
    GameWorld world(GameWorld::Options{}.WithSeed(3));
    const LevelStart start = StartLevel(world, 1);
    ASSERT_TRUE(start.session) << start.error;
    ASSERT_TRUE(LevelDesign::selected());
    Node* panel = world.scene().CreateNode("Preview");
    // The node is inactive while the part is added and its type set, so the panel is not active
    // until it knows which preview to show.
    panel->SetActive(false);
    auto* preview = panel->AddPart<TargetPanelPreview>();
    preview->type = PreviewType::Target;
    panel->SetActive(true);
    const std::vector<TargetCounter*> counters = panel->GetPartsInChildren<TargetCounter>();
    const std::vector<GoalSummary> goals = SummarizeGoals(*start.session);
    ASSERT_EQ(counters.size(), goals.size());
    // Before a move the counts left are the design's numbers.
    for (std::size_t i = 0; i < goals.size(); ++i) EXPECT_EQ(counters[i]->text, goals[i].text);
    // Changing the type on a live panel is followed by an explicit Rebuild, and a frame is run
    // before the counters are collected afresh. Pointers gathered earlier are not used again.
    preview->type = PreviewType::Complete;
    preview->Rebuild();
    // The temporary clock lives until the end of this statement, which is long enough for the one
    // frame.
    world.scene().RunFrames(1, *std::make_unique<FixedClock>());
    for (TargetCounter* c : panel->GetPartsInChildren<TargetCounter>()) EXPECT_TRUE(c->complete);
}

}  // namespace
}  // namespace cascade::testing
