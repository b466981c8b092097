/*
 * Turns rows of letters into a level, builds that level under the swap rule and reads back what
 * the field holds after a routine has run. RowsLevelText writes the level text, BuildRows passes
 * it to Build and keeps the resulting rule in swap, and the helpers below then work through that
 * pointer or through ChipAt. BuildRows has to come before RunToEnd and BornThisStep, since both
 * dereference swap. The piece names used for the letters must match prototype names in the content
 * text given to the base fixture.
 */
#include "rule_fixture.h"

#include <fmt/format.h>

#include "platform/scene/world_state.h"

namespace cascade::testing {

CASCADE_REGISTER_PART(TestBomb, SimpleChip, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(TestMix, ILiveContent, CASCADE_NO_FIELDS)

namespace {
// Held through WorldState, so the count belongs to a world and not to the whole test process.
struct MixCount {
    int made = 0;
};
}  // namespace

// Gives a reference, which lets TestMix::Initialize count itself with a plain increment.
int& TestMix::made() { return WorldState::Of<MixCount>().made; }

namespace {

// The five bomb prototypes share the class TestBomb and differ only by name, so a test tells them
// apart with NameAt. Only the RowBomb and ColumnBomb pair names a mix object.
constexpr const char* kRuleContent = R"x(<content>
  <prototype name="Slot"><part class="Slot"/></prototype>
  <prototype name="SimpleChip"><part class="SimpleChip"/></prototype>
  <prototype name="Ice"><part class="TestIce"/></prototype>
  <prototype name="RowBomb"><part class="TestBomb"/></prototype>
  <prototype name="ColumnBomb"><part class="TestBomb"/></prototype>
  <prototype name="ColorBomb"><part class="TestBomb"/></prototype>
  <prototype name="CrossingBomb"><part class="TestBomb"/></prototype>
  <prototype name="SquareBomb"><part class="TestBomb"/></prototype>
  <prototype name="Mix"><part class="TestMix"/></prototype>
  <prototype name="SwapRule">
    <part class="MatchThreeSwapRule" hint_delay="0" swap_duration="0.2" swapOnlyInWaitMode="1">
      <combinations>
        <item bomb="CrossingBomb" type="2" minCount="5"/>
        <item bomb="ColorBomb" type="4" minCount="5"/>
        <item bomb="SquareBomb" type="3" minCount="4"/>
        <item bomb="RowBomb" type="0" minCount="4"/>
        <item bomb="ColumnBomb" type="1" minCount="4"/>
      </combinations>
      <bombMixes>
        <item firstBomb="RowBomb" secondBomb="ColumnBomb" mix="Mix"/>
        <item firstBomb="ColorBomb" secondBomb="CrossingBomb"/>
      </bombMixes>
      <scoreBonus>
        <item name="combo" score="1" text="Good"/>
        <item name="2combo" score="10" text="Great"/>
        <item name="3combo" score="100" text="Excellent"/>
        <item name="4combo" score="1000" text="Amazing"/>
      </scoreBonus>
    </part>
  </prototype>
</content>)x";

std::string PieceSlot(int x, int y, const std::string& name, int color) {
    return SlotText(x, y, PieceText(name, 0, color));
}

}  // namespace

// Rows may differ in length: the longest sets the width, and cells past the end of a shorter row
// get no slot, as with '.'. For {"RG", "B"} the size is (2, 2), B lands at (0, 0), R at (0, 1), G
// at (1, 1), and (1, 0) stays without a slot.
std::string RowsLevelText(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    int width = 0;
    for (const std::string& r : rows) width = std::max(width, static_cast<int>(r.size()));
    std::string slots;
    // Bottom row first, left to right: the order every walk over the field follows.
    for (int y = 0; y < height; ++y) {
        // Flips the vertical axis: y 0 is the bottom of the field but the last string in the list.
        const std::string& row = rows[static_cast<std::size_t>(height - 1 - y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            switch (c) {
                case 'R': slots += PieceSlot(x, y, "SimpleChip", 0); break;
                case 'G': slots += PieceSlot(x, y, "SimpleChip", 1); break;
                case 'B': slots += PieceSlot(x, y, "SimpleChip", 2); break;
                case 'Y': slots += PieceSlot(x, y, "SimpleChip", 3); break;
                case 'U': slots += PieceSlot(x, y, "SimpleChip", 102); break;
                case 'r': slots += PieceSlot(x, y, "RowBomb", 0); break;
                case 'g': slots += PieceSlot(x, y, "RowBomb", 1); break;
                case 'b': slots += PieceSlot(x, y, "RowBomb", 2); break;
                case 'y': slots += PieceSlot(x, y, "RowBomb", 3); break;
                case 'c': slots += PieceSlot(x, y, "ColumnBomb", 0); break;
                case '*': slots += PieceSlot(x, y, "ColorBomb", 0); break;
                case '+': slots += PieceSlot(x, y, "CrossingBomb", 0); break;
                case '.': break;
                // A non-fatal failure is used because the fatal macros need a void function; the
                // cell is left without a slot and the walk goes on.
                default: ADD_FAILURE() << "unknown field letter " << c;
            }
        }
    }
    return LevelText(LevelSpec().WithSize(fmt::format("({}, {})", width, height)).WithSlots(slots));
}

RuleFixture::RuleFixture() : FieldFixture(kRuleContent, 11, "rule-test.xml") {}

void RuleFixture::BuildRows(const std::vector<std::string>& rows) {
    Build(RowsLevelText(rows));
    // The cast gives null when the level was built with another kind of rule. The assertion below
    // then leaves this method before swap is used.
    swap = dynamic_cast<MatchThreeSwapRule*>(rule);
    ASSERT_NE(swap, nullptr);
    // Set by hand after the build, so a test can move at once without running frames first; the
    // content turns swapOnlyInWaitMode on, hence the Wait mode.
    session->isPlaying = true;
    swap->mode = PlayingMode::Wait;
}

// This method hides the base one of the same name, so the call has to be qualified.
bool RuleFixture::RunToEnd(Routine routine, int maxFrames) {
    return WorldFixture::RunToEnd(*swap, std::move(routine), maxFrames);
}

// Unknown stands for three cases: no slot, a slot without a chip, and a chip that has no colour.
ItemColor RuleFixture::ColorAt(int x, int y) const {
    const IChip* chip = ChipAt(x, y);
    const IColored* colored = chip ? chip->colored() : nullptr;
    return colored ? colored->color() : ItemColor::Unknown;
}

// A chip already being destroyed reads as an empty name, although ChipAt still returns it and
// ColorAt still gives its colour.
std::string RuleFixture::NameAt(int x, int y) const {
    const IChip* chip = ChipAt(x, y);
    return chip && !chip->isBeingDestroyed() ? chip->name() : std::string{};
}

// Compares birth dates with the rule's present matchDate, so ask before the rule moves on to
// another step.
std::vector<ISlotContent*> RuleFixture::BornThisStep() const {
    const int date = swap->matchDate;
    return ILiveContent::GetAll<ISlotContent>([date](const ISlotContent* p) { return p->birthDate == date; });
}

}  // namespace cascade::testing
