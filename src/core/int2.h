// int2: a cell of the field or an integer offset between cells. x grows to the right (columns),
// y grows upwards (rows). Level files store cells in the text form "(x, y)".
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace cascade {

enum class Side : int;  // core/side.h

struct int2 {
    int x = 0;
    int y = 0;

    constexpr int2() = default;
    constexpr int2(int x_, int y_) : x(x_), y(y_) {}

    static const int2 zero;
    static const int2 right;
    static const int2 up;
    static const int2 left;
    static const int2 down;
    static const int2 one;

    constexpr int2 operator+(int2 o) const { return {x + o.x, y + o.y}; }
    constexpr int2 operator-(int2 o) const { return {x - o.x, y - o.y}; }
    constexpr int2 operator-() const { return {-x, -y}; }
    constexpr int2 operator*(int n) const { return {x * n, y * n}; }
    int2& operator+=(int2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    int2& operator-=(int2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }

    // Ordered by x, then y, so cells can key ordered maps with a stable iteration order.
    constexpr auto operator<=>(const int2&) const = default;

    // Steps needed through straight sides only.
    constexpr int FourSideDistanceTo(int2 d) const { return Abs(x - d.x) + Abs(y - d.y); }
    // Steps needed through all eight sides.
    constexpr int EightSideDistanceTo(int2 d) const {
        const int dx = Abs(x - d.x);
        const int dy = Abs(y - d.y);
        return dx > dy ? dx : dy;
    }
    // Inside the inclusive rectangle [minX..maxX] x [minY..maxY].
    constexpr bool IsItHit(int minX, int minY, int maxX, int maxY) const {
        return minX <= x && x <= maxX && minY <= y && y <= maxY;
    }

    constexpr int2 GetClone() const { return *this; }

    // "(x, y)", e.g. "(3, -1)".
    std::string ToString() const;
    // Reads the first "(int,int)" found anywhere in the text, spaces allowed after the comma only.
    // Throws FormatError when there is none, std::out_of_range when a number does not fit 32 bits.
    static int2 Parse(std::string_view text);

    operator Vector2() const {
        return {static_cast<float>(x), static_cast<float>(y)};
    }  // NOLINT: implicit by design

private:
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
};

inline constexpr int2 int2::zero{0, 0};
inline constexpr int2 int2::right{1, 0};
inline constexpr int2 int2::up{0, 1};
inline constexpr int2 int2::left{-1, 0};
inline constexpr int2 int2::down{0, -1};
inline constexpr int2 int2::one{1, 1};

constexpr int2 operator*(int n, int2 a) {
    return a * n;
}

// The neighbouring cell in that direction (defined with the side helpers).
int2 operator+(int2 a, Side side);

std::ostream& operator<<(std::ostream& out, int2 value);

}  // namespace cascade

template <>
struct std::hash<cascade::int2> {
    std::size_t operator()(cascade::int2 v) const noexcept {
        const std::uint64_t packed = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.x)) << 32) |
                                     static_cast<std::uint32_t>(v.y);
        return std::hash<std::uint64_t>{}(packed);
    }
};
