/*
 * Writes one content to an XML element and reads it back, relying on the shared LevelXml helpers
 * for errors and on the parameter list functions for the "p" children.
 */
#include "level/slot_content.h"

namespace cascade {

pugi::xml_node SlotContent::Serialize(pugi::xml_node parent, const char* elementName) const {
    pugi::xml_node element = parent.append_child(elementName);
    element.append_attribute("name").set_value(name.c_str());
    element.append_attribute("type").set_value(LevelXml::FormatInt(static_cast<int>(type)).c_str());
    SerializeParameters(element, parameters, "p");
    return element;
}

SlotContent SlotContent::Deserialize(pugi::xml_node element) {
    SlotContent content;
    content.name = LevelXml::RequiredAttribute(element, "name");
    // A number outside the named types is kept as it is.
    content.type = static_cast<Type>(LevelXml::RequiredInt(element, "type"));
    content.parameters = DeserializeParameters(element, "p");
    return content;
}

}  // namespace cascade
