// The top bar as the completion bonuses see it: its moves counter is the tagged point their flights
// start from, where it shows on screen.
#include <string>

#include <gtest/gtest.h>

#include "art/art_atlas.h"
#include "bombs/strike_effect.h"
#include "core/content.h"
#include "core/object_tag.h"
#include "platform/render/draw_list.h"
#include "ui/toolkit/ui_text.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "session/bonuses.h"
#include "session/game_world.h"
#include "session/session_info.h"
#include "view/game_view.h"
#include "view/level_start.h"

namespace cascade::testing {
namespace {

// Checks the counter first and the bonus second: the tagged node must exist and show the session's
// moves before its position can serve as the start of a flight.
TEST(FieldHud, TheBonusBombsFlyFromTheMovesCounterOnScreen) {
    GameWorld world(GameWorld::Options{}.WithSeed(3));
    const render::Atlas atlas = art::BuildAtlas();
    GameView view(world, atlas, {540.0f, 960.0f});
    const LevelStart start = StartLevel(world, 1);
    ASSERT_TRUE(start.session) << start.error;
    FixedClock clock;
    ASSERT_TRUE(world.scene().RunUntil([&] { return WaitsForMove(*start.session); }, 60 * 60, clock));
    render::DrawList list;
    // Building a frame comes before the counter is looked up, so its text and position are read as
    // they stand after drawing.
    view.BuildDrawList(list);

    Node* counter = ObjectTag::GetFirst("MovesCounter");
    ASSERT_NE(counter, nullptr) << "the frame tags its moves counter";
    const UiText* text = counter->GetPart<UiText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, std::to_string(start.session->GetMovesCount()));

    // One move left should give one flight, which lets the test look at flights.front() alone.
    start.session->SetMove(1);
    auto* bonus = dynamic_cast<BombsBonus*>(Content::Emit<CompleteBonus>(Content::GetPrefab<CompleteBonus>("BombsBonus")));
    ASSERT_NE(bonus, nullptr);
    // The routine is started by hand and no frame is run before the flights are collected, so the
    // start position is compared with the counter where it stands now.
    bonus->StartRoutine(bonus->Logic());
    const std::vector<CollectionEffect*> flights = ILiveContent::GetAll<CollectionEffect>();
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights.front()->startPosition, counter->position());
}

}  // namespace
}  // namespace cascade::testing
