// A saved session with every blocker and modifier resumes with the same pieces, layers, colours,
// directions, targets and big objects.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "blockers/big_objects.h"
#include "blockers/blocker_fixture.h"
#include "blockers/lock_block.h"
#include "blockers/river.h"
#include "blockers/sandwich.h"
#include "blockers/teleport.h"

namespace cascade::testing {
namespace {

// Every slot's pieces with what they keep, and the big objects with their cells.
std::string FieldText() {
    std::string out;
    for (Slot* slot : Slot::all()) {
        out += slot->position.ToString();
        for (ISlotContent* piece : slot->Content()) {
            out += " " + piece->name();
            if (const ILayered* l = piece->layered()) out += fmt::format(" layer {}", l->layer());
            if (const IColored* c = piece->colored()) out += fmt::format(" colour {}", static_cast<int>(c->color()));
            if (const auto* r = dynamic_cast<const River*>(piece)) out += fmt::format(" to {}", static_cast<int>(r->moveDirection));
            if (const auto* t = dynamic_cast<const Teleport*>(piece)) out += " to " + t->target_postion.ToString();
            if (const auto* s = dynamic_cast<const Sandwich*>(piece)) out += fmt::format(" objects {}", s->StandingObjects());
        }
        out += "; ";
    }
    return out;
}

TEST_F(BlockerFixture, ASavedSessionWithEveryPieceResumesTheSame) {
    const std::string teleport = R"x(<c name="Teleport" type="2"><p name="target" value="0" coord="(0, 3)"/></c>)x";
    BuildRows({"_RGBY", "sliIK", "WUdDq", "Qwh>^", "tHG<v"}, {{{0, 0}, teleport}},
              R"x(<bigObject position="(1, 2)"><c name="GummyBear" type="2"/></bigObject>)x");
    // State that differs from the design: worn layers and a repainted lock.
    Piece<LockBlock>(4, 3)->SetLayer(2);
    ISlotContent::Repaint(Piece<LockBlock>(4, 3), ItemColor::Yellow);
    Piece<River>(3, 1)->moveDirection = Side::Top;
    Frames(1);
    const std::string saved = FieldText();
    ASSERT_NE(saved.find("LockBlock layer 2 colour 3"), std::string::npos) << saved;
    ASSERT_NE(saved.find("Sandwich layer 2 objects 2"), std::string::npos) << saved;
    ASSERT_NE(saved.find("Teleport to (0, 3)"), std::string::npos) << saved;
    ASSERT_NE(saved.find("GummyBear"), std::string::npos) << saved;

    SaveAndResume();
    Frames(1);
    EXPECT_EQ(FieldText(), saved);
    auto* bear = At(1, 2)->GetModifier<GummyBear>();
    ASSERT_NE(bear, nullptr);
    EXPECT_EQ(bear->GetSlots().size(), 6u);
    EXPECT_FALSE(At(4, 3)->gravity) << "the resumed lock holds its chip again";
}

}  // namespace
}  // namespace cascade::testing
