/*
 * Builds small fields from level texts and checks how slots are linked, how chips would fall, how
 * hits are shared out among the pieces of a slot and how pieces are replaced or removed. Each test
 * describes its level with the text helpers, lets the fixture's Build run the construction and
 * then reads the slots by coordinate. Effects that need time, such as destruction, are seen only
 * after further frames. Handles are used where a piece may vanish during those frames.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "core/device_clock.h"
#include "field/wall.h"
#include "support/field_fixture.h"

namespace cascade::testing {
namespace {

// Rows left out of the list become holes in the column. The chips have no fixed colour.
std::string Column(int x, std::initializer_list<int> rows) {
    std::string out;
    for (int y : rows) out += ChipSlot(x, y);
    return out;
}

// Gives null both when the slot has no entry for the side and when the entry has no target, so a
// null result does not tell the two apart.
Slot* FallTarget(const Slot* slot, Side side = Side::Bottom) {
    for (const auto& [s, target] : slot->falling)
        if (s == side) return target.get();
    return nullptr;
}

using FieldTest = FieldFixture;

TEST_F(FieldTest, BuildsNamedPlacedSlotsWithTheirPieces) {
    Build(LevelText(
        LevelSpec().WithSize("(2, 2)x").WithSlots(ChipSlot(0, 0, 2) + ChipSlot(1, 0, 1) + ChipSlot(0, 1) + ChipSlot(1, 1))));
    // Checked first with ASSERT, as the rest of the test relies on the slots being there.
    ASSERT_EQ(Slot::all().size(), 4u);
    Slot* s = At(1, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->node()->name(), "Slot_1x0");
    EXPECT_EQ(s->node()->parent(), field->sceneFolder.get());
    // A slot's position is its centre: column 1 lies at (1 + 0.5) · 0.7 = 1.05.
    EXPECT_NEAR(s->node()->position().x, 1.5f * 0.7f, 1e-5f);
    EXPECT_NEAR(s->node()->position().y, 0.5f * 0.7f, 1e-5f);
    ASSERT_NE(s->chip(), nullptr);
    EXPECT_EQ(s->chip()->node()->parent(), s->node());
    // The design's colours are mapped through the session's mask (Red, Green, Blue, Yellow in order).
    EXPECT_EQ(s->color(), ItemColor::Green);
    EXPECT_EQ(At(0, 0)->color(), ItemColor::Blue);
    EXPECT_TRUE(ItemColorUtils::IsPhysicalColor(At(1, 1)->color())) << "an unknown colour gets a session colour";
    EXPECT_EQ(s->nearSlot(Side::Top), At(1, 1));
    // Neighbours include the diagonals. Sides beyond the field, and Side::Null, give null.
    EXPECT_EQ(s->nearSlot(Side::TopLeft), At(0, 1));
    EXPECT_EQ(s->nearSlot(Side::Right), nullptr);
    EXPECT_EQ(s->nearSlot(Side::Null), nullptr);
    EXPECT_TRUE(s->isActiveSlot);
}

TEST_F(FieldTest, ColumnWithAHoleFallsAcrossIt) {
    // Row 1 is missing, so the slot in row 2 has no direct neighbour below.
    Build(LevelText(LevelSpec().WithSize("(1, 4)x").WithSlots(Column(0, {0, 2, 3}))));
    EXPECT_EQ(FallTarget(At(0, 3)), At(0, 2));
    EXPECT_EQ(FallTarget(At(0, 2)), At(0, 0)) << "the chip falls across the hole";
    EXPECT_EQ(FallTarget(At(0, 0)), nullptr) << "nothing below within the field";
}

TEST_F(FieldTest, WallCutsBothLinksAndIsRecordedOnce) {
    // "h" at (0, 2): a wall between (0, 2) and (0, 1).
    const std::string wall =
        R"x(<exten type="Wall"><slot coord="(0, 2)"><param name="h" value="1"/></slot>)x"
        R"x(<slot coord="(1, 1)"><param name="v" value="1"/></slot></exten>)x";
    Build(LevelText(
        LevelSpec().WithSize("(2, 3)x").WithSlots(Column(0, {0, 1, 2}) + Column(1, {0, 1, 2})).WithExtensions(wall)));
    // The link is cut from both sides: the lower slot loses its top neighbour and the upper slot
    // its bottom one.
    EXPECT_EQ(At(0, 1)->nearSlot(Side::Top), nullptr);
    EXPECT_EQ(At(0, 2)->nearSlot(Side::Bottom), nullptr);
    EXPECT_EQ(FallTarget(At(0, 2)), nullptr) << "the chip above no longer falls through";
    // The slot under the wall still passes its chip down, since the wall touches only its upper
    // edge.
    EXPECT_EQ(FallTarget(At(0, 1)), At(0, 0));
    // The "v" entry at (1, 1) stands on that slot's left edge and so parts it from (0, 1).
    EXPECT_EQ(At(1, 1)->nearSlot(Side::Left), nullptr);
    EXPECT_EQ(At(0, 1)->nearSlot(Side::Right), nullptr);
    EXPECT_EQ(At(1, 2)->nearSlot(Side::Left), At(0, 2)) << "diagonal and other links stay";

    auto walls = ILiveContent::GetAll<Wall>();
    ASSERT_EQ(walls.size(), 1u);
    // A wall is listed once, under the slot whose entry names it, although it changes the links of
    // two slots.
    EXPECT_EQ(walls[0]->horizontalWalls, (std::vector<int2>{{0, 2}}));
    EXPECT_EQ(walls[0]->verticalWalls, (std::vector<int2>{{1, 1}}));
}

TEST_F(FieldTest, AntiGravityRisesOrHolds) {
    const std::string anti = R"x(<exten type="AntiGravitation">)x"
                             R"x(<slot coord="(0, 0)"><param name="Top" value="1"/></slot>)x"
                             R"x(<slot coord="(0, 1)"><param name="Top" value="1"/><param name="Right" value="1"/></slot>)x"
                             R"x(</exten>)x";
    Build(LevelText(
        LevelSpec().WithSize("(2, 3)x").WithSlots(Column(0, {0, 1, 2}) + Column(1, {1})).WithExtensions(anti)));
    EXPECT_EQ(FallTarget(At(0, 0), Side::Top), At(0, 1)) << "chips rise";
    // The next line reads the first element, so a wrong size must end the test here.
    ASSERT_EQ(At(0, 1)->falling.size(), 2u);
    // The level text names Top before Right for this slot, so the order does not come from the
    // text.
    EXPECT_EQ(At(0, 1)->falling[0].first, Side::Right) << "directions in the order Right, Top, Left, Bottom";
    EXPECT_EQ(FallTarget(At(0, 1), Side::Right), At(1, 1));
    // With this extension present, a slot not named in it does not fall back to falling down.
    EXPECT_TRUE(At(0, 2)->falling.empty()) << "a slot without an entry never passes its chip on";
}

TEST_F(FieldTest, HitReachesOnlyTheBlockOrElseModifiersAndChip) {
    const std::string blocked = fmt::format(
        R"x(<slot position="(0, 0)"><c name="SimpleChip" type="0"><p name="color" color="0"/></c><c name="Ice" type="1"/></slot>)x");
    // The number given with a piece sets its role in the slot: the chip has 0, the ice with 1
    // becomes the block, and the dirt with 2 ends up among the modifiers.
    const std::string modified = ChipSlot(1, 0, 0, PieceText("Dirt", 2));
    Build(LevelText(LevelSpec().WithSize("(2, 1)x").WithSlots(blocked + modified)));
    Slot* withIce = At(0, 0);
    Slot* withDirt = At(1, 0);
    ASSERT_NE(withIce->block.get(), nullptr);
    // The result is the ice's own reward of 1. The chip's reward is not added, as the block takes
    // the whole hit.
    EXPECT_EQ(withIce->Hit(HitContext()), 1);
    EXPECT_TRUE(withIce->block->destroying());
    EXPECT_FALSE(withIce->chip()->destroying()) << "the chip under a block is untouched";

    auto* dirt = withDirt->GetModifier<TestDirt>();
    ASSERT_NE(dirt, nullptr);
    EXPECT_EQ(withDirt->Hit(HitContext()), 0 + 1) << "the dirt's layer reward plus the chip's reward";
    // The dirt starts with three layers, and the callback receives the number left after the hit.
    EXPECT_EQ(dirt->changes, (std::vector<int>{2}));
}

TEST_F(FieldTest, LayeredPieceNeedsOneHitPerLayerAndHoldsGravityWhileDestroyed) {
    Build(LevelText(LevelSpec().WithSize("(1, 1)x").WithSlots(SlotText(0, 0, PieceText("Dirt", 2)))));
    auto* dirt = At(0, 0)->GetModifier<TestDirt>();
    ASSERT_NE(dirt, nullptr);
    int destroyed = 0;
    // Counts only the events for this piece: the comparison adds 1 for the dirt and 0 for others.
    Project::onSlotContentDestroyed().AddListener([&](ISlotContent* p) { destroyed += p == dirt; });
    // Three layers take three hits. The first two lower the count to 2 and 1 and earn the layer
    // reward of 0; the third starts the destruction and earns 3.
    EXPECT_EQ(dirt->Hit(HitContext()), 0);
    EXPECT_EQ(dirt->Hit(HitContext()), 0);
    EXPECT_EQ(dirt->changes, (std::vector<int>{2, 1}));
    EXPECT_EQ(dirt->Hit(HitContext()), 3) << "the last layer destroys it";
    EXPECT_EQ(dirt->Hit(HitContext()), 0) << "a hit during destruction does nothing";
    // Destroying waits 0.1 s, which is six frames at 60 a second. Two frames fall inside that
    // wait, and twelve more lead past its end.
    Frames(2);
    EXPECT_TRUE(ISlotContent::AnyGravityLocker());
    Frames(12);
    EXPECT_FALSE(ISlotContent::AnyGravityLocker());
    // One event in total, so the extra hit during destruction did not start a second one.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(At(0, 0)->modifiers.size(), 0u);
}

TEST_F(FieldTest, PiecesOutsideTheActiveAreaCannotBeHit) {
    Build(LevelText(LevelSpec().WithSize("(1, 2)x").WithSlots(Column(0, {0, 1}))));
    // The area starts at (0, 0) and is one slot in size, which leaves (0, 1) outside.
    session->SetActiveArea(area({0, 0}, {1, 1}));
    // Brings the slots' active state in line with the new area before the hits.
    Slot::CalculateActiveSlots();
    EXPECT_EQ(At(0, 1)->Hit(HitContext()), 0);
    // The chip is hit directly as well, since it has to refuse by itself and not just through its
    // slot.
    EXPECT_EQ(At(0, 1)->chip()->Hit(HitContext()), 0);
    EXPECT_EQ(At(0, 0)->Hit(HitContext()), 1);
}

TEST_F(FieldTest, AddReplacesADefaultChipKeepingItsColour) {
    Build(LevelText(LevelSpec().WithSize("(1, 1)x").WithSlots(ChipSlot(0, 0, 0))));
    Slot* slot = At(0, 0);
    // A handle turns empty once the chip is gone, which is checked below; a plain pointer could
    // not show that.
    Handle<IChip> old(slot->chip());
    ASSERT_EQ(slot->color(), ItemColor::Red);
    std::vector<std::string> events;
    Project::onSlotContentPrepareToDestroy().AddListener([&](ISlotContent* p) {
        // Notes "prepare" only for the old chip and only before its destruction has begun, so both
        // the piece and the moment of the event are checked.
        events.push_back(p == old.get() && !p->destroying() ? "prepare" : "other");
    });
    auto* prototype = Content::GetPrefab<ISlotContent>("SimpleChip");
    // With no slot given, Add looks for a default chip to replace. The field has just one, so the
    // result is certain.
    ISlotContent* added = field->Add(prototype, nullptr, ItemColor::Unknown);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(slot->chip(), added);
    EXPECT_EQ(slot->color(), ItemColor::Red) << "Unknown takes the old chip's colour";
    // Exactly one entry means that the new chip raised no such event.
    EXPECT_EQ(events, (std::vector<std::string>{"prepare"}));
    Frames(1);
    EXPECT_FALSE(old) << "the old chip is hidden";

    // With no default chip anywhere, nothing is added.
    field->Add(Content::GetPrefab<ISlotContent>("Ice"), slot, ItemColor::Unknown);
    EXPECT_EQ(field->Add(prototype, nullptr, ItemColor::Unknown), nullptr);
}

TEST_F(FieldTest, InteractiveCells) {
    Build(LevelText(LevelSpec().WithSize("(2, 1)x").WithSlots(ChipSlot(0, 0) + ChipSlot(1, 0))));
    EXPECT_TRUE(Slot::IsInteractive(At(0, 0))) << "absent: every slot";
    // An empty list is not the same as an absent one: it allows no slot at all.
    Slot::interactive() = std::vector<int2>{};
    EXPECT_FALSE(Slot::IsInteractive(At(0, 0)));
    EXPECT_FALSE(Slot::IsInteractive(At(1, 0)));
    Slot::interactive() = std::vector<int2>{{1, 0}};
    EXPECT_FALSE(Slot::IsInteractive(At(0, 0)));
    EXPECT_TRUE(Slot::IsInteractive(At(1, 0)));
}

TEST_F(FieldTest, MissingSlotPrototypeFailsTheBuild) {
    Scene local;
    // This content has a chip prototype but none named Slot, which is the one thing the build
    // lacks.
    Content* bare = local.CreateNode("Content")->AddPart<Content>();
    bare->LoadFile(R"x(<content><prototype name="SimpleChip"><part class="SimpleChip"/></prototype></content>)x", "x.xml");
    bare->Initialize();
    auto* builder = local.CreateNode("FieldAssistant")->AddPart<FieldAssistant>();
    const std::string level = LevelText(LevelSpec().WithSize("(1, 1)x").WithSlots(ChipSlot(0, 0)));
    SessionInfo::SetCurrent(std::make_shared<SessionInfo>(LevelDesign::LoadFromText(level)));
    // The routine is stepped by hand and not through Build, so that its exception comes out of
    // Step and into the catch below.
    Routine build = builder->CreateField();
    try {
        while (build.Step(local.time())) local.Frame(1.0f / 60);
        FAIL() << "built without a slot prototype";
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "Slot prefab is missing");
    }
}

TEST_F(FieldTest, RemoveFieldKillsEverything) {
    Build(LevelText(
        LevelSpec().WithSize("(2, 2)x").WithSlots(ChipSlot(0, 0) + ChipSlot(1, 0) + ChipSlot(0, 1) + ChipSlot(1, 1))));
    // Taken before the removal, so that the folder's end can be seen afterwards.
    Handle<Node> folder = field->sceneFolder;
    field->RemoveField();
    // The removed nodes are gone only once a frame has run.
    Frames(1);
    EXPECT_FALSE(folder);
    EXPECT_TRUE(Slot::all().empty());
    EXPECT_TRUE(ILiveContent::all().empty());
}

}  // namespace
}  // namespace cascade::testing

namespace cascade::testing {
namespace {

TEST_F(FieldFixture, ASlotHoldingTwoChipsDestroysBoth) {
    Build(LevelText(LevelSpec().WithSize("(1, 1)").WithSlots(ChipSlot(0, 0, 0))));
    Slot* slot = At(0, 0);
    slot->node()->AddChild("Highlight");  // shipped slots carry their highlight as a child
    Handle<IChip> first(slot->chip());
    // Made and attached by hand, so the slot is never told of it through Add and has to find it
    // among its node's children.
    auto* second = Content::Emit<SimpleChip>("SimpleChip");
    second->node()->SetParent(slot->node(), false);  // a stray second chip, as a broken hand-off would leave
    Handle<IChip> other(second);
    // One frame is enough for the slot to notice the second chip.
    Frames(1);
    // Both chips must still exist here, since their destruction has begun but not ended. ASSERT
    // guards the accesses that follow.
    ASSERT_TRUE(first && other);
    EXPECT_TRUE(first->destroying());
    EXPECT_TRUE(other->destroying());
}

// A match leaves its bomb in the slot of a chip that is still being destroyed: the new chip stays.
TEST_F(FieldFixture, AChipBeingDestroyedIsNoSecondChip) {
    Build(LevelText(LevelSpec().WithSize("(1, 1)").WithSlots(ChipSlot(0, 0, 0))));
    Slot* slot = At(0, 0);
    slot->node()->AddChild("Highlight");
    Handle<IChip> dying(slot->chip());
    // The destruction starts before the second chip arrives, which is the difference from the test
    // above.
    dying->StartDestroying();
    Frames(1);
    // Makes sure that the case is real: the old chip is still in the slot and still on its way
    // out.
    ASSERT_TRUE(dying && dying->destroying());
    auto* arriving = Content::Emit<SimpleChip>("SimpleChip");
    arriving->node()->SetParent(slot->node(), false);
    Handle<IChip> stays(arriving);
    // The same single frame that condemns two healthy chips above must leave this one alone.
    Frames(1);
    ASSERT_TRUE(stays);
    EXPECT_FALSE(stays->destroying());
}

}  // namespace
}  // namespace cascade::testing


namespace cascade::testing {
namespace {

TEST_F(FieldFixture, BuildingSpreadsOverFramesByItsTimeBudget) {
    // A slow device: every look at the clock finds 20 ms more gone, so the builder yields to the frame
    // loop every few slots instead of building everything in one frame.
    auto now = std::make_shared<DeviceClock::TimePoint>(DeviceClock::TimePoint() + std::chrono::hours(1));
    // The hook holds a shared pointer by value, so the fake time lives as long as the hook does.
    // Each reading moves it on by 20 ms, whoever asks.
    DeviceClock::now() = [now] {
        *now += std::chrono::milliseconds(20);
        return *now;
    };
    std::string slots;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) slots += ChipSlot(x, y);
    // Frames are counted as a difference, so any that ran before the build do not matter.
    const std::int64_t before = scene.time().frameCount;
    Build(LevelText(LevelSpec().WithSize("(6, 6)").WithSlots(slots)));
    const std::int64_t frames = scene.time().frameCount - before;
    // The hook is global, so it is taken out before the checks and later tests read the real clock
    // again.
    DeviceClock::now() = nullptr;
    // At one reading for each slot, 36 · 20 ms = 720 ms, or about fourteen spans of 50 ms. The
    // limit of ten leaves some room.
    EXPECT_GE(frames, 10) << "36 slots at 20 ms each take at least ten 50 ms frames";
    // Spreading the work over frames must not lose any slot.
    EXPECT_EQ(Slot::all().size(), 36u);
}

}  // namespace
}  // namespace cascade::testing
