#include "platform/render/blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace cascade::render {
namespace {

constexpr int kPasses = 3;

// Radii of the three boxes whose sequence has the variance of a Gaussian of `sigma`.
std::array<int, kPasses> BoxRadii(float sigma) {
    const float ideal = std::sqrt(12.0f * sigma * sigma / kPasses + 1.0f);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const float m =
        (12.0f * sigma * sigma - kPasses * lower * lower - 4.0f * kPasses * lower - 3.0f * kPasses) /
        (-4.0f * lower - 4.0f);
    const int smaller = static_cast<int>(std::lround(m));
    std::array<int, kPasses> radii{};
    for (int i = 0; i < kPasses; ++i)
        radii[static_cast<std::size_t>(i)] = ((i < smaller ? lower : upper) - 1) / 2;
    return radii;
}

// One box pass over `count` samples of four channels, `stride` floats apart, from `in` to `out`.
void BoxLine(const float* in, float* out, int count, std::size_t stride, int radius) {
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int channel = 0; channel < 4; ++channel) {
        float sum = 0.0f;
        for (int i = 0; i < std::min(radius, count); ++i)
            sum += in[static_cast<std::size_t>(i) * stride + channel];
        for (int i = 0; i < count; ++i) {
            const int enter = i + radius, leave = i - radius - 1;
            if (enter < count) sum += in[static_cast<std::size_t>(enter) * stride + channel];
            if (leave >= 0) sum -= in[static_cast<std::size_t>(leave) * stride + channel];
            out[static_cast<std::size_t>(i) * stride + channel] = sum * scale;
        }
    }
}

}  // namespace

void GaussianBlur(Image& image, float sigma) {
    if (sigma < 0.5f || image.Empty()) return;
    const int w = image.Width(), h = image.Height();
    const std::size_t pixelCount = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<float> a(pixelCount * 4), b(pixelCount * 4);
    std::copy(image.Bytes(), image.Bytes() + a.size(), a.begin());
    const std::size_t rowFloats = static_cast<std::size_t>(w) * 4;
    for (const int radius : BoxRadii(sigma)) {
        for (std::size_t y = 0; y < static_cast<std::size_t>(h); ++y) {
            BoxLine(&a[y * rowFloats], &b[y * rowFloats], w, 4, radius);
        }
        for (std::size_t x = 0; x < static_cast<std::size_t>(w); ++x)
            BoxLine(&b[x * 4], &a[x * 4], h, rowFloats, radius);
    }
    const std::span<Rgba8> out = image.Pixels();
    for (std::size_t i = 0; i < pixelCount; ++i) {
        const auto byte = [&](std::size_t c) {
            return static_cast<std::uint8_t>(std::clamp(a[i * 4 + c] + 0.5f, 0.0f, 255.0f));
        };
        out[i] = {byte(0), byte(1), byte(2), byte(3)};
    }
}

}  // namespace cascade::render
