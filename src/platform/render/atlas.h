// One texture holding many named pictures. Each picture sits in its own cell with `padding` pixels of
// its edge repeated around it, so bilinear filtering at the picture's edge never reads a neighbour.
// The texture is a power of two on each side (square or twice as wide as tall), at most `maxSize`.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/image.h"

namespace cascade::render {

// Pictures that cannot be packed: too many or too large for the maximum size, empty, or named twice.
class AtlasError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AtlasPicture {
    std::string name;
    Image image;
};

// Where a picture is: its pixels in the atlas image, and the same rectangle in texture coordinates
// (u to the right, v downward from the first row, 0..1; u0, v0 the top-left corner).
struct AtlasRegion {
    PixelRect pixels;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
};

struct AtlasOptions {
    int padding = 2;
    int maxSize = 4096;
};

class Atlas {
public:
    using RegionMap = std::map<std::string, AtlasRegion, std::less<>>;

    Atlas() = default;
    Atlas(Image image, RegionMap regions) : image_(std::move(image)), regions_(std::move(regions)) {}

    const Image& GetImage() const { return image_; }
    const AtlasRegion* Find(std::string_view name) const;
    // Throws AtlasError naming the picture when it is not in the atlas.
    const AtlasRegion& Get(std::string_view name) const;
    const RegionMap& Regions() const { return regions_; }

private:
    Image image_;
    RegionMap regions_;
};

// Packs the pictures into the smallest atlas that holds them all, tallest first (ties by name, so the
// result depends only on the pictures).
Atlas PackAtlas(std::vector<AtlasPicture> pictures, const AtlasOptions& options = {});

}  // namespace cascade::render
