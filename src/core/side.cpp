/*
 * Moves a cell by a side's offset, so adding Side::Null leaves it where it is, and names sides for
 * stream output.
 */
#include "core/side.h"

#include <ostream>

namespace cascade {

int2 operator+(int2 a, Side side) {
    return a + Utils::ToInt2(side);
}

const char* ToString(Side side) {
    switch (side) {
        case Side::Null:
            return "Null";
        case Side::Right:
            return "Right";
        case Side::TopRight:
            return "TopRight";
        case Side::Top:
            return "Top";
        case Side::TopLeft:
            return "TopLeft";
        case Side::Left:
            return "Left";
        case Side::BottomLeft:
            return "BottomLeft";
        case Side::Bottom:
            return "Bottom";
        case Side::BottomRight:
            return "BottomRight";
    }
    // Reached by a number outside -1..7 cast to Side; callers still get a printable text, not a
    // null pointer.
    return "?";
}

std::ostream& operator<<(std::ostream& out, Side side) {
    return out << ToString(side);
}

}  // namespace cascade
