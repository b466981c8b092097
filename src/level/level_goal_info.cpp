/*
 * Writes a goal as its prototype's node name plus its parameters, and reads it by looking that
 * name up in the registry and filling the new goal's own parameter list.
 */
#include "level/level_goal_info.h"

#include "core/content.h"
#include "session/level_goal.h"

namespace cascade {

LevelGoalInfo::LevelGoalInfo(ILevelGoal* goal) : prototype(goal) {}

pugi::xml_node LevelGoalInfo::Serialize(pugi::xml_node parent, const char* elementName) const {
    pugi::xml_node element = parent.append_child(elementName);
    const ILevelGoal* goal = prototype.get();
    // Written even when empty, because Deserialize refuses an element without the attribute.
    element.append_attribute("type").set_value(goal ? goal->node()->name().c_str() : "");
    SerializeParameters(element, *parameters, "param");
    return element;
}

LevelGoalInfo LevelGoalInfo::Deserialize(pugi::xml_node element) {
    LevelGoalInfo goal(Content::GetPrefab<ILevelGoal>(LevelXml::RequiredAttribute(element, "type")));
    *goal.parameters = DeserializeParameters(element, "param");
    return goal;
}

}  // namespace cascade
