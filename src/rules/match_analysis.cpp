/*
 * Finds matches and possible moves on a grid snapshot, then picks which matches can be resolved
 * together. For each anchor cell it measures the runs to the four straight sides and the 2x2
 * squares around it, and collects the distinct pieces into reused buffers that become a Solution.
 * The move search exchanges two neighbouring chips in the grid, runs the same anchor analysis at
 * both ends and exchanges them back, so the grid must be restored before the next pair is tried.
 * The final selection works on the live slots instead of the grid and accepts or drops whole
 * solutions.
 */
#include "rules/match_analysis.h"

#include <algorithm>
#include <set>

#include "content/slot_piece.h"
#include "field/slot.h"

namespace cascade {

namespace {

// A cyclic slot graph must not hang the walk along an arm.
constexpr int kMaxArm = 1000;

// Arms and squares can share cells: a square to the top right contains the first cell of the right
// arm. Keeping the first occurrence preserves the piece order and makes the size of the list
// usable as the match count.
void AddOnce(std::vector<ISlotContent*>& pieces, ISlotContent* piece) {
    if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end()) pieces.push_back(piece);
}

}  // namespace

// Without one-chip swaps the block flags are not looked at, so a caller has to pass chip as false
// for a blocked slot, as CanSwap does.
bool SwapAllowed(bool chipA, bool blockA, bool chipB, bool blockB, bool oneChipsSwaps) {
    if (!oneChipsSwaps) return chipA && chipB;
    return (chipA || chipB) && !blockA && !blockB;
}

// ---- the match around one anchor ----

int MatchAnalysis::ArmLength(int anchor, Side side, ItemColor color) const {
    int length = 0;
    // The anchor is not counted, and a ring of links that leads back to it ends the arm there. A
    // loop that misses the anchor is cut off once the length reaches 1001.
    for (int s = grid_.near(anchor, side); grid_.Matches(s, color) && s != anchor; s = grid_.near(s, side))
        if (++length > kMaxArm) break;
    return length;
}

// Repeats the walk of ArmLength without testing colours again, so the length must come from
// ArmLength for the same anchor and side; a larger one would run past the matching cells.
void MatchAnalysis::AddArm(int anchor, Side side, int length, std::vector<ISlotContent*>& pieces) const {
    int s = anchor;
    for (int i = 0; i < length; ++i) {
        s = grid_.near(s, side);
        AddOnce(pieces, grid_.content(s));
    }
}

// Straight side i sits at index 2 * i of the eight neighbours, with its corner right after it. For
// straight 3 the indexes are 6, 7 and 0, so the modulo brings the bottom square round to the right
// neighbour.
std::array<int, 3> MatchAnalysis::SquareCells(int anchor, int straight) const {
    const int* near = grid_.nearAll(anchor);
    const int side = 2 * straight;
    return {near[side], near[(side + 1) % 8], near[(side + 2) % 8]};
}

