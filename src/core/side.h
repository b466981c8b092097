// Side: the eight directions around a cell, counter-clockwise in 45-degree steps from Right, or
// none. The numbers are stored in files and rotated arithmetically, so they must not change.
// The helpers that turn, mirror and measure sides live in Utils.
#pragma once

#include <array>
#include <iosfwd>

#include "core/int2.h"

namespace cascade {

enum class Side : int {
    Null = -1,
    Right = 0,
    TopRight = 1,
    Top = 2,
    TopLeft = 3,
    Left = 4,
    BottomLeft = 5,
    Bottom = 6,
    BottomRight = 7,
};

const char* ToString(Side side);
std::ostream& operator<<(std::ostream& out, Side side);

namespace Utils {

// Neighbour loops run in this order.
inline constexpr std::array<Side, 8> allSides = {Side::Right,   Side::TopRight,   Side::Top,
                                                 Side::TopLeft, Side::Left,       Side::BottomLeft,
                                                 Side::Bottom,  Side::BottomRight};
inline constexpr std::array<Side, 4> straightSides = {Side::Right, Side::Top, Side::Left, Side::Bottom};
inline constexpr std::array<Side, 4> slantedSides = {Side::TopRight, Side::TopLeft, Side::BottomLeft,
                                                     Side::BottomRight};

inline constexpr float sin45 = 0.7071f;

// (side + steps) wrapped into 0..7; a step is 45 degrees counter-clockwise, negative turns clockwise.
// Null is treated as its value -1, like any other side, so it lands on a real direction.
constexpr Side RotateSide(Side side, int steps) {
    const long long turned = (static_cast<long long>(side) + steps) % 8;
    return static_cast<Side>(turned < 0 ? turned + 8 : turned);
}

// The opposite direction; Null stays Null.
constexpr Side MirrorSide(Side side) {
    if (side == Side::Null) return Side::Null;
    return RotateSide(side, 4);
}

// Right, Top, Left and Bottom.
constexpr bool IsStraight(Side side) {
    const int v = static_cast<int>(side);
    return v >= 0 && v % 2 == 0;
}

constexpr bool IsNotNull(Side side) {
    return side != Side::Null;
}

constexpr int X(Side side) {
    switch (side) {
        case Side::Right:
        case Side::TopRight:
        case Side::BottomRight:
            return 1;
        case Side::TopLeft:
        case Side::Left:
        case Side::BottomLeft:
            return -1;
        default:
            return 0;
    }
}

constexpr int Y(Side side) {
    switch (side) {
        case Side::TopRight:
        case Side::Top:
        case Side::TopLeft:
            return 1;
        case Side::BottomLeft:
        case Side::Bottom:
        case Side::BottomRight:
            return -1;
        default:
            return 0;
    }
}

// The offset to the neighbouring cell; (0,0) for Null.
constexpr int2 ToInt2(Side side) {
    return {X(side), Y(side)};
}

// The horizontal part of a direction: Right, Left, or Null for Top, Bottom and Null.
constexpr Side Horizontal(Side side) {
    const int x = X(side);
    return x > 0 ? Side::Right : (x < 0 ? Side::Left : Side::Null);
}

// The vertical part of a direction: Top, Bottom, or Null for Right, Left and Null.
constexpr Side Vertical(Side side) {
    const int y = Y(side);
    return y > 0 ? Side::Top : (y < 0 ? Side::Bottom : Side::Null);
}

// Degrees counter-clockwise from +x; 0 for Null.
constexpr float ToAngle(Side side) {
    if (side == Side::Null) return 0.0f;
    return static_cast<float>(static_cast<int>(side) * 45);
}

// Cosine and sine of ToAngle, exact on the axes and sin45 on the diagonals; 0 for Null.
constexpr float Cos(Side side) {
    const int x = X(side);
    if (x == 0) return 0.0f;
    const float magnitude = IsStraight(side) ? 1.0f : sin45;
    return x > 0 ? magnitude : -magnitude;
}

constexpr float Sin(Side side) {
    const int y = Y(side);
    if (y == 0) return 0.0f;
    const float magnitude = IsStraight(side) ? 1.0f : sin45;
    return y > 0 ? magnitude : -magnitude;
}

}  // namespace Utils

}  // namespace cascade
