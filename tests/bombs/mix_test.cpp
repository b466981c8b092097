// Mixes: the table lookup, each kind's effect when two listed chips are swapped together, the chip
// whose logic drives a mixable mix, and the field held still while a mix runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "bombs/bomb_fixture.h"
#include "bombs/bomb_mixes.h"
#include "bombs/node_bomb.h"
#include "bombs/particle_effect.h"
#include "bombs/rocket_chip.h"
#include "bombs/strike_effect.h"
#include "content/content_presentation.h"
#include "platform/render/sprite.h"
#include "rules/match_three_swap_rule.h"

namespace cascade::testing {
namespace {

// The bomb fixture under "MixRule", with the session playing and the rule waiting for a move. Nothing
// falls unless the rule's Gravity phase runs, which these tests never start.
class MixFixture : public BombFixture {
protected:
    // The rule comes from the level text, so the cast checks that "MixRule" really produced a swap
    // rule. Mode and session state are set by hand in place of a normal start of the level.
    void BuildMixRows(const std::vector<std::string>& rows) {
        BuildRows(rows, "", "MixRule");
        swap = dynamic_cast<MatchThreeSwapRule*>(rule);
        ASSERT_NE(swap, nullptr);
        session->isPlaying = true;
        swap->mode = PlayingMode::Wait;
    }
    // The chip in the first cell is the one moved, and the mix takes place at the second cell, so
    // the order of the arguments changes the result. False means that the swap did not finish in
    // time.
    bool Swap(int2 from, int2 to) {
        return RunToEnd(*swap, swap->SwapByPlayerRoutine(At(from.x, from.y), At(to.x, to.y)));
    }
    // Counts the bombs that went through their own destruction from now on.
    int& CountBombsDestroyed() {
        Project::onSlotContentDestroyed().AddListener([this](ISlotContent* piece) {
            if (dynamic_cast<IBomb*>(piece)) ++bombsDestroyed;
        });
        // Returning a reference lets the caller keep reading the running count after later steps.
        return bombsDestroyed;
    }

