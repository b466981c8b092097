// The completion bonuses: what the moves left turn into once the goals are reached.
#pragma once

#include <utility>
#include <vector>

#include "content/capabilities.h"
#include "session/complete_bonus.h"

namespace cascade {

class IChip;
class Slot;

// At most `bombsCount` moves become bombs of random kinds, each flown in from the moves counter by a
// copy of `nodeEffect` and placed when it lands; then every bomb on the field goes off.
class BombsBonus : public CompleteBonus {
    CASCADE_PART(BombsBonus)
public:
    int bombsCount = 10;
    std::vector<Handle<IChip>> bombTypes;
    // A CollectionEffect prototype; without one each bomb is placed at once.
    Handle<Node> nodeEffect;

    bool IsComplete() override;
    Routine Logic() override;

private:
    // A run that spent no move and set no bomb off: another run would do no more.
    bool idle_ = false;
};

// At most 4 x `bombsCount` moves become strikes from above, copies of `rocketEffect` launched in the
// order of x + y; each spends a move and hits its slot and the eight around it when it lands.
class AirstrikeBonus : public CompleteBonus {
    CASCADE_PART(AirstrikeBonus)
public:
    int bombsCount = 5;
    // A RocketEffect prototype; without one every strike lands at once.
    Handle<Node> rocketEffect;

    bool IsComplete() override;
    Routine Logic() override;

    // One strike's landing: spends a move, pushes the chips away, hits the slot and its eight
    // neighbours (the 3 x 3 around it) with one new context and shows the points in the slot's
    // colour. An absent slot (the field went away meanwhile) is only the move.
    static void Hit(Slot* slot);

private:
    // A run that launched nothing (no active slot, no strikes allowed).
    bool idle_ = false;
};

// The moves left are played by the automatic swap, ten times faster; one move per run. A swap the
// rule refuses (a chip of it still on its way out) costs nothing: the next run, a frame later, takes
// the best move not refused since the last swap, and a long run of refusals spends the move for its
// points, so every move is spent.
class AutoPlayBonus : public CompleteBonus, public ILevelRuleExclusive {
    CASCADE_PART(AutoPlayBonus)
public:
    // Refusals in a row after which a move is spent without a swap.
    static constexpr int kMaxRefusals = 30;

    bool IsComplete() override;
    Routine Logic() override;
    bool IsCompatibleWith(const LevelRule* rule) const override;

private:
    std::vector<std::pair<int2, int2>> refused_;
    int refusals_ = 0;
};

}  // namespace cascade
