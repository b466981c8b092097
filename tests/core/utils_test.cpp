/*
 * Checks generic helpers for collections: random picks, shuffling, maximum search, dictionary
 * access and simple sequence functions. Random picks draw from the engine generator, while
 * shuffling can take a URandom instead, which makes its result repeatable. Shuffles of the numbers
 * 0 to n - 1 are read as permutations, so their cycle structure can be tested directly. Helpers
 * that may find nothing return an empty optional, or null for pointer elements.
 */
#include "core/utils.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/int2.h"

namespace cascade {
namespace {

// Unsort of 0..n-1 returns its permutation itself: result[k] is the element taken from position
// result[k]. Following k -> result[k] from 0 must visit every position before coming back.
bool IsSingleCycle(const std::vector<int>& perm) {
    std::vector<bool> seen(perm.size(), false);
    size_t length = 0;
    // In a permutation the first position met twice is the start, so length is the size of the
    // cycle through 0. {1, 2, 0} gives 3 and passes, {1, 0, 2} gives 2 and fails. The loop reads
    // position 0 at once, so the permutation must not be empty.
    for (int at = 0; !seen[static_cast<size_t>(at)]; at = perm[static_cast<size_t>(at)]) {
        seen[static_cast<size_t>(at)] = true;
        ++length;
    }
    return length == perm.size();
}

std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
    return v;
}

TEST(UtilsGetRandom, EmptyIsAbsentAndPicksComeFromTheCollection) {
    Scene game;  // the generators belong to a running game
    EXPECT_EQ(Utils::GetRandom(std::vector<int>{}), std::nullopt);
    EXPECT_EQ(Utils::GetRandom(std::vector<int*>{}), nullptr);
    const std::vector<int> values{4, 8, 15};
    const std::list<int> sequence{16, 23};
    std::set<int> seenValues, seenSequence;
    // Two hundred draws make it practically certain that each element turns up. The list covers a
    // container without random access.
    for (int i = 0; i < 200; ++i) {
        seenValues.insert(*Utils::GetRandom(values));
        seenSequence.insert(*Utils::GetRandom(sequence));
    }
    EXPECT_EQ(seenValues, (std::set<int>{4, 8, 15}));
    EXPECT_EQ(seenSequence, (std::set<int>{16, 23}));
}

TEST(UtilsGetRandom, FollowsTheEngineGenerator) {
    Scene game;  // the generators belong to a running game
    const std::vector<int> values = Iota(1000);
    Random::engine().Seed(77);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(*Utils::GetRandom(values));
    // Seeding the engine generator again replays the same picks, which ties GetRandom to that
    // generator and not to a URandom.
    Random::engine().Seed(77);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(*Utils::GetRandom(values), first[static_cast<size_t>(i)]);
}

TEST(UtilsUnsort, SmallCollections) {
    Scene game;  // the generators belong to a running game
    URandom random(5);
    EXPECT_TRUE(Utils::Unsort(std::vector<int>{}, &random).empty());
    EXPECT_EQ(Utils::Unsort(std::vector<int>{9}, &random), std::vector<int>{9});
    EXPECT_EQ(random.last, 5);  // one element draws nothing
    for (int i = 0; i < 10; ++i) {
        // Each element must leave its place, so two elements have just one possible result, the
        // swap.
        EXPECT_EQ(Utils::Unsort(std::vector<std::string>{"a", "b"}, &random),
                  (std::vector<std::string>{"b", "a"}));
        EXPECT_EQ(Utils::Unsort(std::vector<std::string>{"a", "b"}), (std::vector<std::string>{"b", "a"}));
    }
}

// The partner index is drawn below the current one, never equal to it, which is Sattolo's form of
// the shuffle. Allowing an equal index would let elements stay in place and give permutations with
// several cycles.
TEST(UtilsUnsort, IsAlwaysOneSingleCycle) {
    Scene game;  // the generators belong to a running game
    URandom random(1);
    for (int n = 2; n <= 12; ++n) {
        for (int round = 0; round < 30; ++round) {
            const std::vector<int> seeded = Utils::Unsort(Iota(n), &random);
            const std::vector<int> engine = Utils::Unsort(Iota(n));
            EXPECT_TRUE(IsSingleCycle(seeded)) << n;
            EXPECT_TRUE(IsSingleCycle(engine)) << n;
            // A repeated or lost element would make the cycle check meaningless, so the result is
            // also compared with the input as a set of values.
            EXPECT_TRUE(std::is_permutation(seeded.begin(), seeded.end(), Iota(n).begin()));
        }
    }
}

TEST(UtilsUnsort, SeededShuffleIsReproducibleAndAdvancesTheGenerator) {
    URandom a(8), b(8);
    const std::vector<std::string> colors{"Red", "Green", "Blue", "Yellow", "Purple", "Orange"};
    const auto first = Utils::Unsort(colors, &a);
    EXPECT_EQ(first, Utils::Unsort(colors, &b));
    // Both generators must end in the same state as well, so later draws from them also agree.
    EXPECT_EQ(a.last, b.last);
    EXPECT_NE(a.last, 8);
    // Written out: j = Range(0, i - 1) for i = 2, 1 on three elements.
    URandom manual(8), used(8);
    std::vector<int> idx{0, 1, 2};
    std::swap(idx[2], idx[static_cast<size_t>(manual.Range(0, 1))]);
    // This call can only return 0, but it is kept so that the manual version makes the same calls
    // as Unsort and the final states can be compared.
    std::swap(idx[1], idx[static_cast<size_t>(manual.Range(0, 0))]);
    EXPECT_EQ(Utils::Unsort(std::vector<int>{0, 1, 2}, &used), idx);
    EXPECT_EQ(used.last, manual.last);
}

TEST(UtilsUnsort, AcceptsAnySequence) {
    Scene game;  // the generators belong to a running game
    const std::list<int> items{1, 2, 3, 4};
    const std::vector<int> shuffled = Utils::Unsort(items);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), items.begin()));
}

