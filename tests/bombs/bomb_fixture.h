// A field of bombs: the shared field fixture with every bomb kind in its content, a quick strike
// effect, and a level built from rows of letters. The rule is the stub rule (it matches nothing by
// itself) and the session is not playing, so nothing falls: a cell a blast cleared stays empty.
// The content also has one mix of each kind and "MixRule", a swap rule whose table mixes some of
// the bombs: two simple bombs make "BigMix" (a 5x5 blast), a right-ray bomb and a simple bomb
// "RowsMix" (rays left and right, offset 1, shown by the line effect "Lines"), a rocket with a node
// bomb or a simple bomb "LogicMix" (the mixable chip's logic); a second row for the rocket and the
// node bomb names "BigMix" and is never used; a pearl and a simple bomb are paired with "LogicMix",
// which needs a mixable chip (a faulty row).
#pragma once

#include <string>
#include <vector>

#include "support/field_fixture.h"

namespace cascade::testing {

// Rows are read top row first. Letters:
//   R G B Y   plain chips of that colour        _   a slot with nothing in it
//   S         red SimpleBomb                    g   GrayBomb
//   >         red "RightBomb" (CrossBomb: right ray, offset 1)
//   /         red "DiagonalBomb" (CrossBomb: top-right ray, offset 1)
//   o         red "OutwardBomb" (CrossBomb: left, bottom-left and bottom rays)
//   k         red RocketChip                    n   NodeBomb (no colour)
//   N         blue ColoredNodeBomb              q   NodeGrayBomb striking green
//   D         red Dynamite, 1 move left         P   Pearl
//   L         yellow LifeBuoyChip               d   a red chip under a three-layer dirt
//   T         S under a three-layer dirt        t   g under a three-layer dirt
//   .         no slot
std::string BombRowsText(const std::vector<std::string>& rows, const std::string& goals = "",
                         const std::string& rule = "StubRule");

class BombFixture : public FieldFixture {
protected:
    BombFixture();

    void BuildRows(const std::vector<std::string>& rows, const std::string& goals = "",
                   const std::string& rule = "StubRule");
    // Runs frames until no piece is being destroyed and nothing holds gravity; false when that has
    // not happened within maxFrames.
    bool Settle(int maxFrames = 900);
    // The field as rows (top first): 'x' for a slot whose chip is gone, '.' for no slot, and
    // 'o' for a slot that still holds its chip.
    std::vector<std::string> Cleared() const;
    IChip* ChipAt(int x, int y) const { return At(x, y) ? At(x, y)->chip() : nullptr; }
    template <typename T>
    T* PieceAt(int x, int y) const {
        return dynamic_cast<T*>(ChipAt(x, y));
    }
    // A routine host that lives for the whole test.
    Part& Host();

    int width = 0;
    int height = 0;
};

// A table of cases runs as a parameterised suite: every case gets a fresh world and field.
template <typename Case>
class BombCases : public BombFixture, public ::testing::WithParamInterface<Case> {};

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string out;
    for (char ch : std::string(info.param.name)) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return out;
}

}  // namespace cascade::testing
