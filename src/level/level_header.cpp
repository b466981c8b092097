/*
 * Maps the header attributes of a level to the fields of a design in both directions. The form
 * decides which attributes may be missing on reading and whether the file name is stored; the
 * numbers, the stars and the field size are required in both. Reading assigns field by field, so a
 * design is left partly filled when an attribute throws.
 */
#include "level/level_header.h"

#include <string>

#include "core/content.h"
#include "level/level_design.h"
#include "rules/level_rule.h"
#include "session/complete_bonus.h"

namespace cascade {
namespace {

using namespace LevelXml;

// The attributes a design file requires and a list entry may leave out (read as an empty text:
// harmless for names and flags).
std::string NameOrFlag(pugi::xml_node element, const char* name, LevelHeaderForm form) {
    if (form == LevelHeaderForm::DesignFile) return RequiredAttribute(element, name);
    return Attribute(element, name).value_or("");
}

template <typename T>
std::string PrototypeName(const Handle<T>& prototype) {
    // An absent prototype gives an empty text, so the attribute is still written and passes the
    // required check of a design file.
    const T* part = prototype.get();
    return part ? part->node()->name() : std::string();
}

}  // namespace

void ReadLevelHeader(pugi::xml_node element, LevelHeaderForm form, LevelDesign& design) {
    const bool designFile = form == LevelHeaderForm::DesignFile;
    design.type = Content::GetPrefab<LevelRule>(NameOrFlag(element, "type", form));
    design.bonus = Content::GetPrefab<CompleteBonus>(NameOrFlag(element, "bonus", form));
    design.number = RequiredInt(element, "number");
    // A list entry without the attribute reads as not deep, since ParseFlag takes only "1" as
    // true.
    design.deep = ParseFlag(NameOrFlag(element, "deep", form));
    design.deepHeight = RequiredInt(element, "deepHeight");
    design.colorCount = RequiredInt(element, "color");
    // A list entry keeps the default: the flag matters once the level's own file is read.
    if (auto text = Attribute(element, "r_colors"); text && designFile) design.randomizeColors = ParseFlag(*text);
    design.fieldSize = RequiredCell(element, "size");
    design.firstStarScore = RequiredInt(element, "star1");
    design.secondStarScore = RequiredInt(element, "star2");
    design.thirdStarScore = RequiredInt(element, "star3");
    design.movesCount = RequiredInt(element, "moves");
    design.path = NameOrFlag(element, "path", form);
    // Optional in both forms; when it is missing, the design keeps the value it came with.
    if (auto text = Attribute(element, "physic")) design.chipPhysic = *text;
    // Replaces the contents of the list, not the pointer, so any design sharing this mask sees the
    // new colours as well.
    if (auto text = Attribute(element, "mask")) *design.mask = ParseAttribute(element, "mask", *text, ParseColorList);
    // A list entry without the attribute clears the name, while the design file form leaves
    // strFileName untouched.
    if (!designFile) design.strFileName = Attribute(element, "file").value_or("");
}

// Both forms get all the common attributes, including r_colors, which ReadLevelHeader does not
// apply from a list entry.
void WriteLevelHeader(pugi::xml_node element, LevelHeaderForm form, const LevelDesign& design) {
    // append_attribute adds without looking for an existing attribute of that name, so the element
    // must arrive without header attributes or it ends up with duplicates.
    const auto set = [&](const char* name, const std::string& value) {
        element.append_attribute(name).set_value(value.c_str());
    };
    set("type", PrototypeName(design.type));
    set("bonus", PrototypeName(design.bonus));
    set("number", FormatInt(design.number));
    set("deep", FormatFlag(design.deep));
    set("deepHeight", FormatInt(design.deepHeight));
    set("color", FormatInt(design.colorCount));
    set("r_colors", FormatFlag(design.randomizeColors));
    set("size", FormatCell(design.fieldSize));
    set("star1", FormatInt(design.firstStarScore));
    set("star2", FormatInt(design.secondStarScore));
    set("star3", FormatInt(design.thirdStarScore));
    set("moves", FormatInt(design.movesCount));
    set("path", design.path);
    set("physic", design.chipPhysic);
    set("mask", FormatColorList(*design.mask));
    if (form == LevelHeaderForm::ListEntry) set("file", design.strFileName);
}

}  // namespace cascade
