// SlotSettings: one existing slot of a level design, its cell and the ordered pieces placed in it.
#pragma once

#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/int2.h"
#include "level/slot_content.h"

namespace cascade {

struct SlotSettings {
    int2 position{0, 0};
    std::vector<SlotContent> content;

    SlotSettings() = default;
    explicit SlotSettings(int2 cell) : position(cell) {}

    // The first content of type Chip / Block; absent when none. Pointers stay valid until `content` changes.
    SlotContent* chip() { return FirstOfType(SlotContent::Type::Chip); }
    const SlotContent* chip() const { return FirstOfType(SlotContent::Type::Chip); }
    SlotContent* block() { return FirstOfType(SlotContent::Type::Block); }
    const SlotContent* block() const { return FirstOfType(SlotContent::Type::Block); }
    // Removes every content of that type, then appends `value` typed accordingly.
    void SetChip(SlotContent value) { ReplaceType(std::move(value), SlotContent::Type::Chip); }
    void SetBlock(SlotContent value) { ReplaceType(std::move(value), SlotContent::Type::Block); }
    // The block when there is one, else the chip.
    SlotContent* current() { return block() ? block() : chip(); }
    const SlotContent* current() const { return block() ? block() : chip(); }

    bool HasContent(std::string_view name) const { return GetSlotContent(name) != nullptr; }
    SlotContent* GetSlotContent(std::string_view name);
    const SlotContent* GetSlotContent(std::string_view name) const;

    // Appends a child `elementName` ("slot"): attribute "position", then one "c" per content.
    pugi::xml_node Serialize(pugi::xml_node parent, const char* elementName = "slot") const;
    // "position" is required; only "c" children are read.
    static SlotSettings Deserialize(pugi::xml_node element);
    // Copies every content, ordered as: the other contents, then the chip, then the block.
    SlotSettings Clone() const;

    bool operator==(const SlotSettings& other) const;

private:
    SlotContent* FirstOfType(SlotContent::Type type);
    const SlotContent* FirstOfType(SlotContent::Type type) const;
    void ReplaceType(SlotContent value, SlotContent::Type type);
};

}  // namespace cascade
