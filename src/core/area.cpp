/*
 * Lists a rectangle's cells column by column and writes it as text.
 */
#include "core/area.h"

#include <ostream>

namespace cascade {

std::vector<int2> area::GetPoints() const {
    std::vector<int2> points;
    // A zero or negative side skips the reserve, since its cast could give a huge count; the loops
    // then add nothing.
    if (size.x > 0 && size.y > 0) points.reserve(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    for (int x = left(); x <= right(); ++x) {
        for (int y = down(); y <= up(); ++y) points.emplace_back(x, y);
    }
    return points;
}

std::string area::ToString() const {
    return "position:" + position.ToString() + " size:" + size.ToString();
}

std::ostream& operator<<(std::ostream& out, const area& value) {
    return out << value.ToString();
}

}  // namespace cascade
