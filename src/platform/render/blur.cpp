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

// The smallest rectangle holding every pixel that is not fully transparent (empty if there is none).
PixelRect VisibleBounds(const Image& image) {
    int x0 = image.Width(), y0 = image.Height(), x1 = 0, y1 = 0;
    for (int y = 0; y < image.Height(); ++y) {
        const Rgba8* row = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            if (row[x].a == 0 && row[x].r == 0 && row[x].g == 0 && row[x].b == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y + 1);
        }
    }
    return x1 > x0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

// Planes of four floats a pixel over one rectangle of the image.
struct Planes {
    int width = 0, height = 0;
    std::vector<float> values;

    float* Row(int y) {
        return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    }
};

// Adds `k` times pixel `from` (four floats) to the running sum.
inline void AddPixel(float* sum, const float* from, float k) {
    for (int c = 0; c < 4; ++c) sum[c] += k * from[c];
}

// Box average along each row; outside the rectangle counts as transparent.
void HorizontalPass(Planes& in, Planes& out, int radius) {
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    const int w = in.width;
    for (int y = 0; y < in.height; ++y) {
        const float* __restrict src = in.Row(y);
        float* __restrict dst = out.Row(y);
        float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (int i = 0; i < std::min(radius, w); ++i) AddPixel(sum, src + 4 * i, 1.0f);
        for (int x = 0; x < w; ++x) {
            if (x + radius < w) AddPixel(sum, src + 4 * (x + radius), 1.0f);
            if (x - radius - 1 >= 0) AddPixel(sum, src + 4 * (x - radius - 1), -1.0f);
            for (int c = 0; c < 4; ++c) dst[4 * x + c] = sum[c] * scale;
        }
    }
}

// sum[i] += k * row[i] for a whole row.
void AddRow(float* __restrict sum, const float* __restrict row, std::size_t n, float k) {
    for (std::size_t i = 0; i < n; ++i) sum[i] += k * row[i];
}

// Box average down each column, a whole row of running sums at a time so memory is read in order.
void VerticalPass(Planes& in, Planes& out, int radius) {
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    const int h = in.height;
    const std::size_t n = static_cast<std::size_t>(in.width) * 4;
    std::vector<float> sum(n, 0.0f);
    for (int y = 0; y < std::min(radius, h); ++y) AddRow(sum.data(), in.Row(y), n, 1.0f);
    for (int y = 0; y < h; ++y) {
        if (y + radius < h) AddRow(sum.data(), in.Row(y + radius), n, 1.0f);
        if (y - radius - 1 >= 0) AddRow(sum.data(), in.Row(y - radius - 1), n, -1.0f);
        float* __restrict dst = out.Row(y);
        const float* __restrict total = sum.data();
        for (std::size_t i = 0; i < n; ++i) dst[i] = total[i] * scale;
    }
}

}  // namespace

void GaussianBlur(Image& image, float sigma) {
    if (!(sigma >= 0.5f) || image.Empty()) return;  // NaN included
    // Beyond this the boxes are wider than any image, and their sizes would overflow.
    sigma = std::min(sigma, 4096.0f);
    const std::array<int, kPasses> radii = BoxRadii(sigma);
    const PixelRect visible = VisibleBounds(image);
    if (visible.Empty()) return;
    // Only the visible part and as far as the boxes spread it can change.
    const int spread = radii[0] + radii[1] + radii[2];
    const int x0 = std::max(0, visible.x - spread), y0 = std::max(0, visible.y - spread);
    const int x1 = std::min(image.Width(), visible.Right() + spread);
    const int y1 = std::min(image.Height(), visible.Bottom() + spread);
    Planes a{x1 - x0, y1 - y0, {}}, b{x1 - x0, y1 - y0, {}};
    a.values.resize(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height) * 4);
    b.values.resize(a.values.size());
    for (int y = 0; y < a.height; ++y) {
        const std::uint8_t* src = &image.Row(y0 + y)[x0].r;
        std::copy(src, src + 4 * a.width, a.Row(y));
    }
    for (const int radius : radii) {
        HorizontalPass(a, b, radius);
        VerticalPass(b, a, radius);
    }
    for (int y = 0; y < a.height; ++y) {
        const float* src = a.Row(y);
        Rgba8* dst = image.Row(y0 + y) + x0;
        const auto byte = [](float v) {
            return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
        };
        for (int x = 0; x < a.width; ++x) {
            dst[x] = {byte(src[4 * x]), byte(src[4 * x + 1]), byte(src[4 * x + 2]), byte(src[4 * x + 3])};
        }
    }
}

}  // namespace cascade::render
