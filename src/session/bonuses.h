// The completion bonuses: what the moves left turn into once the goals are reached.
#pragma once

#include <vector>

#include "content/capabilities.h"
#include "session/complete_bonus.h"

namespace cascade {

class IChip;

// At most `bombsCount` moves become bombs of random kinds, then every bomb on the field goes off.
class BombsBonus : public CompleteBonus {
    CASCADE_PART(BombsBonus)
public:
    int bombsCount = 10;
    std::vector<Handle<IChip>> bombTypes;
    Handle<Node> nodeEffect;  // the flying announcement, drawn when effects exist

    bool IsComplete() override;
    Routine Logic() override;
};

// The moves left are played by the automatic swap, ten times faster; one move per run.
class AutoPlayBonus : public CompleteBonus, public ILevelRuleExclusive {
    CASCADE_PART(AutoPlayBonus)
public:
    bool IsComplete() override;
    Routine Logic() override;
    bool IsCompatibleWith(const LevelRule* rule) const override;
};

}  // namespace cascade
