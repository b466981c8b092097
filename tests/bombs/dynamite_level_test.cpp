// A dynamite on a shipped level, under the real rule: the move that empties its counter loses the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bombs/dynamite.h"
#include "field/slot.h"
#include "level/level_assistant.h"
#include "level/slot_content.h"
#include "rules/level_rule.h"
#include "session/game_world.h"
#include "session/project.h"
#include "session/session_assistant.h"
#include "session/session_info.h"

namespace cascade {
namespace {

struct LevelCase {
    const char* name;
    // Moves left on the dynamite's counter when the level starts.
    int layer;
    // The mode that the rule has to reach after one spent move.
    PlayingMode after;
};

class DynamiteLevelTest : public ::testing::TestWithParam<LevelCase> {
protected:
    // Level 1 with a dynamite of `layer` moves in its bottom-left slot, up to the first wait for a move.
    void StartWithDynamite(int layer) {
        ASSERT_EQ(LevelAssistant::SelectDesign(1, true), LevelAssistant::pageLevelSelected);
        // The changes go into a copy, so the selected design itself keeps its original slots.
        LevelDesign design = LevelDesign::selected()->Clone();
        for (SlotSettings& slot : design.slots) {
            if (slot.position != int2{0, 0}) continue;
            // The plain chip makes room for the dynamite, which is a chip too. Other content of
            // the slot stays.
            std::erase_if(slot.content, [](const SlotContent& c) { return c.name == "SimpleChip"; });
            SlotContent dynamite("Dynamite", SlotContent::Type::Chip);
            dynamite.Parameter("color").itemColor = ItemColor::Red;
            dynamite.Parameter("layer").SetInt(layer);
            slot.content.push_back(dynamite);
        }
        session = std::make_shared<SessionInfo>(design);
        world.sessions().StartSession(session, 0);
        // The rule may not exist yet in the first frames, so it is tested before its mode is read.
        // The limit of 60 * 60 frames is one minute of play.
        ASSERT_TRUE(scene.RunUntil([&] { return session->rule && session->rule->GetMode() == PlayingMode::Wait; },
                                   60 * 60, clock));
    }

    // The world comes first because scene refers into it, and members are built in the order they
    // are declared. The fixed seed makes runs repeatable.
    GameWorld world{GameWorld::Options().WithName("DynamiteLevel").WithSeed(4)};
    Scene& scene = world.scene();
    FixedClock clock;
    std::shared_ptr<SessionInfo> session;
};

TEST_P(DynamiteLevelTest, TheMoveThatEmptiesTheCounterLosesTheLevel) {
    StartWithDynamite(GetParam().layer);
    // The handle turns false if the dynamite is destroyed, which a plain pointer could not show.
    const Handle<Dynamite> dynamite(dynamic_cast<Dynamite*>(Slot::HasSlot(0, 0)->chip()));
    ASSERT_TRUE(dynamite);
    ASSERT_EQ(dynamite->layer(), GetParam().layer);
    std::vector<PlayingMode> modes;
    // Listening starts after the first wait, so a Wait in the list comes from the move below and
    // not from the start of the level.
    Project::onPlayingModeChanged().AddListener([&](PlayingMode m) { modes.push_back(m); });

    // A move that matched nothing: one move spent, then the rule resolves it.
    ASSERT_TRUE(session->BurnMove());
    LevelRule* rule = session->rule.get();
    // Entering the matching mode by hand takes the place of the swap, which keeps the result
    // independent of the board's chips.
    rule->SetMode(PlayingMode::Matching);
    const PlayingMode expected = GetParam().after;
    // The list of past modes is searched, not the current mode, so a mode that has already passed
    // still counts.
    ASSERT_TRUE(scene.RunUntil([&] { return std::find(modes.begin(), modes.end(), expected) != modes.end(); },
                               60 * 60, clock));
    EXPECT_NE(std::find(modes.begin(), modes.end(), PlayingMode::Reaction), modes.end());
    ASSERT_TRUE(dynamite) << "nothing hit the dynamite";
    if (expected == PlayingMode::YouLose) {
        EXPECT_TRUE(session->OutOfLimit());
    } else {
        // One move takes one step off the counter, here from 3 to 2.
        EXPECT_EQ(dynamite->layer(), GetParam().layer - 1);
        EXPECT_EQ(std::find(modes.begin(), modes.end(), PlayingMode::YouLose), modes.end());
    }
}

// A counter of 1 is emptied by the move and the level is lost; a counter of 3 survives it and the
// rule waits for the next move.
INSTANTIATE_TEST_SUITE_P(Counters, DynamiteLevelTest,
                         ::testing::Values(LevelCase{"last_move", 1, PlayingMode::YouLose},
                                           LevelCase{"moves_left", 3, PlayingMode::Wait}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cascade