// The anchor's own piece is not compared with the colour, which lets Analyse try neighbour colours
// for a universal anchor. On false, shape and pieces are left untouched.
bool MatchAnalysis::Around(int anchor, ItemColor color, Shape& shape,
                           std::vector<ISlotContent*>& pieces) const {
    if (!ItemColorUtils::IsMatchableColor(color)) return false;
    // Indexed as straightSides: right, top, left, bottom. Every arm and square starts with a
    // straight neighbour, so most anchors are done after four looks.
    const int* near = grid_.nearAll(anchor);
    std::array<bool, 4> straight{};
    for (std::size_t i = 0; i < 4; ++i) straight[i] = grid_.Matches(near[2 * i], color);
    if (!straight[0] && !straight[1] && !straight[2] && !straight[3]) return false;
    std::array<int, 4> arms{};
    for (std::size_t i = 0; i < 4; ++i)
        if (straight[i]) arms[i] = ArmLength(anchor, Utils::straightSides[i], color);
    // Square i lies between straight side i and the next one, so it needs both of them and the
    // corner at 2 * i + 1; square 3 uses bottom and right.
    std::array<bool, 4> squares{};
    if (settings_.squares)
        for (std::size_t i = 0; i < 4; ++i)
            squares[i] = straight[i] && straight[(i + 1) % 4] && grid_.Matches(near[2 * i + 1], color);

    // Arms exclude the anchor, so two matching cells on one axis make a row of three, whether
    // split 1 + 1 or 2 + 0.
    const bool horizontal = arms[0] + arms[2] >= 2;
    const bool vertical = arms[1] + arms[3] >= 2;
    const bool square = squares[0] || squares[1] || squares[2] || squares[3];
    if (!horizontal && !vertical && !square) return false;

    // Replaces whatever the reused buffer held. An arm on an axis that is too short adds nothing
    // here, though its first cell may still come in through a square.
    pieces.assign(1, grid_.content(anchor));
    if (horizontal) {
        AddArm(anchor, Side::Right, arms[0], pieces);
        AddArm(anchor, Side::Left, arms[2], pieces);
    }
    if (vertical) {
        AddArm(anchor, Side::Top, arms[1], pieces);
        AddArm(anchor, Side::Bottom, arms[3], pieces);
    }
    for (int i = 0; i < 4; ++i) {
        if (!squares[static_cast<std::size_t>(i)]) continue;
        for (int cell : SquareCells(anchor, i)) AddOnce(pieces, grid_.content(cell));
    }
    // The count is of distinct pieces. With two matches to the right, one above and the top-right
    // corner, the row gives 3 pieces and the square adds the corner and the top one, making 5;
    // vertical stays false.
    shape = {color, horizontal, vertical, square, static_cast<int>(pieces.size())};
    return true;
}

bool MatchAnalysis::Analyse(int anchor, Shape& shape, std::vector<ISlotContent*>& pieces) {
    const ItemColor color = grid_.anchorColor(anchor);
    if (!ItemColorUtils::IsUniversalColor(color)) return Around(anchor, color, shape, pieces);

    // The colour is passed down rather than painted on, since some universal chips ignore a new colour.
    bool found = false;
    // Only a strictly larger match replaces the kept one, so equal counts leave the earlier side's
    // match in place, and a second neighbour of the same colour changes nothing.
    for (Side side : Utils::straightSides) {
        const ItemColor nearColor = grid_.shownColor(grid_.near(anchor, side));
        if (!ItemColorUtils::IsPhysicalColor(nearColor)) continue;
        Shape trial;
        if (Around(anchor, nearColor, trial, trial_) && (!found || trial.count > shape.count)) {
            found = true;
            shape = trial;
            // Exchanging the buffers keeps the best pieces without copying them. The loser left in
            // trial_ is overwritten by the next successful Around, so callers must not pass trial_
            // itself as pieces.
            std::swap(pieces, trial_);
        }
    }
    return found;
}

// The anchor must be a real cell, since its slot is read without a check. The potential starts out
// equal to the piece count, and that is what SelectNonOverlapping sorts by.
Solution MatchAnalysis::MakeSolution(int anchor, const Shape& shape,
                                     const std::vector<ISlotContent*>& pieces) const {
    Solution solution;
    solution.horizontal = shape.horizontal;
    solution.vertical = shape.vertical;
    solution.square = shape.square;
    solution.contents.reserve(pieces.size());
    for (ISlotContent* p : pieces) solution.contents.emplace_back(p);
    solution.count = shape.count;
    solution.potential = shape.count;
    const Slot* slot = grid_.slot(anchor);
    solution.x = slot->x();
    solution.y = slot->y();
    solution.color = shape.color;
    return solution;
}

std::optional<Solution> MatchAnalysis::SolutionAt(int anchor) {
    Shape shape;
    if (!Analyse(anchor, shape, piecesS_)) return std::nullopt;
    return MakeSolution(anchor, shape, piecesS_);
}

// Solutions overlap: a settled row of three yields one from each of its three anchors.
// SelectNonOverlapping is what reduces them to one.
std::vector<Solution> MatchAnalysis::Solutions() {
    std::vector<Solution> out;
    for (int anchor : grid_.activeCells())
        if (auto s = SolutionAt(anchor)) out.push_back(std::move(*s));
    return out;
}

// Stops at the first anchor with a match and builds no Solution; piecesS_ serves only as scratch
// space.
bool MatchAnalysis::AnySolution() {
    Shape shape;
    const std::vector<int>& active = grid_.activeCells();
    return std::any_of(active.begin(), active.end(),
                       [&](int anchor) { return Analyse(anchor, shape, piecesS_); });
}

