// The level header: the attributes of a `Level` element (rule, bonus, size, colours, stars, moves, ...),
// which both the level list and every design file carry. The two forms differ in what is required: a
// design file must name its rule, bonus, depth flag and path, where a list entry reads a missing one
// as an empty text; only a list entry names its design file.
#pragma once

#include <pugixml.hpp>

namespace cascade {

class LevelDesign;

enum class LevelHeaderForm { ListEntry, DesignFile };

// Reads the header attributes of `element` into `design`; a missing or bad attribute throws
// LevelFormatError naming it.
void ReadLevelHeader(pugi::xml_node element, LevelHeaderForm form, LevelDesign& design);
// Appends the header attributes of `design` to `element`, in the files' order.
void WriteLevelHeader(pugi::xml_node element, LevelHeaderForm form, const LevelDesign& design);

}  // namespace cascade
