/*
 * Writes level XML from the inside out: piece records go into slot records, and slot, goal and
 * extension records go as ready text into the level element. Values are inserted without XML
 * escaping, so callers must pass text that is valid where it lands.
 */
#include "support/level_text.h"

#include <fmt/format.h>

namespace cascade::testing {

std::string LevelText(const LevelSpec& spec) {
    return fmt::format(
        R"x(<Level type="{}" bonus="" number="1" deep="{}" deepHeight="{}" color="{}" r_colors="0" size="{}" )x"
        R"x(star1="100" star2="200" star3="300" moves="20" path="" physic="{}" mask="{}">)x"
        R"x(<parameters/><goals>{}</goals><extensions>{}</extensions><slots>{}</slots></Level>)x",
        spec.type, spec.deep ? 1 : 0, spec.deepHeight, spec.colors, spec.size, spec.physic, spec.mask, spec.goals,
        spec.extensions, spec.slots);
}

std::string PieceText(const std::string& name, int type, int color) {
    if (color < 0) return fmt::format(R"x(<c name="{}" type="{}"/>)x", name, type);
    return fmt::format(R"x(<c name="{}" type="{}"><p name="color" value="0" color="{}"/></c>)x", name, type, color);
}

std::string SlotText(int x, int y, const std::string& pieces) {
    return fmt::format(R"x(<slot position="({}, {})">{}</slot>)x", x, y, pieces);
}

std::string ChipSlot(int x, int y, int color, const std::string& more) {
    // ChipSlot(1, 2, 3) gives the slot at (1, 2) with a SimpleChip of type 0 and colour 3; `more`
    // follows the chip inside the same slot.
    return SlotText(x, y, PieceText("SimpleChip", 0, color) + more);
}

std::string GoalRecord(const std::string& type, const std::vector<std::pair<std::string, int>>& parameters) {
    std::string params;
    for (const auto& [name, value] : parameters) params += fmt::format(R"x(<param name="{}" value="{}"/>)x", name, value);
    return fmt::format(R"x(<goal type="{}">{}</goal>)x", type, params);
}

}  // namespace cascade::testing
