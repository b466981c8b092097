/*
 * Reads and writes one big object as an XML element, leaving the format of its content to
 * SlotContent.
 */
#include "level/big_object_settings.h"

namespace cascade {

pugi::xml_node BigObjectSettings::Serialize(pugi::xml_node parent, const char* elementName) const {
    pugi::xml_node element = parent.append_child(elementName);
    element.append_attribute("position").set_value(LevelXml::FormatCell(position).c_str());
    content.Serialize(element, "c");
    return element;
}

BigObjectSettings BigObjectSettings::Deserialize(pugi::xml_node element) {
    const int2 anchor = LevelXml::RequiredCell(element, "position");
    const pugi::xml_node c = LevelXml::RequiredChild(element, "c");
    // Wrapped so that an error inside the content is reported with this element's label.
    return BigObjectSettings(
        LevelXml::WithContext(LevelXml::Label(element), [&] { return SlotContent::Deserialize(c); }), anchor);
}

}  // namespace cascade
