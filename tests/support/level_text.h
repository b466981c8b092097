// Level texts for tests: a "Level" design element from a few settings, and the slot and goal records
// that go inside it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cascade::testing {

struct LevelSpec {
    std::string type = "SwapRule";  // the rule prototype
    std::string size = "(4, 4)";
    int colors = 4;
    // Design colours' shown colours by index ("3,1,0,2"); empty: none fixed.
    std::string mask;
    bool deep = false;
    int deepHeight = 12;
    std::string physic;  // empty: the default falling behaviour
    // The element texts of the groups.
    std::string slots;
    std::string goals;
    std::string extensions;

    LevelSpec& WithSize(std::string value) { return Set(size, std::move(value)); }
    LevelSpec& WithPhysic(std::string value) { return Set(physic, std::move(value)); }
    LevelSpec& WithSlots(std::string value) { return Set(slots, std::move(value)); }
    LevelSpec& WithGoals(std::string value) { return Set(goals, std::move(value)); }
    LevelSpec& WithExtensions(std::string value) { return Set(extensions, std::move(value)); }

private:
    LevelSpec& Set(std::string& field, std::string value) {
        field = std::move(value);
        return *this;
    }
};

// The design text: the LevelSpec's settings, 20 moves, stars at 100/200/300, colours not randomized.
std::string LevelText(const LevelSpec& spec);
// "<c>" of a piece prototype of a content type (0 chip, 1 block, 2 modifier); with `color` ≥ 0 its
// colour parameter.
std::string PieceText(const std::string& name, int type = 0, int color = -1);
// "<slot>" at (x, y) holding the given piece texts.
std::string SlotText(int x, int y, const std::string& pieces = "");
// "<slot>" with a plain chip of the given colour (100: any) and more piece texts.
std::string ChipSlot(int x, int y, int color = 100, const std::string& more = "");
// "<goal>" of a prototype with integer parameters.
std::string GoalRecord(const std::string& type, const std::vector<std::pair<std::string, int>>& parameters);

}  // namespace cascade::testing
