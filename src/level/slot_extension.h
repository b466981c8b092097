// SlotExtension: the values of one level extension at one cell.
#pragma once

#include <string_view>

#include <pugixml.hpp>

#include "core/int2.h"
#include "level/level_parameter.h"

namespace cascade {

struct SlotExtension {
    int2 coord{0, 0};
    LevelParameterList parameters;

    SlotExtension() = default;
    explicit SlotExtension(int2 cell) : coord(cell) {}

    // The parameter of that name, appended empty when missing.
    LevelParameter& Parameter(std::string_view name) { return FindOrAddParameter(parameters, name); }
    const LevelParameter* FindParameterByName(std::string_view name) const { return FindParameter(parameters, name); }
    bool HasParameter(std::string_view name) const { return ContainsParameter(parameters, name); }

    // Writes attribute "coord" and one "param" child per parameter into `element`.
    void Serialize(pugi::xml_node element) const {
        element.append_attribute("coord").set_value(LevelXml::FormatCell(coord).c_str());
        SerializeParameters(element, parameters, "param");
    }
    pugi::xml_node Serialize(pugi::xml_node parent, const char* elementName) const {
        pugi::xml_node element = parent.append_child(elementName);
        Serialize(element);
        return element;
    }
    // "coord" is required; only "param" children are read.
    static SlotExtension Deserialize(pugi::xml_node element) {
        SlotExtension slot(LevelXml::RequiredCell(element, "coord"));
        slot.parameters = DeserializeParameters(element, "param");
        return slot;
    }
    SlotExtension Clone() const { return *this; }

    bool operator==(const SlotExtension& other) const {
        return coord.x == other.coord.x && coord.y == other.coord.y && parameters == other.parameters;
    }
};

}  // namespace cascade
