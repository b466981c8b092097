/*
 * Paints paths and images into the target through coverage, clip and source-over blending. Fill
 * and Stroke flatten the path into device pixels, load the shared rasterizer and hand over to
 * Composite, which blends the swept spans. ClipPath uses the same sweep but writes a mask, which
 * later painting reads through ClipAt. DrawImage skips the rasterizer and blends pixel by pixel.
 */
#include "platform/render/canvas.h"

#include <algorithm>
#include <stdexcept>

#include "platform/render/stroker.h"

namespace cascade::render {
namespace {

// Coverage below this is not worth a pixel write (less than a quarter of one 8-bit step).
constexpr float kMinCoverage = 1.0f / 1024.0f;

// source and keep run from 0 to 1, dest from 0 to 255. Adding 0.5 rounds to nearest, and the cap
// stops a sum just over 255 from overflowing the byte. Half-covered white over black gives 127.5 +
// 0.5 = 128.
std::uint8_t Over(float source, std::uint8_t dest, float keep) {
    return static_cast<std::uint8_t>(
        std::min(255.0f, source * 255.0f + static_cast<float>(dest) * keep + 0.5f));
}

// Source over for premultiplied colours: d = s + d * (1 - s.a).
inline void BlendPixel(Rgba8& d, PremulColor s) {
    const float keep = 1.0f - s.a;
    d = {Over(s.r, d.r, keep), Over(s.g, d.g, keep), Over(s.b, d.b, keep), Over(s.a, d.a, keep)};
}

}  // namespace

Canvas::Canvas(Image& target) : target_(target) {}

void Canvas::Save() {
    // Copies the whole clip mask too, so a Save under a clip costs a byte per pixel.
    saved_.push_back(state_);
}

void Canvas::Restore() {
    if (saved_.empty()) throw std::logic_error("Canvas::Restore without a matching Save");
    state_ = std::move(saved_.back());
    saved_.pop_back();
}

float Canvas::ClipAt(int x, int y) const {
    if (state_.clip.empty()) return 1.0f;
    return state_.clip[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) +
                       static_cast<std::size_t>(x)] /
           255.0f;
}

void Canvas::ClipPath(const Path& path) {
    std::vector<std::uint8_t> clip(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()), 0);
    rasterizer_.Reset();
    rasterizer_.AddPolylines(path.Flatten(state_.transform, kTolerance));
    rasterizer_.Sweep(target_.Bounds(), [&](int y, int x0, std::span<const float> coverage) {
        for (std::size_t i = 0; i < coverage.size(); ++i) {
            const int x = x0 + static_cast<int>(i);
            // Multiplying by the old clip means it can only narrow: coverage 0.5 over an old value
            // of 128 stores 64. ClipAt still reads the old mask here, so the new one must be
            // installed only after the sweep. Pixels the sweep does not reach stay 0.
            const float inside = coverage[i] * ClipAt(x, y);
            clip[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) +
                 static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(inside * 255.0f + 0.5f);
        }
    });
    state_.clip = std::move(clip);
}

void Canvas::Fill(const Path& path, const Paint& paint) {
    rasterizer_.Reset();
    rasterizer_.AddPolylines(path.Flatten(state_.transform, kTolerance));
    Composite(PaintSampler(paint, state_.transform));
}

void Canvas::Stroke(const Path& path, const Paint& paint, float width) {
    // The flattened points are already in device pixels, so the width must be scaled to match:
    // width 4 under Scale(2, 8) has mean scale 4 and half-width 8.
    const float half = 0.5f * width * state_.transform.MeanScale();
    // Outlines of all the polylines share one sweep, so translucent paint is not blended twice
    // where they cross.
    std::vector<Polyline> outline;
    for (const Polyline& line : path.Flatten(state_.transform, kTolerance)) {
        StrokeOutline(line, half, kTolerance, outline);
    }
    rasterizer_.Reset();
    rasterizer_.AddPolylines(outline);
    Composite(PaintSampler(paint, state_.transform));
}

void Canvas::Composite(const PaintSampler& sampler) {
    rasterizer_.Sweep(target_.Bounds(), [&](int y, int x0, std::span<const float> coverage) {
        const int count = static_cast<int>(coverage.size());
        if (!sampler.IsUniform()) {
            row_.resize(coverage.size());
            sampler.SampleRow(y, x0, count, row_.data());
        }
        Rgba8* dest = target_.Row(y) + x0;
        for (int i = 0; i < count; ++i) {
            const float k = coverage[static_cast<std::size_t>(i)] * ClipAt(x0 + i, y);
            if (k < kMinCoverage) continue;
            const PremulColor s = sampler.IsUniform() ? sampler.Uniform() : row_[static_cast<std::size_t>(i)];
            // Colours are premultiplied, so coverage must scale all four channels, not just alpha.
            BlendPixel(dest[i], {s.r * k, s.g * k, s.b * k, s.a * k});
        }
    });
}

void Canvas::DrawImage(const Image& layer, int x, int y, float opacity) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(Width(), x + layer.Width()), y1 = std::min(Height(), y + layer.Height());
    const float scale = Clamp01(opacity) / 255.0f;
    for (int row = y0; row < y1; ++row) {
        // With x = -10, x0 is 0 and reading starts at layer column 10.
        const Rgba8* source = layer.Row(row - y) + (x0 - x);
        Rgba8* dest = target_.Row(row) + x0;
        for (int i = 0; i < x1 - x0; ++i) {
            const Rgba8 s = source[i];
            if (s.a == 0) continue;
            const float k = scale * ClipAt(x0 + i, row);
            BlendPixel(dest[i], {s.r * k, s.g * k, s.b * k, s.a * k});
        }
    }
}

}  // namespace cascade::render
