// SlotContent: one piece placed in a slot of a level design, by its prototype name, with its design
// values ("color", "layer", ...). Written as a "c" element with one "p" child per parameter.
#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "level/level_parameter.h"

namespace cascade {

class ISlotContent;

struct SlotContent {
    enum class Type : int { Chip = 0, Block = 1, Modifier = 2, Unknown = 3 };

    std::string name;
    Type type = Type::Chip;
    LevelParameterList parameters;

    SlotContent() = default;
    SlotContent(std::string contentName, Type contentType) : name(std::move(contentName)), type(contentType) {}

    // The parameter of that name, appended empty when missing.
    LevelParameter& Parameter(std::string_view parameterName) { return FindOrAddParameter(parameters, parameterName); }
    const LevelParameter* FindParameterByName(std::string_view parameterName) const {
        return FindParameter(parameters, parameterName);
    }
    bool HasParameter(std::string_view parameterName) const { return ContainsParameter(parameters, parameterName); }

    // Appends a child `elementName` ("c") to `parent`: attributes "name", "type", then one "p" per parameter.
    pugi::xml_node Serialize(pugi::xml_node parent, const char* elementName = "c") const;
    // "name" and "type" are required; only "p" children are read.
    static SlotContent Deserialize(pugi::xml_node element);
    SlotContent Clone() const { return *this; }
    // Chip for a chip, Block for a blocker, Modifier for a modifier, else Unknown (in that order).
    static Type GetContentType(const ISlotContent* piece);

    bool operator==(const SlotContent& other) const = default;
};

}  // namespace cascade
