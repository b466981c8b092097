// The automatic player's choice of move.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "support/field_fixture.h"
#include "rules/ai_player.h"
#include "rules/match_three_swap_rule.h"

namespace cascade::testing {
namespace {

// Two rows; swapping (2,0) with (2,1) makes a red line, swapping (5,0) with (5,1) a blue one.
//   y=1:  Y B R G Y B
//   y=0:  R R G B B Y
std::string Field() {
    // The first row of the array is y=0, the lower line of the picture above. The numbers are
    // design colours: 0 red, 1 green, 2 blue, 3 yellow.
    const int rows[2][6] = {{0, 0, 1, 2, 2, 3}, {3, 2, 0, 1, 3, 2}};
    std::string slots;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 2; ++y) slots += ChipSlot(x, y, rows[y][x]);
    return slots;
}

std::string ColourGoal(int designColour) {
    // Each colour up to the wanted one gets an entry, with 5 for the wanted one and 0 for those
    // before it. ColourGoal(2) writes count 3, then count_0 = 0, count_1 = 0 and count_2 = 5.
    return fmt::format(R"x(<goal type="ColorCollectionGoal"><param name="count" value="{}"/>{}</goal>)x", designColour + 1,
                       [&] {
                           std::string p;
                           for (int i = 0; i <= designColour; ++i)
                               p += fmt::format(R"x(<param name="count_{}" value="{}"/>)x", i, i == designColour ? 5 : 0);
                           return p;
                       }());
}

class AiChoice : public FieldFixture {
protected:
    ItemColor ChosenColour(const std::string& goals) {
        Build(LevelText(LevelSpec().WithSize("(6, 2)").WithSlots(Field()).WithGoals(goals)));
        auto* swap = dynamic_cast<MatchThreeSwapRule*>(rule);
        EXPECT_NE(swap, nullptr);
        // The EXPECT above does not stop the function, and ASSERT cannot be used where a value is
        // returned, so the null case leaves here.
        if (!swap) return ItemColor::Unknown;
        const std::vector<Move> moves = swap->FindMoves();
        // Exactly two moves means that the choice lies between the red and the blue line alone.
        EXPECT_EQ(moves.size(), 2u);
        const Move* move = MatchThreeSwapAIPlayer::SelectBest(moves, *session);
        EXPECT_NE(move, nullptr);
        return move ? move->solution.color : ItemColor::Unknown;
    }
};

TEST_F(AiChoice, PrefersTheColourTheGoalStillWants) {
    EXPECT_EQ(ChosenColour(ColourGoal(0)), ItemColor::Red);
}

// Red is listed first, so the red test alone would also pass for a chooser that ignores goals;
// this one needs the goal to be read.
TEST_F(AiChoice, FollowsTheGoalToTheOtherColour) {
    EXPECT_EQ(ChosenColour(ColourGoal(2)), ItemColor::Blue);
}

TEST_F(AiChoice, WithoutGoalsTakesTheFirstOfEqualMoves) {
    EXPECT_EQ(ChosenColour(""), ItemColor::Red) << "both lines are three long; FindMoves lists the red one first";
}

}  // namespace
}  // namespace cascade::testing
