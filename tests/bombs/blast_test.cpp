// Blasts: the cells each bomb kind hits, at field edges and across holes, and bombs set off by bombs.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bombs/bomb_fixture.h"
#include "bombs/cross_bomb.h"
#include "bombs/simple_bomb.h"

namespace cascade::testing {
namespace {

// Both row lists are read top row first, while the bomb's cell counts from the bottom-left corner.
// With {"R.BY", "GS.R", "BYRG"} the cell {1, 1} is the S: one up from the last string, one in from
// its left end. The cleared rows have to match the field's shape exactly, holes included.
struct BlastCase {
    const char* name;
    std::vector<std::string> rows;
    int2 bomb;
    // 'x' cleared, 'o' still holding its chip, '.' no slot.
    std::vector<std::string> cleared;
};

class BlastTest : public BombCases<BlastCase> {};

// One direct hit starts the blast, with no swap or match involved, so the cells that end up empty
// come from the bomb's pattern and from bombs caught in it.
TEST_P(BlastTest, TheBombClearsExactlyItsPattern) {
    const BlastCase& c = GetParam();
    BuildRows(c.rows);
    IChip* bomb = ChipAt(c.bomb.x, c.bomb.y);
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(dynamic_cast<IBomb*>(bomb), nullptr) << "the case's bomb cell holds a bomb";
    // The hit on a bomb reports the bomb's own reward. What its blast earns later from the other
    // cells is not part of this value.
    EXPECT_EQ(bomb->Hit(HitContext{}), dynamic_cast<IDestroyable*>(bomb)->destroyReward());
    // The blast runs over several frames, and a piece still being destroyed can be in its slot, so
    // the rows are compared after everything has settled.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cleared(), c.cleared);
}

// A ray offset of 1 adds one cell on both sides of the ray, starting beside the bomb and not at
// it. The right ray from (0, 1) clears columns 1 to 4 in rows 0 to 2, but (0, 0) and (0, 2) keep
// their chips. For a diagonal ray the extra cells lie across it: from (1, 1) come (0, 2) and (2,
// 0), which gives the chequered result. In the chained cases the expected cells are the union of
// both patterns.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BlastTest,
    ::testing::Values(
        BlastCase{"simple bomb in a corner: itself and three neighbours",
                  {"RGBY", "GBYR", "BYRG", "SGBY"}, {0, 0}, {"oooo", "oooo", "xxoo", "xxoo"}},
        BlastCase{"simple bomb in the middle: a 3x3 square",
                  {"RGBYR", "GBYRG", "BYSGB", "YRGBY", "RGBYR"}, {2, 2},
                  {"ooooo", "oxxxo", "oxxxo", "oxxxo", "ooooo"}},
        BlastCase{"simple bomb beside holes skips them",
                  {"R.BY", "GS.R", "BYRG"}, {1, 1}, {"x.xo", "xx.o", "xxxo"}},
        BlastCase{"gray bomb in a corner: its three neighbours",
                  {"RGB", "GBY", "gRG"}, {0, 0}, {"ooo", "xxo", "xxo"}},
        BlastCase{"right ray with offset 1 runs over a hole to the edge",
                  {"RGBYR", ">G.YR", "BYRGB"}, {0, 1}, {"oxxxx", "xx.xx", "oxxxx"}},
        BlastCase{"diagonal ray widens along the other diagonal",
                  {"RGBY", "GBYR", "BYRG", "/GBY"}, {0, 0}, {"oxox", "xoxo", "oxox", "xoxo"}},
        BlastCase{"rays that all leave the field at once hit nothing else",
                  {"RGB", "GBY", "oRG"}, {0, 0}, {"ooo", "ooo", "xoo"}},
        BlastCase{"a simple bomb sets off a ray bomb in its blast",
                  {"RGBYRGB", "GBYRGBY", "BYRGBYR", "S>GBYRG", "YRGBYRG"}, {0, 1},
                  {"ooooooo", "ooooooo", "xxxxxxx", "xxxxxxx", "xxxxxxx"}},
        BlastCase{"a ray bomb sets off a simple bomb on its ray",
                  {"RGBYRG", "GBYSGB", ">GBYRG", "YRGBYR"}, {0, 1},
                  {"ooxxxo", "oxxxxx", "xxxxxx", "oxxxxx"}}),
    CaseName<BlastCase>);

// Pieces under the bomb in its own slot: a simple bomb hits its own slot, a gray bomb does not.
struct OwnSlotCase {
    const char* name;
    const char* row;
    // Layers left after the blast. The dirt starts with three, so 2 means one hit and 3 means it
    // was not touched.
    int dirtLayers;
};

class OwnSlotTest : public BombCases<OwnSlotCase> {};

TEST_P(OwnSlotTest, TheBombHitsItsOwnSlotOrNot) {
    const OwnSlotCase& c = GetParam();
    BuildRows({c.row});
    IChip* bomb = ChipAt(0, 0);
    ASSERT_NE(bomb, nullptr);
    bomb->Hit(HitContext{});
    ASSERT_TRUE(Settle());
    // Three starting layers keep the dirt in the slot after a hit, so there is still a modifier to
    // count.
    const TestDirt* dirt = At(0, 0)->GetModifier<TestDirt>();
    ASSERT_NE(dirt, nullptr);
    EXPECT_EQ(dirt->layers, c.dirtLayers);
    // This shows that the bomb did go off, so three layers under the gray bomb mean that its blast
    // left its own slot out.
    EXPECT_EQ(ChipAt(1, 0), nullptr) << "the neighbour is blasted either way";
}

INSTANTIATE_TEST_SUITE_P(Kinds, OwnSlotTest,
                         ::testing::Values(OwnSlotCase{"simple bomb", "TG", 2},
                                           OwnSlotCase{"gray bomb", "tG", 3}),
                         CaseName<OwnSlotCase>);

TEST_F(BombFixture, ARayReachesOneRingOfCellsAtATimeAndHitsEachCellOnce) {
    BuildRows({"RGBYRG", ">BYRGB", "GBYRGY"});
    std::vector<std::pair<std::int64_t, int>> destroyed;  // frame, column
    std::vector<int2> cells;
    // The listener notes a piece when its destruction is being prepared, because it reads the
    // piece's slot for the column and the cell.
    Project::onSlotContentPrepareToDestroy().AddListener([&](ISlotContent* piece) {
        destroyed.emplace_back(scene.time().frameCount, piece->slot->x());
        cells.push_back(piece->slot->position);
    });
    ChipAt(0, 1)->Hit(HitContext{});
    ASSERT_TRUE(Settle());
    // The bomb itself plus five columns of three cells, 16 in all. The two cells above and below
    // the bomb are outside the widened ray.
    ASSERT_EQ(destroyed.size(), 1u + 5u * 3u);
    for (std::size_t i = 1; i < destroyed.size(); ++i) {
        EXPECT_LE(destroyed[i - 1].second, destroyed[i].second) << "rings go outwards";
        // Entry 0 is the bomb. The step from it to the first ring, at i = 1, is left out of the
        // timing check, so those two may share a frame; from the second ring on, a new column
        // needs a later frame.
        if (destroyed[i - 1].second != destroyed[i].second && i > 1) {
            EXPECT_LT(destroyed[i - 1].first, destroyed[i].first) << "the next ring comes a moment later";
        }
    }
    // adjacent_find compares neighbours, so the cells are first sorted by column and then by row
    // to bring equal ones together.
    std::sort(cells.begin(), cells.end(), [](int2 a, int2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end()) << "no cell is hit twice";
}

TEST(RaySettingsTest, SidesListTheEnabledRaysInTheirFixedOrder) {
    RaySettings all;
    all.top = all.topRight = all.right = all.bottomRight = all.bottom = all.bottomLeft = all.left = all.topLeft = true;
    EXPECT_EQ(all.Sides(), (std::vector<Side>{Side::Top, Side::TopRight, Side::Right, Side::BottomRight, Side::Bottom,
                                              Side::BottomLeft, Side::Left, Side::TopLeft}));
    RaySettings some;
    // The two rays are chosen so that the fixed order, clockwise from the top, puts the top-right
    // one before the left one.
    some.left = some.topRight = true;
    EXPECT_EQ(some.Sides(), (std::vector<Side>{Side::TopRight, Side::Left}));
    EXPECT_TRUE(RaySettings{}.Sides().empty());
}

TEST_F(BombFixture, GrayBombsBelongToTheClickRuleOnly) {
    BuildRows({"gR"});
    const auto* gray = PieceAt<GrayBomb>(0, 0);
    ASSERT_NE(gray, nullptr);
    EXPECT_FALSE(gray->IsCompatibleWith(rule)) << "the stub rule is no click rule";
    EXPECT_FALSE(gray->IsCompatibleWith(nullptr));
}

}  // namespace
}  // namespace cascade::testing

namespace cascade::testing {
namespace {

TEST_F(BombFixture, ExplodeSetsABombOffInItsSlotAndShowsItsScoreThere) {
    BuildRows({"RGB", "GSY", "BYR"});
    std::vector<std::pair<std::string, ItemColor>> shown;
    // Chips in the blast can show scores as well, so the position picks out those shown at the
    // bomb's slot.
    Slot::showScore() = [&](Vector3 position, const std::string& text, ItemColor color, float) {
        if (position == At(1, 1)->node()->position()) shown.emplace_back(text, color);
    };
    auto* bomb = PieceAt<SimpleBomb>(1, 1);
    ASSERT_NE(bomb, nullptr);
    bomb->Explode();
    ASSERT_TRUE(Settle());
    // The 3x3 blast from the middle covers this whole field.
    EXPECT_EQ(Cleared(), (std::vector<std::string>{"xxx", "xxx", "xxx"}));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), (std::pair<std::string, ItemColor>{"30", ItemColor::Red})) << "10 x the bomb's reward";
    // The callback holds references to this test's locals and is reached through Slot, so it is
    // taken out before they go.
    Slot::showScore() = nullptr;
}

}  // namespace
}  // namespace cascade::testing
