// area: an axis-aligned rectangle of cells, inclusive on all sides.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "core/int2.h"

namespace cascade {

struct area {
    int2 position;          // the lower-left cell (smallest x and y)
    int2 size = int2::one;  // width and height in cells

    constexpr area() = default;
    constexpr explicit area(int2 position_) : position(position_) {}
    constexpr area(int2 position_, int2 size_) : position(position_), size(size_) {}

    constexpr int left() const { return position.x; }
    constexpr int down() const { return position.y; }
    constexpr int right() const { return position.x + size.x - 1; }
    constexpr int up() const { return position.y + size.y - 1; }
    constexpr int width() const { return size.x; }
    constexpr int height() const { return size.y; }

    constexpr bool IsItInclude(int2 point) const {
        return left() <= point.x && point.x <= right() && down() <= point.y && point.y <= up();
    }
    constexpr bool IsItInclude(const area& sub) const {
        return left() <= sub.left() && sub.right() <= right() && down() <= sub.down() && sub.up() <= up();
    }
    constexpr bool IsItIntersect(const area& sub) const {
        return Max(left(), sub.left()) <= Min(right(), sub.right()) &&
               Max(down(), sub.down()) <= Min(up(), sub.up());
    }

    // Every cell: x outer from left to right, y inner from down to up.
    std::vector<int2> GetPoints() const;

    constexpr bool operator==(const area&) const = default;

    // "position:(x, y) size:(w, h)", for logs.
    std::string ToString() const;

private:
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
};

std::ostream& operator<<(std::ostream& out, const area& value);

}  // namespace cascade
