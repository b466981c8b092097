// The session's bomb figures, counted where the game makes a bomb, sets one off and starts a mix.
#include <gtest/gtest.h>

#include "bombs/bomb_fixture.h"
#include "bombs/simple_bomb.h"
#include "rules/match_three_swap_rule.h"

namespace cascade::testing {
namespace {

struct Counts {
    int made, exploded, mixes;
};

void ExpectCounts(const SessionInfo& session, Counts expected, const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(session.bombCounts.made, expected.made);
    EXPECT_EQ(session.bombCounts.exploded, expected.exploded);
    EXPECT_EQ(session.bombCounts.mixes, expected.mixes);
}

TEST_F(BombFixture, TheSessionCountsTheBombsAMatchLeavesTheBlastsAndTheMixes) {
    // Four red chips in a row, and two simple bombs the field starts with, out of the row's blast.
    BuildRows({"GBYGYBG",
               "RRRRGSS"},
              "", "MixRule");
    auto* swap = dynamic_cast<MatchThreeSwapRule*>(rule);
    ASSERT_NE(swap, nullptr);
    session->isPlaying = true;
    swap->mode = PlayingMode::Wait;
    swap->combinations = {{Handle<IChip>(Content::GetPrefab<IChip>("SimpleBomb")), Combination::Type::Horizontal, 4}};
    ExpectCounts(*session, {0, 0, 0}, "the field's own bombs were not made in play");

    ASSERT_TRUE(RunToEnd(*swap, swap->MatchSolutions(swap->FindSolutions())));
    ASSERT_TRUE(Settle());
    ExpectCounts(*session, {1, 0, 0}, "the row of four leaves a bomb");

    Slot* left = nullptr;
    for (int x = 0; x < 4; ++x)
        if (PieceAt<SimpleBomb>(x, 0)) left = At(x, 0);
    ASSERT_NE(left, nullptr);
    ++swap->matchDate;  // a bomb cannot be hit in the step it was made
    left->Hit(HitContext{});
    ASSERT_TRUE(Settle());
    ExpectCounts(*session, {1, 1, 0}, "a hit sets it off; its blast reaches no other bomb");

    Frames(60);  // the chips pushed by the blast come back to rest
    ASSERT_TRUE(RunToEnd(*swap, swap->SwapByPlayerRoutine(At(5, 0), At(6, 0)), 900));
    ASSERT_TRUE(Settle());
    ExpectCounts(*session, {1, 1, 1}, "two bombs swapped together mix, and are taken off without a blast of their own");
}

}  // namespace
}  // namespace cascade::testing