TEST(UtilsGetMax, FirstOfTheGreatestWins) {
    struct Item {
        std::string name;
        int value;
    };
    const std::vector<Item> items{{"a", 3}, {"b", 7}, {"c", 7}};
    const auto value = [](const Item& i) { return i.value; };
    // A later item replaces the best one only when it is strictly greater, so "b" keeps its place
    // against the equal "c".
    EXPECT_EQ(Utils::GetMax(items, value)->name, "b");
    EXPECT_EQ(Utils::GetMax(std::vector<Item>{}, value), std::nullopt);
    // The search starts from the smallest int, so an item with just that value never beats the
    // start and the result is empty. The value is written as a subtraction because 2147483648 does
    // not fit in an int literal.
    const std::vector<Item> lowest{{"x", -2147483647 - 1}};
    EXPECT_EQ(Utils::GetMax(lowest, value), std::nullopt);  // never strictly above the start
    const std::vector<int> negatives{-9, -2, -5};
    EXPECT_EQ(Utils::GetMax(negatives, [](int v) { return v; }), -2);
}

TEST(UtilsDictionaries, GetSetAndGetAndAdd) {
    std::map<std::string, int> scores;
    // A missing key gives the default value of the mapped type. Operator [] would also insert the
    // key, which the next check rules out.
    EXPECT_EQ(Utils::Get(scores, "none"), 0);
    EXPECT_TRUE(scores.empty());  // Get does not insert
    Utils::Set(scores, "a", 3);
    Utils::Set(scores, "a", 5);
    EXPECT_EQ(Utils::Get(scores, "a"), 5);

    std::unordered_map<int2, std::vector<int>> cells;
    // GetAndAdd creates a missing entry and returns a reference to the stored value. If it
    // returned a copy, both numbers would be lost.
    Utils::GetAndAdd(cells, int2(1, 2)).push_back(7);
    Utils::GetAndAdd(cells, int2(1, 2)).push_back(8);
    EXPECT_EQ(cells.at(int2(1, 2)), (std::vector<int>{7, 8}));

    std::map<std::string, std::shared_ptr<int>> owners;
    EXPECT_EQ(Utils::Get(owners, "x"), nullptr);
}

TEST(UtilsSequences, ContainsCountForEach) {
    const std::vector<int> values{1, 4, 6, 7};
    const auto even = [](int v) { return v % 2 == 0; };
    EXPECT_TRUE(Utils::Contains(values, even));
    EXPECT_FALSE(Utils::Contains(values, [](int v) { return v > 10; }));
    EXPECT_FALSE(Utils::Contains(std::vector<int>{}, even));
    EXPECT_EQ(Utils::Count(values, even), 2);
    std::vector<int> seen;
    Utils::ForEach(values, [&](int v) { seen.push_back(v * 10); });
    EXPECT_EQ(seen, (std::vector<int>{10, 40, 60, 70}));
    std::vector<int> mutable_values{1, 2};
    // The elements reach the callback by reference, so it can change the container in place.
    Utils::ForEach(mutable_values, [](int& v) { v += 1; });
    EXPECT_EQ(mutable_values, (std::vector<int>{2, 3}));
}

TEST(UtilsDictionaries, ToDictionaryKeepsTheLaterValue) {
    const std::vector<std::pair<std::string, int>> pairs{{"a", 1}, {"b", 2}, {"a", 3}};
    const auto dictionary = Utils::ToDictionary(pairs);
    EXPECT_EQ(dictionary.size(), 2u);
    // A repeated key must overwrite. Filling the dictionary with insert or emplace would keep the
    // first value, 1.
    EXPECT_EQ(dictionary.at("a"), 3);
    EXPECT_EQ(dictionary.at("b"), 2);
    const std::map<int, std::string> ordered{{1, "x"}};
    EXPECT_EQ(Utils::ToDictionary(ordered).at(1), "x");
}

TEST(UtilsCollections, IsNullOrEmpty) {
    const std::vector<int> empty;
    const std::vector<int> full{1};
    EXPECT_TRUE(Utils::IsNullOrEmpty(empty));
    EXPECT_FALSE(Utils::IsNullOrEmpty(full));
    // The pointer form treats null and an empty collection alike, so a caller needs no separate
    // null check.
    EXPECT_TRUE(Utils::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
    EXPECT_TRUE(Utils::IsNullOrEmpty(&empty));
    EXPECT_FALSE(Utils::IsNullOrEmpty(&full));
}

}  // namespace
}  // namespace cascade
