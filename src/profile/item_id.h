// ItemID: the kinds of things the player's inventory counts, stored by their numbers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace cascade {

enum class ItemID {
    coin = 0,
    life = 1,
    lifeslot = 2,
    noads = 3,
    extramoves = 10,
    paint = 11,
    surprise = 12,
    pearl = 13,
    spin = 14,
    glove = 100,
    firework = 101,
    tornado = 102,
};

// Every kind, in ascending order of number.
inline constexpr std::array<ItemID, 12> kAllItemIDs{
    ItemID::coin,  ItemID::life,     ItemID::lifeslot, ItemID::noads, ItemID::extramoves, ItemID::paint,
    ItemID::surprise, ItemID::pearl, ItemID::spin,     ItemID::glove, ItemID::firework,   ItemID::tornado};

// The kind's name ("coin"); a number that names no kind is written as its decimal text.
std::string ItemName(ItemID item);
std::optional<ItemID> ItemFromName(std::string_view name);
bool IsKnownItem(int number);

}  // namespace cascade
