/*
 * Turns a paint into rows of premultiplied colours for device pixels. The constructor does the
 * costly work once: a solid paint becomes one colour, a gradient a lookup table with opacity
 * included. SampleRow then maps pixels back to user space, reduces each to a position t along the
 * gradient and looks it up.
 */
#include "platform/render/paint_sampler.h"

#include <algorithm>
#include <cmath>

namespace cascade::render {

PremulColor PremultipliedColor(Color c) {
    const float a = Clamp01(c.a);
    return {Clamp01(c.r) * a, Clamp01(c.g) * a, Clamp01(c.b) * a, a};
}

PaintSampler::PaintSampler(const Paint& paint, const Affine2& userToDevice)
    : kind_(paint.GetKind()), deviceToUser_(userToDevice.Inverse()), origin_(paint.From()) {
    if (kind_ == Paint::Kind::Solid) {
        uniform_ = PremultipliedColor(paint.GetColor());
        const float k = paint.Opacity();
        uniform_ = {uniform_.r * k, uniform_.g * k, uniform_.b * k, uniform_.a * k};
        return;
    }
    const Vector2 span = paint.To() - paint.From();
    const float length2 = span.SqrMagnitude();
    // Dividing by the squared length makes the dot product run from 0 at the start to 1 at the
    // end: a span of (20, 0) gives (0.05, 0), so a point 10 along has t 0.5. Coinciding ends give
    // t 0 everywhere.
    axis_ = length2 > 1e-12f ? span / length2 : Vector2{};
    inverseRadius_ = paint.Radius() > 1e-6f ? 1.0f / paint.Radius() : 1e6f;
    BuildTable(paint);
}

void PaintSampler::BuildTable(const Paint& paint) {
    const std::vector<GradientStop>& stops = paint.Stops();
    table_.resize(kTableSize);
    // Never moves back, as t only grows and the stops are sorted.
    std::size_t next = 0;  // the first stop beyond t
    for (int i = 0; i < kTableSize; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kTableSize - 1);
        while (next < stops.size() && stops[next].offset <= t) ++next;
        PremulColor c;
        if (next == 0) {
            c = PremultipliedColor(stops.front().color);
        } else if (next == stops.size()) {
            c = PremultipliedColor(stops.back().color);
        } else {
            const GradientStop& a = stops[next - 1];
            const GradientStop& b = stops[next];
            // Between stops at 0.2 and 0.6, t 0.3 gives k 0.25. The floor keeps the divisor from
            // getting tiny when two stops nearly meet.
            const float k = (t - a.offset) / std::max(b.offset - a.offset, 1e-6f);
            const PremulColor ca = PremultipliedColor(a.color), cb = PremultipliedColor(b.color);
            c = {ca.r + (cb.r - ca.r) * k, ca.g + (cb.g - ca.g) * k, ca.b + (cb.b - ca.b) * k,
                 ca.a + (cb.a - ca.a) * k};
        }
        const float o = paint.Opacity();
        table_[static_cast<std::size_t>(i)] = {c.r * o, c.g * o, c.b * o, c.a * o};
    }
}

const PremulColor& PaintSampler::At(float t) const {
    // Adding 0.5 before the cast rounds to the nearest entry, and the clamp keeps the index inside
    // the table. Gradients only: a solid paint leaves the table empty.
    const float index = Clamp01(t) * static_cast<float>(kTableSize - 1) + 0.5f;
    return table_[static_cast<std::size_t>(index)];
}

void PaintSampler::SampleRow(int y, int x0, int count, PremulColor* out) const {
    if (kind_ == Paint::Kind::Solid) {
        std::fill(out, out + count, uniform_);
        return;
    }
    // Samples at the pixel's centre, relative to the gradient's start or centre.
    Vector2 p = deviceToUser_.Apply({static_cast<float>(x0) + 0.5f, static_cast<float>(y) + 0.5f}) - origin_;
    // The mapping is affine, so one pixel to the right is the same user-space step all along the
    // row.
    const Vector2 step{deviceToUser_.a, deviceToUser_.b};
    for (int i = 0; i < count; ++i, p += step) {
        const float t =
            kind_ == Paint::Kind::Linear ? Vector2::Dot(p, axis_) : p.Magnitude() * inverseRadius_;
        out[i] = At(t);
    }
}

}  // namespace cascade::render
