// PNG files for screenshots, previews and tests. The file holds straight alpha (as PNG requires); images
// in memory hold premultiplied alpha, so writing divides and reading multiplies.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/render/image.h"

namespace cascade::render {

// A file that cannot be written, or bytes that are not a PNG this reader takes.
class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An 8-bit RGBA PNG of the image.
std::vector<std::uint8_t> EncodePng(const Image& image);
// Reads 8-bit greyscale, grey+alpha, RGB, RGBA and palette PNGs (non-interlaced), checking every CRC.
Image DecodePng(std::span<const std::uint8_t> bytes);

void WritePng(const Image& image, const std::filesystem::path& path);
Image ReadPng(const std::filesystem::path& path);

}  // namespace cascade::render
