/*
 * Checks that a pair of strings is unordered: swapping the two names changes neither equality nor
 * hash, so either order reaches the same map entry.
 */
#include "core/pair.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace cascade {
namespace {

TEST(Pair, EqualityIgnoresOrder) {
    EXPECT_EQ(Pair("a", "b"), Pair("b", "a"));
    EXPECT_EQ(Pair("a", "a"), Pair("a", "a"));
    EXPECT_NE(Pair("a", "b"), Pair("a", "c"));
    EXPECT_NE(Pair("a", "a"), Pair("a", "b"));
}

TEST(Pair, HashAgreesSoEitherOrderFindsTheEntry) {
    const std::hash<Pair> hash;
    EXPECT_EQ(hash(Pair("ChipRed", "BombLine")), hash(Pair("BombLine", "ChipRed")));
    std::unordered_map<Pair, int> mixes{{Pair("Bomb", "Line"), 3}};
    EXPECT_EQ(mixes.at(Pair("Line", "Bomb")), 3);
    // Writing through the swapped order must overwrite the entry, not add a second.
    mixes[Pair("Line", "Bomb")] = 4;
    EXPECT_EQ(mixes.size(), 1u);
}

}  // namespace
}  // namespace cascade
