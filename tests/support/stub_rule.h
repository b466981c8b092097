// StubRule: a level rule that plays nothing by itself. Tests set its mode and drive the field; every
// opening colour is allowed and a move is always there.
#pragma once

#include <map>
#include <vector>

#include "rules/level_rule.h"

namespace cascade::testing {

class StubRule : public LevelRule {
    CASCADE_PART(StubRule)
public:
    void Control(bool, bool, bool, Vector2) override {}
    bool IsThereAnyMoves() override { return true; }
    bool IsThereAnySolutions() override { return false; }
    std::vector<ItemColor> ColorGeneration(const std::vector<ItemColor>& colors, const std::map<Side, ItemColor>&,
                                           GenerationType) override {
        return colors;
    }
};

}  // namespace cascade::testing
