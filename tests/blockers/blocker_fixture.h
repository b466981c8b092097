// A field of blockers and modifiers built from rows of letters, in a world of the real piece classes
// with plain prototypes (no pictures). The rule is the stub rule and the session is not playing, so
// nothing falls by itself; tests deal matches with Match() as the swap rule does, and run reactions
// by hand with React().
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/field_fixture.h"
#include "rules/reaction.h"

namespace cascade::testing {

// Rows are read top row first. Letters:
//   R G B Y   plain chips                     _   a slot with nothing in it   .  no slot
//   s         StoneChip                       l   LavaChip                   i  IngredientChip
//   I         ice over a red chip             K   lock (3 layers, blue) over a red chip
//   W         sandwich kept at 2 of its 4 layer objects                      U  undead blocker
//   d / D     red chip over dirt of 1 / 2 layers
//   q / Q     red chip over glass of 1 / 2 layers                          S  red SimpleBomb over glass 2
//   w         red chip in water               h  red chip on a holder       H  an ingredient on a holder
//   > ^ < v   river flowing right, up, left, down, holding a red, green, blue, yellow chip
//   t         a red chip on a teleport (its target is given with the extras)
struct Extra {
    int2 cell;
    std::string pieces;  // more piece texts for that cell
};

std::string BlockerRowsText(const std::vector<std::string>& rows, const std::vector<Extra>& extras = {},
                            const std::string& bigObjects = "", const std::string& goals = "");

class BlockerFixture : public FieldFixture {
protected:
    BlockerFixture();

    void BuildRows(const std::vector<std::string>& rows, const std::vector<Extra>& extras = {},
                   const std::string& bigObjects = "", const std::string& goals = "");
    // A match of the chips at the cells: one context with the group, each slot hit with it, as the
    // swap rule resolves a line.
    void Match(const std::vector<int2>& cells);
    // Runs frames until no piece is being destroyed and nothing holds gravity.
    bool Settle(int maxFrames = 900);
    // Steps the routine frame by frame to its end; the result it gave, if any.
    std::optional<ReactionResult> React(Routine routine);
    // Rebuilds the field from the session's save text, as a resumed game does.
    void SaveAndResume();
    Part& Host();

    IChip* ChipAt(int x, int y) const { return At(x, y) ? At(x, y)->chip() : nullptr; }
    template <typename T>
    T* Piece(int x, int y) const {
        const Slot* s = At(x, y);
        if (!s) return nullptr;
        for (ISlotContent* p : s->Content())
            if (T* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }
    // Letters of the chips left, top row first: the chip's colour letter, 's' stone, 'l' lava,
    // 'i' ingredient, '*' another chip, 'x' no chip, '.' no slot.
    std::vector<std::string> Chips() const;

    int width = 0;
    int height = 0;
};

template <typename Case>
class BlockerCases : public BlockerFixture, public ::testing::WithParamInterface<Case> {};

}  // namespace cascade::testing