    // Null until BuildMixRows has run.
    MatchThreeSwapRule* swap = nullptr;
    int bombsDestroyed = 0;
};

template <typename Case>
class MixCases : public MixFixture, public ::testing::WithParamInterface<Case> {};

// Given null, it finds an entry whose piece no longer exists, because the handle of a destroyed
// piece reads as null.
bool InGravityLockers(const ILiveContent* piece) {
    const auto& lockers = ISlotContent::gravityLockers();
    return std::any_of(lockers.begin(), lockers.end(), [piece](const auto& h) { return h.get() == piece; });
}

// The table lookup -------------------------------------------------------------------------------

struct Row {
    const char* first;
    const char* second;
    const char* mix;
};

struct LookupCase {
    const char* name;
    std::vector<Row> rows;
    const char* a;
    const char* b;
    // An empty name stands both for no row and for a row without a mix.
    const char* found;  // the mix of the row found; "" for none
};

class MixLookupTest : public BombCases<LookupCase> {};

// Rows and question use the prototypes from the content, so the lookup compares chips by which
// prototype they are.
TEST_P(MixLookupTest, TheFirstRowOfTheUnorderedPairIsFound) {
    const LookupCase& c = GetParam();
    std::vector<BombMix> rows;
    for (const Row& r : c.rows)
        rows.push_back(BombMix{Handle<IChip>(Content::GetPrefab<IChip>(r.first)),
                               Handle<IChip>(Content::GetPrefab<IChip>(r.second)), Handle<Node>(Content::GetPrefab(r.mix))});
    const BombMix* row = BombMix::Find(rows, Content::GetPrefab<IChip>(c.a), Content::GetPrefab<IChip>(c.b));
    const std::string found = row && row->mix ? row->mix->name() : "";
    EXPECT_EQ(found, c.found);
}

// The order within a pair does not matter, but the order of the rows does. A pair of one chip
// twice needs a row that lists the chip twice: asking for two simple bombs must pass over the row
// (rocket, simple bomb), although one side of it fits.
INSTANTIATE_TEST_SUITE_P(
    Rows, MixLookupTest,
    ::testing::Values(
        LookupCase{"as listed", {{"RocketChip", "SimpleBomb", "BigMix"}}, "RocketChip", "SimpleBomb", "BigMix"},
        LookupCase{"the other way round", {{"RocketChip", "SimpleBomb", "BigMix"}}, "SimpleBomb", "RocketChip", "BigMix"},
        LookupCase{"two rows of one pair: the first",
                   {{"SimpleBomb", "RocketChip", "RowsMix"}, {"RocketChip", "SimpleBomb", "BigMix"}},
                   "RocketChip", "SimpleBomb", "RowsMix"},
        LookupCase{"a pair of one chip twice", {{"RocketChip", "SimpleBomb", "BigMix"}, {"SimpleBomb", "SimpleBomb", "LogicMix"}},
                   "SimpleBomb", "SimpleBomb", "LogicMix"},
        LookupCase{"one chip of the pair differs",
                   {{"RocketChip", "SimpleBomb", "BigMix"}}, "RocketChip", "NodeBomb", ""},
        LookupCase{"a chip with itself when only paired with another",
                   {{"RocketChip", "SimpleBomb", "BigMix"}}, "RocketChip", "RocketChip", ""}),
    CaseName<LookupCase>);

TEST_F(BombFixture, TheComparerTakesRowsOfOnePairAsEqualWhicheverWayRoundTheyAreWritten) {
    auto* rocket = Content::GetPrefab<IChip>("RocketChip");
    auto* simple = Content::GetPrefab<IChip>("SimpleBomb");
    const BombMix ab{Handle<IChip>(rocket), Handle<IChip>(simple), Handle<Node>(Content::GetPrefab("BigMix"))};
    const BombMix ba{Handle<IChip>(simple), Handle<IChip>(rocket), Handle<Node>(Content::GetPrefab("RowsMix"))};
    const BombMix aa{Handle<IChip>(rocket), Handle<IChip>(rocket), Handle<Node>(Content::GetPrefab("BigMix"))};
    // One object serves as the equality test when given two rows and as the hash when given one.
    const BombMix::Comparer same;
    EXPECT_TRUE(same(ab, ba));
    // Equal rows must have equal hashes, or a hashed set could put them in different buckets and
    // keep both.
    EXPECT_EQ(same(ab), same(ba));
    EXPECT_FALSE(same(ab, aa));
    // The row ba counts as a repeat of ab and is dropped, which leaves ab and aa.
    std::unordered_set<BombMix, BombMix::Comparer, BombMix::Comparer> rows{ab, ba, aa};
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(ba.refPair().first, simple) << "the prototypes keep the row's order";
    EXPECT_EQ(ba.refPair().second, rocket);
}

// Each kind's effect, through the swap rule ------------------------------------------------------

struct EffectCase {
    const char* name;
    std::vector<std::string> rows;
    // The chip at the first cell is moved onto the second, which becomes the centre of the mix.
    int2 from, to;
    // 'x' cleared, 'o' still holding its chip, '.' no slot.
    std::vector<std::string> cleared;
};

using MixEffectTest = MixCases<EffectCase>;

TEST_P(MixEffectTest, SwappingTheTwoChipsRunsTheMixInsteadOfTheirOwnBlasts) {
    const EffectCase& c = GetParam();
    BuildMixRows(c.rows);
    // A reference, so the check at the end sees the count after the swap and not the zero it
    // starts with.
    const int& destroyed = CountBombsDestroyed();
    const int moves = session->GetMovesCount();
    ASSERT_TRUE(Swap(c.from, c.to));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cleared(), c.cleared);
    EXPECT_EQ(ChipAt(c.from.x, c.from.y), nullptr);
    EXPECT_EQ(ChipAt(c.to.x, c.to.y), nullptr);
    EXPECT_EQ(destroyed, 0) << "the two chips are hidden, not destroyed, so neither goes off itself";
    EXPECT_EQ(ILiveContent::Count<IChipMix>(), 0);
    // A mix costs one move, like a swap that makes a match.
    EXPECT_EQ(session->GetMovesCount(), moves - 1);
}

// The blast reaches two cells from its centre in both directions: around (3, 3) that is columns 1
// to 5 and rows 1 to 5, and in the corner what is left of it is a 3x3 square. The wide rays also
// clear the cells above and below their centre, unlike the right-ray bomb alone. When the centre
// is on the left edge, the left ray has nowhere to go and the right one covers the rest of the
// three rows.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MixEffectTest,
    ::testing::Values(
        EffectCase{"two simple bombs: a 5x5 blast around the cell swapped onto",
                   {"RGBYRGB", "GBYRGBY", "BYRGBYR", "YRSSYRG", "RGBYRGB", "GBYRGBY", "BYRGBYR"}, {2, 3}, {3, 3},
                   {"ooooooo", "oxxxxxo", "oxxxxxo", "oxxxxxo", "oxxxxxo", "oxxxxxo", "ooooooo"}},
        EffectCase{"5x5 blast in a corner: only the slots within two cells",
                   {"RGBY", "GBYR", "BYRG", "SSGB"}, {1, 0}, {0, 0}, {"oooo", "xxxo", "xxxo", "xxxo"}},
        EffectCase{"5x5 blast over holes", {"RG.YRG", "GBYRGB", "BYSGBY", "YRSBYR", ".GBYRG"}, {2, 1}, {2, 2},
                   {"xx.xxo", "xxxxxo", "xxxxxo", "xxxxxo", ".xxxxo"}},
        EffectCase{"wide rays: three rows to both edges, across a hole",
                   {"RGBYRGB", "GBYRG.Y", "BY>SBYR", "YRGBYRG", "RGBYRGB"}, {2, 2}, {3, 2},
                   {"ooooooo", "xxxxx.x", "xxxxxxx", "xxxxxxx", "ooooooo"}},
        EffectCase{"wide rays with the pair swapped the other way",
                   {"RGBYRGB", "GBYRGBY", "BY>SBYR", "YRGBYRG", "RGBYRGB"}, {3, 2}, {2, 2},
                   {"ooooooo", "xxxxxxx", "xxxxxxx", "xxxxxxx", "ooooooo"}},
        EffectCase{"wide rays from the field's edge", {"RGBY", "GBYR", ">SRG", "YRGB"}, {1, 1}, {0, 1},
                   {"oooo", "xxxx", "xxxx", "xxxx"}}),
    CaseName<EffectCase>);

