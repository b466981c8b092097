// BigObjectSettings: a piece that covers several slots, anchored at one cell.
#pragma once

#include <pugixml.hpp>

#include "core/int2.h"
#include "level/slot_content.h"

namespace cascade {

struct BigObjectSettings {
    SlotContent content;
    int2 position{0, 0};

    BigObjectSettings() = default;
    BigObjectSettings(SlotContent objectContent, int2 anchor) : content(std::move(objectContent)), position(anchor) {}

    // Appends a child `elementName` ("bigObject"): attribute "position", then one "c".
    pugi::xml_node Serialize(pugi::xml_node parent, const char* elementName = "bigObject") const;
    // "position" and the "c" child are required.
    static BigObjectSettings Deserialize(pugi::xml_node element);
    BigObjectSettings Clone() const { return *this; }

    bool operator==(const BigObjectSettings& other) const {
        return content == other.content && position.x == other.position.x && position.y == other.position.y;
    }
};

}  // namespace cascade
