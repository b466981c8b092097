// Places rectangles in a fixed area by the skyline bottom-left rule: the packed area is kept as a
// staircase of top edges, and each rectangle goes where its bottom (y grows downward) ends up highest,
// then leftmost. Good for sets of mostly similar pictures, and cheap.
#pragma once

#include <optional>
#include <vector>

#include "platform/render/image.h"

namespace cascade::render {

class SkylinePacker {
public:
    SkylinePacker(int width, int height);

    // Where a width x height rectangle goes, or nothing if it no longer fits.
    std::optional<PixelRect> Insert(int width, int height);

private:
    struct Segment {
        int x = 0, y = 0, width = 0;  // a piece of the staircase: the area below y is taken
    };

    // The lowest top at which a rectangle of this width can sit starting at segment `index`, or -1.
    int FitAt(std::size_t index, int width, int height) const;
    void Place(std::size_t index, const PixelRect& rect);

    int width_;
    int height_;
    std::vector<Segment> skyline_;
};

}  // namespace cascade::render
