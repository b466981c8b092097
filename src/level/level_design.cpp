/*
 * Turns a level design into an XML element and back, and supplies its copy, comparison and area
 * helpers. Reading goes from text through LevelXml::Parse to Deserialize and then Read, which
 * takes the header attributes first and the child groups after them; Serialize writes the same
 * pieces in the same order. Errors gain context on their way out: the item of a group inside, the
 * file or design outside. The lists held by shared pointer are dereferenced without a null check,
 * so they must keep pointing at a list.
 */
#include "level/level_design.h"
#include "platform/scene/world_state.h"

#include <fmt/format.h>

#include "level/level_header.h"

namespace cascade {

namespace {

using namespace LevelXml;

// Reads every element child of a group, whatever its name, naming the item in errors.
template <typename F>
void ForEachItem(pugi::xml_node group, F&& read) {
    // Counts elements only, starting at 1, so comments or text between items do not shift the
    // number in an error: after a comment and two elements, the second element is item 2.
    int index = 0;
    for (pugi::xml_node child : group.children()) {
        if (child.type() != pugi::node_element) continue;
        ++index;
        WithContext(ItemContext(index, group), [&] { read(child); });
    }
}

// Each group is looked up by name, so their order in the file does not matter; it only decides
// which problem is reported first. A required group may be empty, but it must be there.
LevelDesign Read(pugi::xml_node root) {
    LevelDesign design;
    ReadLevelHeader(root, LevelHeaderForm::DesignFile, design);

    ForEachItem(RequiredChild(root, "parameters"),
                [&](pugi::xml_node item) { design.parameters->push_back(LevelParameter::Deserialize(item)); });
    ForEachItem(RequiredChild(root, "goals"),
                [&](pugi::xml_node item) { design.goals.push_back(LevelGoalInfo::Deserialize(item)); });
    // An element that yields no extension is dropped, yet it still counts in the item numbers of
    // later errors.
    ForEachItem(RequiredChild(root, "extensions"), [&](pugi::xml_node item) {
        if (auto info = LevelExtensionInfo::Deserialize(item)) design.extensions.push_back(std::move(*info));
    });
    ForEachItem(RequiredChild(root, "slots"),
                [&](pugi::xml_node item) { design.slots.push_back(SlotSettings::Deserialize(item)); });
    // The one optional group: without it the design keeps the empty list it was created with.
    if (pugi::xml_node group = root.child("bigObjects"))
        ForEachItem(group, [&](pugi::xml_node item) { design.bigObjects->push_back(BigObjectSettings::Deserialize(item)); });
    return design;
}

}  // namespace

cascade::area LevelDesign::activeArea() const { return cascade::area(int2{0, 0}, fieldSize); }

// With fieldSize (9, 9) and deepHeight 20, a deep level gives 9 by 20; when deep is false the same
// values give 9 by 9.
cascade::area LevelDesign::area() const {
    return cascade::area(int2{0, 0}, int2{fieldSize.x, deep ? deepHeight : fieldSize.y});
}

pugi::xml_node LevelDesign::Serialize(pugi::xml_node parent, const char* elementName) const {
    pugi::xml_node root = parent.append_child(elementName);
    // This form leaves strFileName out, so a design that had one compares unequal to itself after
    // being written and read back, until the name is set again.
    WriteLevelHeader(root, LevelHeaderForm::DesignFile, *this);

    SerializeParameters(root.append_child("parameters"), *parameters, "param");
    pugi::xml_node goalsElement = root.append_child("goals");
    for (const LevelGoalInfo& goal : goals) goal.Serialize(goalsElement, "goal");
    pugi::xml_node extensionsElement = root.append_child("extensions");
    for (const LevelExtensionInfo& extension : extensions) extension.Serialize(extensionsElement, "exten");
    pugi::xml_node slotsElement = root.append_child("slots");
    for (const SlotSettings& slot : slots) slot.Serialize(slotsElement, "slot");
    pugi::xml_node bigElement = root.append_child("bigObjects");
    for (const BigObjectSettings& big : *bigObjects) big.Serialize(bigElement, "bigObject");
    return root;
}

LevelDesign LevelDesign::Deserialize(pugi::xml_node element, std::string_view fileNameForMessages) {
    const std::string context =
        fileNameForMessages.empty() ? std::string("level design") : fmt::format("level file {}", fileNameForMessages);
    return WithContext(context, [&] { return Read(element); });
}

LevelDesign LevelDesign::LoadFromText(std::string_view xml, std::string_view fileNameForMessages) {
    pugi::xml_document document;
    LevelXml::Parse(document, xml,
                    fileNameForMessages.empty() ? std::string("level design")
                                                : fmt::format("level file {}", fileNameForMessages));
    return Deserialize(document.document_element(), fileNameForMessages);
}

// The document node serves as the parent, which makes the Level element the root that LoadFromText
// looks for.
std::string LevelDesign::ToXmlText() const {
    pugi::xml_document document;
    Serialize(document, "Level");
    return LevelXml::ToText(document);
}

LevelDesign LevelDesign::Clone() const {
    // Copying everything first means a new scalar field needs no line here. A new list whose items
    // have their own Clone does need one, or its items are merely copied.
    LevelDesign copy = *this;  // scalars, and the shared lists by pointer
    copy.slots.clear();
    copy.slots.reserve(slots.size());
    for (const SlotSettings& slot : slots) copy.slots.push_back(slot.Clone());
    copy.extensions.clear();
    copy.extensions.reserve(extensions.size());
    for (const LevelExtensionInfo& extension : extensions) copy.extensions.push_back(extension.Clone());
    // Cloned goals point at the same parameter lists, so a goal parameter changed through either
    // design shows in both.
    copy.goals.clear();
    copy.goals.reserve(goals.size());
    for (const LevelGoalInfo& goal : goals) copy.goals.push_back(goal.Clone());
    return copy;
}

bool LevelDesign::operator==(const LevelDesign& other) const {
    // A new field has to be added here by hand, or designs that differ only in it compare equal.
    // The order of list entries counts.
    return type == other.type && bonus == other.bonus && chipPhysic == other.chipPhysic &&
           randomizeColors == other.randomizeColors && *mask == *other.mask && strFileName == other.strFileName &&
           number == other.number && deep == other.deep && deepHeight == other.deepHeight &&
           colorCount == other.colorCount && firstStarScore == other.firstStarScore &&
           secondStarScore == other.secondStarScore && thirdStarScore == other.thirdStarScore &&
           *parameters == *other.parameters && goals == other.goals && extensions == other.extensions &&
           movesCount == other.movesCount && slots == other.slots && *bigObjects == *other.bigObjects &&
           fieldSize.x == other.fieldSize.x && fieldSize.y == other.fieldSize.y && path == other.path;
}

namespace {
struct SelectedDesign {
    std::shared_ptr<LevelDesign> design;
};
}  // namespace

// Returned by reference so that a caller can assign the selection as well as read it.
// SelectedDesign starts with a null pointer, so check it before use.
std::shared_ptr<LevelDesign>& LevelDesign::selected() { return WorldState::Of<SelectedDesign>().design; }

}  // namespace cascade
