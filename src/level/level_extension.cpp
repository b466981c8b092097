/*
 * Keeps an extension's per-cell entries in a list, beside a map from cell to list position that is
 * built on the first lookup. The list is what gets saved, cloned and compared; the map has to
 * follow it, so code that edits slotParameters directly must call Refresh before the next lookup.
 * Reading resolves the prototype from the type attribute and then appends the body.
 * ILevelExtension uses the same body form for session saves.
 */
#include "level/level_extension.h"

#include "core/content.h"

namespace cascade {

CASCADE_REGISTER_PART(ILevelExtension, ILiveContent, CASCADE_NO_FIELDS)

LevelExtensionInfo::LevelExtensionInfo(ILevelExtension* extension) : prototype(extension) {}

void LevelExtensionInfo::BuildIndex() {
    index_.clear();
    std::vector<SlotExtension> unique;
    unique.reserve(slotParameters.size());
    // emplace refuses a cell it already holds, so the first entry wins: entries at (1,2), (3,4)
    // and (1,2) give positions 0 and 1, and the third is dropped. unique.size() is taken before
    // the push, so it is the position the entry is about to get.
    for (SlotExtension& slot : slotParameters)
        if (index_.emplace(KeyOf(slot.coord), unique.size()).second) unique.push_back(std::move(slot));
    slotParameters = std::move(unique);
    indexed_ = true;
}

SlotExtension* LevelExtensionInfo::GetSlot(int2 cell, bool createIfNeeded) {
    if (!indexed_) BuildIndex();
    const auto it = index_.find(KeyOf(cell));
    if (it != index_.end()) return &slotParameters[it->second];
    if (!createIfNeeded) return nullptr;
    // The position is recorded before the append: with three entries in the list, the new one is
    // at 3.
    index_.emplace(KeyOf(cell), slotParameters.size());
    return &slotParameters.emplace_back(cell);
}

void LevelExtensionInfo::SetSlot(int2 cell, std::optional<SlotExtension> value) {
    if (!indexed_) BuildIndex();
    const auto it = index_.find(KeyOf(cell));
    if (!value) {
        if (it == index_.end()) return;
        slotParameters.erase(slotParameters.begin() + static_cast<std::ptrdiff_t>(it->second));
        BuildIndex();  // positions after the removed entry moved
        return;
    }
    // Stored under this cell, such a value would make the map disagree with the entry's own coord,
    // and the next rebuild would file it elsewhere.
    if (value->coord.x != cell.x || value->coord.y != cell.y) return;
    if (it != index_.end()) {
        // Replacing in place keeps every position, so the index needs no rebuild.
        slotParameters[it->second] = std::move(*value);
    } else {
        index_.emplace(KeyOf(cell), slotParameters.size());
        slotParameters.push_back(std::move(*value));
    }
}

bool LevelExtensionInfo::ContainsSlot(const std::function<bool(const SlotExtension&)>& condition) {
    return FindSlot(condition) != nullptr;
}

SlotExtension* LevelExtensionInfo::FindSlot(const std::function<bool(const SlotExtension&)>& condition) {
    // The scan itself does not use the index; building it first drops duplicates, so condition
    // sees one entry per cell.
    if (!indexed_) BuildIndex();
    for (SlotExtension& slot : slotParameters)
        if (condition(slot)) return &slot;
    return nullptr;
}

void LevelExtensionInfo::ClearSlots() {
    slotParameters.clear();
    index_.clear();
    // An empty list and an empty map agree, so there is nothing left to rebuild.
    indexed_ = true;
}

void LevelExtensionInfo::SerializeContent(pugi::xml_node element) const {
    for (const SlotExtension& slot : slotParameters) slot.Serialize(element, "slot");
    SerializeParameters(element, levelParameters, "level");
}

// Adds to what the info already holds instead of replacing it. If an old and a new entry share a
// cell, the old one comes first and survives the next index build.
void LevelExtensionInfo::DeserializeContent(pugi::xml_node element) {
    int index = 0;
    for (pugi::xml_node child : element.children("slot")) {
        ++index;
        slotParameters.push_back(LevelXml::WithContext(LevelXml::ItemContext(index, element),
                                                       [&] { return SlotExtension::Deserialize(child); }));
    }
    LevelParameterList level = DeserializeParameters(element, "level");
    levelParameters.insert(levelParameters.end(), level.begin(), level.end());
    Refresh();
}

pugi::xml_node LevelExtensionInfo::Serialize(pugi::xml_node parent, const char* elementName) const {
    pugi::xml_node element = parent.append_child(elementName);
    const ILevelExtension* extension = prototype.get();
    // With no prototype there is no name to write, so the body is skipped too; reading such an
    // element back yields no extension.
    if (!extension) return element;
    element.append_attribute("type").set_value(extension->node()->name().c_str());
    SerializeContent(element);
    return element;
}

std::optional<LevelExtensionInfo> LevelExtensionInfo::Deserialize(pugi::xml_node element) {
    const auto type = LevelXml::Attribute(element, "type");
    if (!type) return std::nullopt;
    LevelExtensionInfo info(Content::GetPrefab<ILevelExtension>(*type));
    info.DeserializeContent(element);
    return info;
}

LevelExtensionInfo LevelExtensionInfo::Clone() const {
    LevelExtensionInfo copy;
    copy.prototype = prototype;
    copy.levelParameters = levelParameters;
    copy.slotParameters = slotParameters;
    return copy;
}

// Compares the lists as they stand, in order and with any duplicates a lookup has not yet dropped.
// Whether the index is built makes no difference by itself.
bool LevelExtensionInfo::operator==(const LevelExtensionInfo& other) const {
    return prototype == other.prototype && levelParameters == other.levelParameters &&
           slotParameters == other.slotParameters;
}

void ILevelExtension::Deserialize(pugi::xml_node element, LevelExtensionInfo& extensionInfo) {
    extensionInfo.DeserializeContent(element);
}

// An extension that keeps state outside info has to override this for that state to be saved.
void ILevelExtension::Serialize(pugi::xml_node element) { info.SerializeContent(element); }

}  // namespace cascade
