/*
 * Keeps the lower boundary of the filled area as segments ordered by x that together span the
 * whole width. Insert tries each segment's left end through FitAt and keeps the best spot, then
 * Place updates the staircase. Space is never given back, including gaps covered by a wider
 * rectangle.
 */
#include "platform/render/skyline_packer.h"

#include <algorithm>

namespace cascade::render {

SkylinePacker::SkylinePacker(int width, int height) : width_(width), height_(height) {
    skyline_.push_back({0, 0, width});
}

int SkylinePacker::FitAt(std::size_t index, int width, int height) const {
    const int x = skyline_[index].x;
    if (x + width > width_) return -1;
    int top = 0;
    // The largest y spanned decides: over segments at y 10 and 30 the rectangle starts at 30.
    for (std::size_t i = index; i < skyline_.size() && skyline_[i].x < x + width; ++i)
        top = std::max(top, skyline_[i].y);
    return top + height <= height_ ? top : -1;
}

std::optional<PixelRect> SkylinePacker::Insert(int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    std::optional<std::size_t> best;
    PixelRect placed;
    for (std::size_t i = 0; i < skyline_.size(); ++i) {
        const int top = FitAt(i, width, height);
        if (top < 0) continue;
        if (!best || top + height < placed.Bottom() ||
            (top + height == placed.Bottom() && skyline_[i].x < placed.x)) {
            best = i;
            placed = {skyline_[i].x, top, width, height};
        }
    }
    if (!best) return std::nullopt;
    Place(*best, placed);
    return placed;
}

void SkylinePacker::Place(std::size_t index, const PixelRect& rect) {
    skyline_.insert(skyline_.begin() + static_cast<std::ptrdiff_t>(index),
                    {rect.x, rect.Bottom(), rect.width});
    // Segments now under the new one shrink from the left or go.
    for (std::size_t i = index + 1; i < skyline_.size();) {
        // A 60 wide rectangle at x 0 over segments 0..40 and 40..100 erases the first (covered 60)
        // and trims the second by 20 to 60..100.
        Segment& s = skyline_[i];
        const int covered = rect.Right() - s.x;
        if (covered <= 0) break;
        if (covered < s.width) {
            s.x += covered;
            s.width -= covered;
            break;
        }
        skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Neighbours at the same height become one segment.
    for (std::size_t i = 0; i + 1 < skyline_.size();) {
        if (skyline_[i].y == skyline_[i + 1].y) {
            // The index stays put after a merge, so a third segment at the same y joins too.
            skyline_[i].width += skyline_[i + 1].width;
            skyline_.erase(skyline_.begin() + static_cast<std::ptrdiff_t>(i + 1));
        } else {
            ++i;
        }
    }
}

}  // namespace cascade::render
