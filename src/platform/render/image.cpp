/*
 * Converts between straight float colours and premultiplied bytes, and copies blocks of pixels
 * between images. The copying methods work out their bounds first and then move whole row spans,
 * because Row itself checks nothing.
 */
#include "platform/render/image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace cascade::render {
namespace {

std::uint8_t ToByte(float v) {
    // Rounds to nearest instead of truncating: 0.5 gives 127.5, stored as 128.
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

}  // namespace

Rgba8 Premultiply(Color straight) {
    const float a = Clamp01(straight.a);
    return {ToByte(straight.r * a), ToByte(straight.g * a), ToByte(straight.b * a), ToByte(a)};
}

Color Unpremultiply(Rgba8 pixel) {
    if (pixel.a == 0) return Color::clear();
    // The 255s of channel and alpha cancel, so r 64 with a 128 gives 0.5. Alpha 0 has returned
    // above, before the division.
    const float k = 1.0f / static_cast<float>(pixel.a);
    return {std::min(1.0f, pixel.r * k), std::min(1.0f, pixel.g * k), std::min(1.0f, pixel.b * k),
            pixel.a / 255.0f};
}

Image::Image(int width, int height, Rgba8 fill) : width_(width), height_(height) {
    // Must come before the allocation: a negative int cast to size_t would ask for a huge buffer.
    if (width < 0 || height < 0) {
        throw std::invalid_argument("image size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is negative");
    }
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

void Image::Fill(Rgba8 pixel) {
    std::fill(pixels_.begin(), pixels_.end(), pixel);
}

void Image::Blit(const Image& source, int x, int y) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + source.width_), y1 = std::min(height_, y + source.height_);
    for (int row = y0; row < y1; ++row) {
        // With x = -3, x0 is 0 and copying starts at source column 3.
        const Rgba8* from = source.Row(row - y) + (x0 - x);
        std::copy(from, from + (x1 - x0), Row(row) + x0);
    }
}

Image Image::Cropped(PixelRect rect) const {
    const int x0 = std::clamp(rect.x, 0, width_), y0 = std::clamp(rect.y, 0, height_);
    // The lower bound x0 keeps the size from going negative, which the constructor rejects: at
    // width 10, a rect from 12 to 17 gives 10 and 10, an empty image.
    const int x1 = std::clamp(rect.Right(), x0, width_), y1 = std::clamp(rect.Bottom(), y0, height_);
    Image out(x1 - x0, y1 - y0);
    for (int row = y0; row < y1; ++row) std::copy(Row(row) + x0, Row(row) + x1, out.Row(row - y0));
    return out;
}

}  // namespace cascade::render
