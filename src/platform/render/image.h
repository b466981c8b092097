// An RGBA image with 8-bit channels and PREMULTIPLIED alpha: the colour channels are already multiplied
// by alpha (r, g, b <= a), so "source over" is dst = src + dst * (1 - src.a) and bilinear filtering never
// bleeds the colour of transparent pixels. Rows run top to bottom, four bytes a pixel, no row padding:
// the layout a texture upload takes as it is (first row = v 0).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math.h"

namespace cascade::render {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

// A straight (not premultiplied) colour, clamped to 0..1, as a premultiplied pixel.
Rgba8 Premultiply(Color straight);
// The straight colour of a premultiplied pixel; a fully transparent pixel is transparent black.
Color Unpremultiply(Rgba8 pixel);

// An axis-aligned rectangle of whole pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    constexpr int Right() const { return x + width; }
    constexpr int Bottom() const { return y + height; }
    constexpr bool Empty() const { return width <= 0 || height <= 0; }
    constexpr bool Overlaps(const PixelRect& o) const {
        return !Empty() && !o.Empty() && x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
    }
    constexpr bool Contains(const PixelRect& o) const {
        return o.x >= x && o.y >= y && o.Right() <= Right() && o.Bottom() <= Bottom();
    }
    constexpr bool operator==(const PixelRect&) const = default;
};

class Image {
public:
    Image() = default;
    // Throws std::invalid_argument for a negative size.
    Image(int width, int height, Rgba8 fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    PixelRect Bounds() const { return {0, 0, width_, height_}; }

    Rgba8& At(int x, int y) { return pixels_[Index(x, y)]; }
    const Rgba8& At(int x, int y) const { return pixels_[Index(x, y)]; }
    Rgba8* Row(int y) { return pixels_.data() + Index(0, y); }
    const Rgba8* Row(int y) const { return pixels_.data() + Index(0, y); }
    std::span<Rgba8> Pixels() { return pixels_; }
    std::span<const Rgba8> Pixels() const { return pixels_; }
    // width * height * 4 bytes, r g b a per pixel.
    const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }

    void Fill(Rgba8 pixel);
    // Copies `source` with its top-left corner at (x, y), replacing what is there; clipped to this image.
    void Blit(const Image& source, int x, int y);
    // The part of this image inside `rect` (clipped to the image).
    Image Cropped(PixelRect rect) const;

    bool operator==(const Image&) const = default;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba8> pixels_;
};

static_assert(sizeof(Rgba8) == 4, "pixels are packed for texture uploads");

}  // namespace cascade::render