TEST_F(MixFixture, TheBigBlastShowsTheTwoRewardsTimesTenAtTheCentreAfterItsSecondRing) {
    BuildMixRows({"RGBYRGB", "GBYRGBY", "BYRGBYR", "YRSSYRG", "RGBYRGB", "GBYRGBY", "BYRGBYR"});
    struct Shown {
        std::string text;
        ItemColor color;
        bool secondRingHit;
    };
    std::vector<Shown> atCentre;
    const Vector3 centre = At(3, 3)->node()->position();
    // Other scores can appear during the blast, so both the place and the double size are needed
    // to pick out the one for the mix.
    Slot::showScore() = [&](Vector3 position, const std::string& text, ItemColor color, float scale) {
        // The cell (5, 5) is two steps from the centre (3, 3) along both axes, so it belongs to
        // the second ring.
        const IChip* outer = ChipAt(5, 5);
        // A chip that is already being destroyed counts as hit, because it may stay in its slot
        // for some frames.
        if (position == centre && scale == 2.0f) atCentre.push_back({text, color, !outer || outer->destroying()});
    };
    ASSERT_TRUE(Swap({2, 3}, {3, 3}));
    Slot::showScore() = nullptr;
    ASSERT_EQ(atCentre.size(), 1u);
    EXPECT_EQ(atCentre[0].text, "60") << "10 x (3 + 3)";
    EXPECT_EQ(atCentre[0].color, ItemColor::Red);
    EXPECT_TRUE(atCentre[0].secondRingHit);
}

