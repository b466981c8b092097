/*
 * Keeps the pieces of one slot as a flat ordered list and finds the chip or block by scanning it
 * for a type. The setters go through ReplaceType, which leaves one piece of that type, standing
 * last. Serialize and Deserialize keep the list order, while Clone rearranges it for the field
 * builder.
 */
#include "level/slot_settings.h"

#include <algorithm>

#include "physics/slot_generator.h"

namespace cascade {

SlotContent* SlotSettings::FirstOfType(SlotContent::Type type) {
    for (SlotContent& c : content)
        if (c.type == type) return &c;
    return nullptr;
}

const SlotContent* SlotSettings::FirstOfType(SlotContent::Type type) const {
    for (const SlotContent& c : content)
        if (c.type == type) return &c;
    return nullptr;
}

void SlotSettings::ReplaceType(SlotContent value, SlotContent::Type type) {
    std::erase_if(content, [type](const SlotContent& c) { return c.type == type; });
    // The type is forced, so a piece that arrives marked as another type is still found by the
    // accessor it was set through.
    value.type = type;
    content.push_back(std::move(value));
}

SlotContent* SlotSettings::GetSlotContent(std::string_view name) {
    for (SlotContent& c : content)
        if (c.name == name) return &c;
    return nullptr;
}

const SlotContent* SlotSettings::GetSlotContent(std::string_view name) const {
    for (const SlotContent& c : content)
        if (c.name == name) return &c;
    return nullptr;
}

pugi::xml_node SlotSettings::Serialize(pugi::xml_node parent, const char* elementName) const {
    pugi::xml_node element = parent.append_child(elementName);
    element.append_attribute("position").set_value(LevelXml::FormatCell(position).c_str());
    for (const SlotContent& c : content) c.Serialize(element, "c");
    return element;
}

SlotSettings SlotSettings::Deserialize(pugi::xml_node element) {
    SlotSettings slot(LevelXml::RequiredCell(element, "position"));
    int index = 0;
    for (pugi::xml_node child : element.children("c")) {
        ++index;
        slot.content.push_back(LevelXml::WithContext(LevelXml::ItemContext(index, element), [&] {
            SlotContent content = SlotContent::Deserialize(child);
            // A generator's parameters may also be written as elements of their own
            // (<probability_Pearl value="0.03"/>); they fill the parameters of the same names.
            SlotGenerator::ReadLevelContent(child, content);
            return content;
        }));
    }
    return slot;
}

// A slot holding [block, chip, modifier] comes out as [modifier, chip, block]. When chips or
// blocks occur twice, only the first of them survives the re-setting.
SlotSettings SlotSettings::Clone() const {
    SlotSettings copy(position);
    copy.content.reserve(content.size());
    for (const SlotContent& c : content) copy.content.push_back(c.Clone());
    // Re-setting moves the chip, then the block, to the end: the order the field builder places them in.
    if (const SlotContent* first = copy.chip()) copy.SetChip(first->Clone());
    // The pointer leads into the list that SetBlock erases from, so the argument has to be a
    // separate copy made before the call.
    if (const SlotContent* first = copy.block()) copy.SetBlock(first->Clone());
    return copy;
}

bool SlotSettings::operator==(const SlotSettings& other) const {
    return position.x == other.position.x && position.y == other.position.y && content == other.content;
}

}  // namespace cascade