// ---- moves ----

// The search runs these for every pair of neighbours; they are written to be inlined there.

[[gnu::always_inline]] inline bool MatchAnalysis::CanSwap(int a, int b) const {
    // A slot without a block shows its chip.
    const bool blockA = grid_.hasBlock(a);
    const bool blockB = grid_.hasBlock(b);
    return SwapAllowed(!blockA && grid_.chip(a), blockA, !blockB && grid_.chip(b), blockB,
                       settings_.oneChipsSwaps);
}

// Fills only the two positions; the callers add the solution and its potencial.
Move MatchAnalysis::NewMove(int s, int n) const {
    Move move;
    move.from = grid_.slot(s)->position;
    move.to = grid_.slot(n)->position;
    return move;
}

// This must accept whatever Around accepts, because TryMove skips the full analysis when it says
// false at both ends. A new match shape added to Around alone would lose moves.
[[gnu::always_inline]] inline bool MatchAnalysis::MightMatch(int anchor) const {
    const ItemColor color = grid_.anchorColor(anchor);
    // The colour to match depends on the neighbours here, so the decision is left to Analyse.
    if (ItemColorUtils::IsUniversalColor(color)) return true;
    if (!ItemColorUtils::IsMatchableColor(color)) return false;
    const int* near = grid_.nearAll(anchor);
    const bool right = grid_.Matches(near[static_cast<int>(Side::Right)], color);
    const bool top = grid_.Matches(near[static_cast<int>(Side::Top)], color);
    const bool left = grid_.Matches(near[static_cast<int>(Side::Left)], color);
    const bool bottom = grid_.Matches(near[static_cast<int>(Side::Bottom)], color);
    if (!right && !top && !left && !bottom) return false;
    if ((right && left) || (top && bottom)) return true;
    // Looks at the second cell outward, covering an arm of two on one side; the case of one cell
    // on each side is handled above.
    auto beyond = [&](bool first, Side side) {
        return first && grid_.Matches(grid_.near(near[static_cast<int>(side)], side), color);
    };
    if (beyond(right, Side::Right) || beyond(top, Side::Top) || beyond(left, Side::Left) ||
        beyond(bottom, Side::Bottom))
        return true;
    if (!settings_.squares) return false;
    auto square = [&](bool first, bool second, Side corner) {
        return first && second && grid_.Matches(near[static_cast<int>(corner)], color);
    };
    return square(right, top, Side::TopRight) || square(top, left, Side::TopLeft) ||
           square(left, bottom, Side::BottomLeft) || square(bottom, right, Side::BottomRight);
}

// Mixes are tested first, so two chips of the same colour can still form a move if the table has
// their pair. A mix also ends the test, with no match looked for.
[[gnu::always_inline]] inline bool MatchAnalysis::TryMove(int s, int n, std::vector<Move>& moves) {
    if (settings_.mixes && !settings_.mixes->empty() && AddMixMove(s, n, moves)) return true;
    if (grid_.SameChipColours(s, n)) return false;

    // The trial exchange is made between the slots registered at the two cells (the two slots
    // themselves, unless a slot list is out of date).
    const bool registered = grid_.isRegistered(s) && grid_.isRegistered(n);
    // IndexAt may give no cell, or the same cell for both ends; in either case no exchange is made
    // and the grid is analysed as it stands.
    const int a = registered ? s : grid_.IndexAt(grid_.slot(s)->position);
    const int b = registered ? n : grid_.IndexAt(grid_.slot(n)->position);
    const bool exchange = a != MatchGrid::kNone && b != MatchGrid::kNone && a != b;
    if (exchange) grid_.ExchangeChips(a, b);
    // The result is held in a variable so that the exchange below is undone whether or not a move
    // was found.
    const bool found = (MightMatch(s) || MightMatch(n)) && AddMatchingMove(s, n, moves);
    if (exchange) grid_.ExchangeChips(a, b);
    return found;
}