TEST_F(MixFixture, WideRaysGoOneColumnFurtherOutEvery60Milliseconds) {
    BuildMixRows({"RGBYRGB", "GBYRGBY", "BYR>SYR", "YRGBYRG", "RGBYRGB"});
    // The swap is started without running it to its end, so the test can step through the frames
    // of the mix.
    swap->StartRoutine(swap->SwapByPlayerRoutine(At(3, 2), At(4, 2)));
    // A column counts as hit when its cells in rows 1 to 3 are all gone or on their way out. One
    // untouched chip is enough to leave it out.
    const auto hitColumns = [&] {
        std::vector<int> columns;
        for (int x = 0; x < width; ++x) {
            bool all = true;
            for (int y = 1; y <= 3; ++y) {
                const IChip* chip = ChipAt(x, y);
                all = all && (!chip || chip->destroying());
            }
            if (all) columns.push_back(x);
        }
        return columns;
    };
    // Stepping starts in the first frame in which the mix exists, so the frame counts below do not
    // include the swap's own movement.
    ASSERT_TRUE(scene.RunUntil([] { return ILiveContent::Count<IChipMix>() > 0; }, 60, clock));
    EXPECT_EQ(hitColumns(), (std::vector<int>{4})) << "the centre column and the cells beside it first";
    // 0.06 s is four frames at 60 frames a second.
    Frames(2);
    EXPECT_EQ(hitColumns(), (std::vector<int>{4}));
    // Two more frames make four since the mix appeared, the first full 60 milliseconds, and the
    // ring spreads one column to both sides of column 4.
    Frames(2);
    EXPECT_EQ(hitColumns(), (std::vector<int>{3, 4, 5}));
    // After the next four frames the right ray has reached the edge at column 6. The left one
    // still has columns 1 and 0 to go, which the final rows show as cleared.
    Frames(4);
    EXPECT_EQ(hitColumns(), (std::vector<int>{2, 3, 4, 5, 6}));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cleared(), (std::vector<std::string>{"ooooooo", "xxxxxxx", "xxxxxxx", "xxxxxxx", "ooooooo"}));
}

TEST_F(MixFixture, WideRaysShowOneLinePerRayInTheMixColour) {
    BuildMixRows({"GBYR", ">SRG", "YRGB"});
    swap->StartRoutine(swap->SwapByPlayerRoutine(At(0, 1), At(1, 1)));
    // The line effect is caught while it is showing, since it goes away by itself afterwards.
    ASSERT_TRUE(scene.RunUntil([] { return ILiveContent::Count<LineExplosionEffect>() > 0; }, 60, clock));
    const LineExplosionEffect* lines = ILiveContent::GetAll<LineExplosionEffect>().front();
    std::vector<float> angles;
    // The inactive template has the same name and is not one of the two rays.
    for (const auto& child : lines->node()->children())
        if (child->name() == "Effector" && child->activeSelf()) angles.push_back(child->localRotation());
    EXPECT_EQ(angles, (std::vector<float>{0.0f, 180.0f})) << "right, then left";
    EXPECT_EQ(lines->node()->position(), At(1, 1)->node()->position());
    // The colour is checked on all the sprites below the effect, so no line may keep its plain
    // white.
    for (const Sprite* sprite : lines->node()->GetPartsInChildren<Sprite>(true))
        EXPECT_EQ(sprite->tint(), RealColors::Get(ItemColor::Red));
    ASSERT_TRUE(Settle());
}

// The whole swap -----------------------------------------------------------------------------------

TEST_F(MixFixture, TheFieldIsHeldWhileTheMixRunsAndTheSwapEndsOnlyOnceItIsGone) {
    BuildMixRows({"RGBYR", "GBYRG", "BYSSB", "YRGBY", "RGBYR"});
    // The date before the swap is kept because a swap that mixes must move it on by exactly one.
    const int date = swap->matchDate;
    bool ended = false;
    // The wrapper tells when the inner routine has ended. It takes what it needs as parameters,
    // which a coroutine copies into its own frame; captures would stay in the lambda object and be
    // reached through it on every resume.
    const auto run = [](MatchThreeSwapRule* rule, Slot* a, Slot* b, bool* done) -> Routine {
        co_yield rule->SwapByPlayerRoutine(a, b);
        *done = true;
    };
    swap->StartRoutine(run(swap, At(2, 2), At(3, 2), &ended));
    int framesWithMix = 0;
    // The limit of 600 frames is ten seconds, so a swap that never ends fails the test and does
    // not hang it.
    for (int frame = 0; frame < 600 && !ended; ++frame) {
        // The checks repeat for as long as the mix lives, so a lock that is taken late or dropped
        // early is noticed in the frame where it is missing.
        for (IChipMix* mix : ILiveContent::GetAll<IChipMix>()) {
            ++framesWithMix;
            EXPECT_TRUE(InGravityLockers(mix)) << "frame " << frame;
            EXPECT_FALSE(ended);
            EXPECT_EQ(mix->node()->position(), At(3, 2)->node()->position()) << "the mix stands where the chip was moved onto";
        }
        Frames(1);
    }
    ASSERT_TRUE(ended);
    EXPECT_GE(framesWithMix, 12) << "two waits of 0.1 s at 60 frames a second";
    EXPECT_EQ(ILiveContent::Count<IChipMix>(), 0);
    // The mix is destroyed by now, so an entry left behind for it would read as null. Finding none
    // shows that the lock was really removed.
    EXPECT_FALSE(InGravityLockers(nullptr));
    EXPECT_EQ(swap->matchDate, date + 1);
    EXPECT_TRUE(swap->mixTrick);
    // The swap hands over to matching, which deals with the field once the mix has made its holes.
    EXPECT_EQ(swap->GetMode(), PlayingMode::Matching);
}

