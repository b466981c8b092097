// MatchAnalysis: the swap rule's pure analysis on a MatchGrid — the match around one anchor, every
// solution on the field, and the swaps that would match or mix — plus the choice of the solutions
// that are resolved together. Nothing here changes the field.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "rules/bomb_mix.h"
#include "rules/match_grid.h"
#include "rules/match_solution.h"

namespace cascade {

// The rule's settings the analysis depends on.
struct MatchSettings {
    bool squares = true;
    bool oneChipsSwaps = true;
    const BombMixIndex* mixes = nullptr;  // the rule's mix table; null or empty for none
};

// Two slots' chips may be exchanged, judged by what each slot shows (a chip or not) and whether it
// holds a block: with one-chip swaps a chip may go into an empty slot, never under or over a block.
bool SwapAllowed(bool chipA, bool blockA, bool chipB, bool blockB, bool oneChipsSwaps);

class MatchAnalysis {
public:
    MatchAnalysis(MatchGrid& grid, const MatchSettings& settings) : grid_(grid), settings_(settings) {}

    // The match around one anchor cell. An anchor of the universal colour takes each straight
    // neighbour's colour in turn and keeps the first largest match.
    std::optional<Solution> SolutionAt(int anchor);
    // The match around every active slot, in field order.
    std::vector<Solution> Solutions();
    bool AnySolution();
    // The swaps of straight neighbours (rightwards for every active slot, then upwards) that would
    // match or mix; exchanging two chips of one colour is no move. With firstOnly, the first one only.
    std::vector<Move> Moves(bool firstOnly = false);

private:
    struct Shape {
        ItemColor color = ItemColor::Unknown;
        bool horizontal = false;
        bool vertical = false;
        bool square = false;
        int count = 0;
    };
    // The match around the anchor, if any: its shape, and in `pieces` its pieces — anchor first,
    // then the horizontal arm (right then left, outward), the vertical arm (up then down), then the
    // square pieces; each piece once.
    bool Analyse(int anchor, Shape& shape, std::vector<ISlotContent*>& pieces);
    bool Around(int anchor, ItemColor color, Shape& shape, std::vector<ISlotContent*>& pieces) const;
    // The number of matching cells in a row from the anchor on that side.
    int ArmLength(int anchor, Side side, ItemColor color) const;
    void AddArm(int anchor, Side side, int length, std::vector<ISlotContent*>& pieces) const;
    // The three cells that close a 2x2 square with the anchor, from the straight side of that index
    // (in straightSides) counter-clockwise.
    std::array<int, 3> SquareCells(int anchor, int straight) const;
    Solution MakeSolution(int anchor, const Shape& shape, const std::vector<ISlotContent*>& pieces) const;
    bool CanSwap(int a, int b) const;
    Move NewMove(int s, int n) const;
    // Adds the move of swapping the two cells when it would match or mix.
    bool TryMove(int s, int n, std::vector<Move>& moves);
    // With the trial exchange made: the anchor might hold a match — two pieces beside it line up in
    // its colour, in a row or closing a square. False rules a match out; most swaps end here.
    bool MightMatch(int anchor) const;
    bool AddMixMove(int s, int n, std::vector<Move>& moves);
    bool AddMatchingMove(int s, int n, std::vector<Move>& moves);

    MatchGrid& grid_;
    MatchSettings settings_;
    std::vector<ISlotContent*> piecesS_;
    std::vector<ISlotContent*> piecesN_;
    std::vector<ISlotContent*> trial_;
    // Each cell's chip as a number of the mix table, worked out once per search (-2: not yet).
    std::vector<short> mixClass_;
    int MixClass(int cell);
};

// The solutions that are resolved together: by potential (largest first, stable), each one kept when
// all its pieces stand in active slots showing a coloured piece and none is in a solution kept before.
std::vector<Solution> SelectNonOverlapping(std::vector<Solution> solutions);

}  // namespace cascade