// Needs a mix table, which TryMove checks beforehand. A class of zero or more also proves that the
// cell has a chip.
bool MatchAnalysis::AddMixMove(int s, int n, std::vector<Move>& moves) {
    const int classS = MixClass(s);
    if (classS < 0) return false;
    const int classN = MixClass(n);
    if (classN < 0 || !settings_.mixes->Find(classS, classN)) return false;
    IChip* chipS = grid_.chip(s);
    IChip* chipN = grid_.chip(n);
    Move& move = moves.emplace_back(NewMove(s, n));
    // A matching move's potencial is a sum of piece counts, so 1000 ranks a mix above one that
    // totals less.
    move.potencial = 1000;
    move.solution.contents = {Handle<ISlotContent>(chipS), Handle<ISlotContent>(chipN)};
    move.solution.count = 2;
    return true;
}

// Filled on first use and not cleared afterwards, so an analysis object should not outlive a
// change of the chips. Trial exchanges don't disturb it: TryMove asks for classes before
// exchanging.
int MatchAnalysis::MixClass(int cell) {
    const std::size_t at = static_cast<std::size_t>(cell);
    if (at >= mixClass_.size()) mixClass_.resize(at + 1, -2);
    if (mixClass_[at] == -2) {
        const IChip* chip = grid_.chip(cell);
        mixClass_[at] = static_cast<short>(chip ? settings_.mixes->ClassOf(chip) : -1);
    }
    return mixClass_[at];
}

// Runs while the chips are exchanged, so the solution lists the pieces as they would stand after
// the swap. The ends use separate buffers because both results are needed at once.
bool MatchAnalysis::AddMatchingMove(int s, int n, std::vector<Move>& moves) {
    Shape shapeS;
    Shape shapeN;
    const bool atS = Analyse(s, shapeS, piecesS_);
    const bool atN = Analyse(n, shapeN, piecesN_);
    if (!atS && !atN) return false;
    Move& move = moves.emplace_back(NewMove(s, n));
    // Both ends add to the potencial but only one solution is kept: 3 pieces at s and 4 at n give
    // 7 and the solution at n. Equal counts also choose n.
    move.potencial = (atS ? shapeS.count : 0) + (atN ? shapeN.count : 0);
    if (atS && (!atN || shapeS.count > shapeN.count))
        move.solution = MakeSolution(s, shapeS, piecesS_);
    else
        move.solution = MakeSolution(n, shapeN, piecesN_);
    return true;
}

std::vector<Move> MatchAnalysis::Moves(bool firstOnly) {
    std::vector<Move> moves;
    moves.reserve(firstOnly ? 1 : 32);
    // Going only right and up meets each pair of mutually linked neighbours once, not once from
    // each end.
    for (Side direction : {Side::Right, Side::Top}) {
        for (int s : grid_.activeCells()) {
            const int n = grid_.near(s, direction);
            if (n == MatchGrid::kNone || !grid_.isActive(n) || !CanSwap(s, n)) continue;
            if (TryMove(s, n, moves) && firstOnly) return moves;
        }
    }
    return moves;
}

// ---- resolving together ----

std::vector<Solution> SelectNonOverlapping(std::vector<Solution> solutions) {
    // The stable sort keeps equal potentials in the order given, so the outcome is repeatable for
    // the same input.
    std::stable_sort(solutions.begin(), solutions.end(),
                     [](const Solution& l, const Solution& r) { return l.potential > r.potential; });
    // Holds the positions that can still be claimed; an accepted solution takes its cells out.
    std::set<int2> free;
    for (Slot* slot : Slot::allActive()) {
        const ISlotContent* current = slot->GetCurrentContent();
        if (current && current->colored()) free.insert(slot->position);
    }
    std::vector<Solution> accepted;
    // A solution is dropped whole when one piece fails, never trimmed: after a match of 5 is
    // accepted, a match of 3 sharing one of its cells is gone.
    for (Solution& solution : solutions) {
        std::vector<int2> cells;
        bool ok = !solution.contents.empty();
        for (const Handle<ISlotContent>& h : solution.contents) {
            const ISlotContent* piece = h.get();
            const Slot* slot = piece ? piece->slot.get() : nullptr;
            if (!slot || !free.count(slot->position)) {
                ok = false;
                break;
            }
            cells.push_back(slot->position);
        }
        if (!ok) continue;
        // Cells are taken only after every piece has passed, so a rejected solution doesn't block
        // later ones.
        for (const int2& cell : cells) free.erase(cell);
        accepted.push_back(std::move(solution));
    }
    return accepted;
}

}  // namespace cascade
