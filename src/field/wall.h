// Wall: a level extension that puts walls between orthogonally adjacent cells. A wall is stored on one
// cell of the pair: "v" at cell c is a wall between c and its left neighbour, "h" a wall between c
// and its lower neighbour.
#pragma once

#include <vector>

#include "core/int2.h"
#include "level/level_extension.h"

namespace cascade {

class Wall : public ILevelExtension {
    CASCADE_PART(Wall)
public:
    static constexpr const char* vertKey = "v";
    static constexpr const char* horizKey = "h";

    // Each wall once, for drawing: horizontal borders at the upper cell, vertical at the right cell.
    std::vector<int2> horizontalWalls;
    std::vector<int2> verticalWalls;

    void Setup(LevelExtensionInfo& extensionInfo) override;
};

// AntiGravitation: per-cell falling directions ("Right", "Top", "Left", "Bottom" as flags). A slot
// without an entry keeps no falling direction at all.
class AntiGravitation : public ILevelExtension {
    CASCADE_PART(AntiGravitation)
public:
    void Setup(LevelExtensionInfo& extensionInfo) override;
};

}  // namespace cascade
