/*
 * Applies two level extensions to the live slots: one cuts the links between neighbours that have
 * a wall between them, the other replaces the slots' falling directions. Both read per-cell flags
 * from the extension info, change the slots, and then call CulculateFallingSlot so that falling
 * follows the new state.
 */
#include "field/wall.h"

#include <set>

#include "core/side.h"
#include "field/slot.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(Wall, ILevelExtension, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(AntiGravitation, ILevelExtension, CASCADE_NO_FIELDS)

namespace {

bool FlagAt(LevelExtensionInfo& info, int2 cell, const char* key) {
    const SlotExtension* entry = info.GetSlot(cell);
    if (!entry) return false;
    const LevelParameter* p = entry->FindParameterByName(key);
    return p && p->Bool();
}

const char* SideName(Side side) {
    switch (side) {
        case Side::Right: return "Right";
        case Side::Top: return "Top";
        case Side::Left: return "Left";
        case Side::Bottom: return "Bottom";
        default: return "";
    }
}

}  // namespace

void Wall::Setup(LevelExtensionInfo& extensionInfo) {
    std::set<int2> designed;
    if (const SessionInfo* session = SessionInfo::current())
        for (const SlotSettings& s : session->design().slots) designed.insert(s.position);

    // Between c and its neighbour on a straight side, the wall is stored on the upper (Top/Bottom)
    // or the right (Left/Right) cell of the pair.
    auto wallBetween = [&](int2 c, Side side) {
        const int2 other = c + side;
        // Without a session the designed set is empty, so no wall is found.
        if (!designed.count(c) || !designed.count(other)) return false;
        const bool vertical = side == Side::Top || side == Side::Bottom;
        // The wall between (2, 3) and (2, 4) is read from (2, 4) under "h", whichever of the two
        // asks, so both sides get the same answer.
        const int2 storage = vertical ? (c.y > other.y ? c : other) : (c.x > other.x ? c : other);
        return FlagAt(extensionInfo, storage, vertical ? horizKey : vertKey);
    };

    horizontalWalls.clear();
    verticalWalls.clear();
    const std::vector<Slot*> slots = Slot::all();
    for (Slot* slot : slots) {
        for (Side side : Utils::straightSides) {
            if (!Slot::HasSlot(slot->position + side) || !wallBetween(slot->position, side)) continue;
            slot->SetNearSlot(side, nullptr);
            // A wall is met from both its cells; recording it from Top and Left alone lists it
            // once.
            if (side == Side::Top) horizontalWalls.push_back(slot->position + int2::up);
            if (side == Side::Left) verticalWalls.push_back(slot->position);
        }
    }
    // A separate pass, so that no slot is worked out while links are still being cut.
    for (Slot* slot : slots) slot->CulculateFallingSlot();
}

void AntiGravitation::Setup(LevelExtensionInfo& extensionInfo) {
    for (Slot* slot : Slot::all()) {
        // Cleared before the lookup, so a slot without an entry loses the directions it had.
        slot->falling.clear();
        const SlotExtension* entry = extensionInfo.GetSlot(slot->position);
        if (!entry) continue;
        for (Side side : Utils::straightSides) {
            const LevelParameter* p = entry->FindParameterByName(SideName(side));
            if (p && p->Bool()) slot->falling.emplace_back(side, nullptr);
        }
        slot->CulculateFallingSlot();
    }
}

}  // namespace cascade