TEST_F(MixFixture, APairThatIsNotListedIsAnOrdinarySwap) {
    // A rocket and a right-ray bomb have no row: the swap makes no line, so it is undone.
    BuildMixRows({"RG>", "GBk"});
    const int moves = session->GetMovesCount();
    // The bomb at (2, 1) goes down to the rocket at (2, 0), and with no row and no line both
    // return to where they were.
    ASSERT_TRUE(Swap({2, 1}, {2, 0}));
    EXPECT_EQ(ILiveContent::Count<IChipMix>(), 0);
    EXPECT_NE(PieceAt<CrossBomb>(2, 1), nullptr);
    EXPECT_NE(PieceAt<RocketChip>(2, 0), nullptr);
    // An undone swap costs nothing.
    EXPECT_EQ(session->GetMovesCount(), moves);
}

TEST_F(MixFixture, ANodeBombOfHigherPriorityTurnsTheRocketsColourIntoRocketsAndSetsThemOff) {
    // The table row is (rocket, node bomb): the first row for the pair, not the big blast after it.
    BuildMixRows({"RGBYRG", "GYkRBY", "BRnGRB", "YGBYGR"});
    // Moved onto the rocket, the node bomb drives only because of its priority.
    PieceAt<NodeBomb>(2, 1)->mixingPriority = 1;
    // Only plain red chips are counted. The rocket is red as well, but it takes part in the swap
    // and is not one of the chips to be turned. The count is taken first because the mix replaces
    // these chips.
    int reds = 0;
    for (Slot* s : Slot::all())
        if (dynamic_cast<SimpleChip*>(s->chip()) && s->color() == ItemColor::Red) ++reds;
    ASSERT_EQ(reds, 6);
    int rocketsGone = 0;
    // Counts rockets that go through their own destruction. The swapped one is taken off without
    // it, so it adds nothing here.
    Project::onSlotContentDestroyed().AddListener([&](ISlotContent* piece) {
        if (dynamic_cast<RocketChip*>(piece)) ++rocketsGone;
    });
    ASSERT_TRUE(Swap({2, 1}, {2, 2}));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(rocketsGone, reds) << "one new rocket per red chip; the swapped rocket only vanished";
}

// The mix cannot be prepared without a mixable chip, yet the swap still finishes: both chips
// disappear, and neither a mix nor a gravity lock stays behind to block the field.
TEST_F(MixFixture, ARowPairingTwoChipsThatCannotMixWithAChipsLogicOnlyTakesThemAway) {
    BuildMixRows({"RGB", "PSY", "GYR"});
    ASSERT_TRUE(Swap({0, 1}, {1, 1}));
    EXPECT_EQ(ILiveContent::Count<IChipMix>(), 0);
    EXPECT_FALSE(ISlotContent::AnyGravityLocker());
    EXPECT_EQ(Cleared(), (std::vector<std::string>{"ooo", "xxo", "ooo"}));
}

// The chip that drives a mixable mix ---------------------------------------------------------------

struct DriverCase {
    const char* name;
    std::vector<std::string> rows;
    // The first chip is the one moved, the second the one it is moved onto.
    int2 first, second;
    int firstPriority, secondPriority;
    // Which of the two chips must send the strikes.
    bool firstDrives;
    // Strikes in flight right after Activate: one for a rocket that drives, and one per other red
    // chip, here three, for a node bomb that drives.
    int strikes;
};

