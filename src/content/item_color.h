// Chip colours, stored in level files and saves by value.
#pragma once

#include <array>

#include "platform/math.h"

namespace cascade {

enum class ItemColor : int {
    Red = 0,
    Green = 1,
    Blue = 2,
    Yellow = 3,
    Purple = 4,
    Orange = 5,
    Unknown = 100,    // no colour chosen yet; stands for any colour
    Uncolored = 101,  // has no colour
    Universal = 102,  // matches every colour
};

namespace ItemColorUtils {

inline constexpr std::array<ItemColor, 9> allColors = {
    ItemColor::Red,    ItemColor::Green,   ItemColor::Blue,      ItemColor::Yellow,   ItemColor::Purple,
    ItemColor::Orange, ItemColor::Unknown, ItemColor::Uncolored, ItemColor::Universal};
inline constexpr std::array<ItemColor, 6> physiscalColors = {ItemColor::Red,    ItemColor::Green,  ItemColor::Blue,
                                                             ItemColor::Yellow, ItemColor::Purple, ItemColor::Orange};

constexpr bool IsPhysicalColor(ItemColor c) { return static_cast<int>(c) >= 0 && static_cast<int>(c) < 100; }
constexpr bool IsUnknown(ItemColor c) { return c == ItemColor::Unknown; }
constexpr bool IsUniversalColor(ItemColor c) { return c == ItemColor::Universal; }
constexpr bool IsColored(ItemColor c) { return IsPhysicalColor(c) || IsUnknown(c); }
constexpr bool IsMatchableColor(ItemColor c) { return IsPhysicalColor(c) || IsUniversalColor(c); }
constexpr bool IsMatchWith(ItemColor a, ItemColor b) {
    return IsMatchableColor(a) && IsMatchableColor(b) && (a == b || IsUniversalColor(a) || IsUniversalColor(b));
}

}  // namespace ItemColorUtils

namespace RealColors {

// The display colour of a physical colour; white for any other.
inline Color Get(ItemColor c) {
    switch (c) {
        case ItemColor::Red: return {0.67f, 0.0f, 0.03f, 1.0f};
        case ItemColor::Green: return {0.0f, 1.0f, 0.03f, 1.0f};
        case ItemColor::Blue: return {0.04f, 0.41f, 0.99f, 1.0f};
        case ItemColor::Yellow: return {1.0f, 0.97f, 0.0f, 1.0f};
        case ItemColor::Purple: return {0.95f, 0.09f, 0.98f, 1.0f};
        case ItemColor::Orange: return {1.0f, 0.33f, 0.0f, 1.0f};
        default: return Color::white();
    }
}

}  // namespace RealColors

}  // namespace cascade
