// LevelGoalInfo: one goal of a level design, the goal prototype and its design values ("count",
// "target", ...). Clones share the parameter list with their source.
#pragma once

#include <memory>
#include <string_view>

#include <pugixml.hpp>

#include "level/level_parameter.h"
#include "platform/scene/handle.h"

namespace cascade {

class ILevelGoal;

struct LevelGoalInfo {
    // The goal's prototype in the registry; absent for an unknown name.
    Handle<ILevelGoal> prototype;
    // Never null. Shared between a goal record and its clones.
    std::shared_ptr<LevelParameterList> parameters = std::make_shared<LevelParameterList>();

    LevelGoalInfo() = default;
    explicit LevelGoalInfo(ILevelGoal* goal);

    // The parameter of that name, appended empty when missing.
    LevelParameter& Parameter(std::string_view name) { return FindOrAddParameter(*parameters, name); }
    const LevelParameter* FindParameterByName(std::string_view name) const { return FindParameter(*parameters, name); }
    bool HasParameter(std::string_view name) const { return ContainsParameter(*parameters, name); }

    // Appends a child `elementName` ("goal"): attribute "type" (the prototype name, empty when absent),
    // then one "param" per parameter.
    pugi::xml_node Serialize(pugi::xml_node parent, const char* elementName = "goal") const;
    // "type" is required and resolved in the registry; only "param" children are read.
    static LevelGoalInfo Deserialize(pugi::xml_node element);
    // The same prototype, sharing the parameter list.
    LevelGoalInfo Clone() const { return *this; }

    // Same prototype and equal parameter values (shared or not).
    bool operator==(const LevelGoalInfo& other) const {
        return prototype == other.prototype && *parameters == *other.parameters;
    }
};

}  // namespace cascade