using MixDriverTest = MixCases<DriverCase>;

// Chips that are neither rocket nor node bomb are left as they are. That is why the 5 given to the
// simple bomb in the last case has no effect.
void SetPriority(IChip* chip, int priority) {
    if (auto* rocket = dynamic_cast<RocketChip*>(chip)) rocket->mixingPriority = priority;
    if (auto* node = dynamic_cast<NodeBomb*>(chip)) node->mixingPriority = priority;
}

// The mix is made by hand, without a swap rule, so the test can look at it between its steps. The
// chip that is mixable drives if there is just one; of two, the higher priority wins, and on a tie
// the chip swapped onto drives. With priorities 2 and 1 the moved rocket drives and sends one
// strike; at 0 and 0 the node bomb under it does and sends three.
TEST_P(MixDriverTest, TheDriverMakesItsChoicesAsSoonAsTheMixIsActivated) {
    const DriverCase& c = GetParam();
    BuildRows(c.rows);
    IChip* first = ChipAt(c.first.x, c.first.y);
    IChip* second = ChipAt(c.second.x, c.second.y);
    ASSERT_TRUE(first && second);
    SetPriority(first, c.firstPriority);
    SetPriority(second, c.secondPriority);
    // The driver's place is noted before Prepare gets hold of the chips.
    const Vector3 driverAt = (c.firstDrives ? first : second)->node()->position();
    auto* mix = Content::Emit<IChipMix>("LogicMix");
    ASSERT_NE(mix, nullptr);
    // The mix is put on the second chip, as in a real swap. The strikes must still start from the
    // driver, which can be the other chip.
    mix->node()->SetPosition(second->node()->position());
    mix->Prepare(first, second);
    EXPECT_EQ(ILiveContent::Count<StrikeEffect>(), 0) << "nothing runs before Activate";
    mix->Activate();
    const std::vector<StrikeEffect*> strikes = ILiveContent::GetAll<StrikeEffect>();
    EXPECT_EQ(static_cast<int>(strikes.size()), c.strikes);
    for (const StrikeEffect* strike : strikes) EXPECT_EQ(strike->startPosition, driverAt) << "sent by the driver";
    // The strikes are followed to their end, to show that the mix also removes itself when no swap
    // is waiting for it.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ILiveContent::Count<IChipMix>(), 0);
}

// Rows: the rocket k and node bomb n, three other red chips, the rest other colours.
INSTANTIATE_TEST_SUITE_P(
    Priorities, MixDriverTest,
    ::testing::Values(
        DriverCase{"equal priorities: the chip swapped onto drives", {"knRRG", "GBRYB"}, {0, 1}, {1, 1}, 0, 0, false, 3},
        DriverCase{"equal priorities the other way round", {"knRRG", "GBRYB"}, {1, 1}, {0, 1}, 0, 0, false, 1},
        DriverCase{"the first chip's higher priority", {"knRRG", "GBRYB"}, {0, 1}, {1, 1}, 2, 1, true, 1},
        DriverCase{"a node bomb moved onto a rocket with a higher priority", {"knRRG", "GBRYB"}, {1, 1}, {0, 1}, 3, 0,
                   true, 3},
        DriverCase{"only the first chip is mixable", {"kSRRG", "GBRYB"}, {0, 1}, {1, 1}, 0, 0, true, 1},
        DriverCase{"only the second chip is mixable", {"SkRRG", "GBRYB"}, {0, 1}, {1, 1}, 5, 0, false, 1}),
    CaseName<DriverCase>);

TEST_F(BombFixture, AMixableMixOfTwoChipsWithoutMixingLogicIsAContentError) {
    BuildRows({"PSR"});
    auto* mix = Content::Emit<IChipMix>("LogicMix");
    ASSERT_NE(mix, nullptr);
    // The exception is caught by hand so that its message can be compared as well as its type. If
    // Prepare returns normally, the line after it records the failure.
    try {
        mix->Prepare(ChipAt(0, 0), ChipAt(1, 0));
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "IMixableChipMix: one of mixed chips must implement IMixable interface");
    }
    // The mix was emitted but never activated, so it does not reach its own end and the test has
    // to remove it.
    mix->Kill();
}

}  // namespace
}  // namespace cascade::testing
