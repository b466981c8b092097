// Level extensions: walls, anti-gravity areas, the tutorial dialogue... A design names each one's
// prototype with its level-wide values and its values per cell (LevelExtensionInfo); the live piece
// (ILevelExtension) is emitted from the prototype when the field is built and set up from the info.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/int2.h"
#include "core/live_content.h"
#include "level/level_parameter.h"
#include "level/slot_extension.h"
#include "platform/scene/handle.h"

namespace cascade {

class ILevelExtension;

class LevelExtensionInfo {
public:
    // The extension's prototype in the registry; absent for an unknown name.
    Handle<ILevelExtension> prototype;
    // Values that apply to the whole level.
    LevelParameterList levelParameters;
    // At most one entry per cell once the index is built (see GetSlot).
    std::vector<SlotExtension> slotParameters;

    LevelExtensionInfo() = default;
    explicit LevelExtensionInfo(ILevelExtension* extension);

    // The entry at `cell`. The first lookup keeps only the first entry of each cell (in list order) and
    // builds the index. A missing cell gives absent, or with `createIfNeeded` a new empty entry appended
    // to the list. The pointer stays valid until the list changes.
    SlotExtension* GetSlot(int2 cell, bool createIfNeeded = false);
    // Absent `value` removes the cell's entry; a value for another cell is ignored; otherwise the value
    // replaces the cell's entry (or is appended when there is none).
    void SetSlot(int2 cell, std::optional<SlotExtension> value);
    // Whether any / the first indexed entry, in list order, fulfils `condition`.
    bool ContainsSlot(const std::function<bool(const SlotExtension&)>& condition);
    SlotExtension* FindSlot(const std::function<bool(const SlotExtension&)>& condition);
    // Empties the list and the index.
    void ClearSlots();
    // Drops the index; the next lookup rebuilds it from the list.
    void Refresh() { indexed_ = false; index_.clear(); }

    // The level-wide parameter of that name, appended empty when missing.
    LevelParameter& LevelParameterByName(std::string_view name) { return FindOrAddParameter(levelParameters, name); }

    // Iterating yields the slot entries.
    auto begin() { return slotParameters.begin(); }
    auto end() { return slotParameters.end(); }
    auto begin() const { return slotParameters.begin(); }
    auto end() const { return slotParameters.end(); }

    // The body of the element: one "slot" per entry (attribute "coord", "param" children), then one
    // "level" per level-wide parameter.
    void SerializeContent(pugi::xml_node element) const;
    void DeserializeContent(pugi::xml_node element);
    // Appends a child `elementName` ("exten"): empty when the prototype is absent, else attribute "type"
    // then the body.
    pugi::xml_node Serialize(pugi::xml_node parent, const char* elementName = "exten") const;
    // An element without "type" yields no extension; an unknown name gives an absent prototype.
    static std::optional<LevelExtensionInfo> Deserialize(pugi::xml_node element);
    // Copies the entries and the level parameters; the index is rebuilt on the next lookup.
    LevelExtensionInfo Clone() const;

    bool operator==(const LevelExtensionInfo& other) const;

private:
    using Key = std::pair<int, int>;
    static Key KeyOf(int2 cell) { return {cell.x, cell.y}; }
    void BuildIndex();

    // cell → position in slotParameters
    std::map<Key, std::size_t> index_;
    bool indexed_ = false;
};

class ILevelExtension : public ILiveContent {
    CASCADE_PART(ILevelExtension)
public:
    using Info = LevelExtensionInfo;

    // Given by the field builder before Setup.
    LevelExtensionInfo info;

    // Called when the field is built.
    virtual void Setup(LevelExtensionInfo& extensionInfo) = 0;
    // Session save: fills `extensionInfo` from the extension's element. The base reads the "slot" and
    // "level" children, the form Serialize writes.
    virtual void Deserialize(pugi::xml_node element, LevelExtensionInfo& extensionInfo);
    // Session save: writes the extension's state into its element. The base writes its info's body.
    virtual void Serialize(pugi::xml_node element);
};

}  // namespace cascade
