// A paint made ready for one fill: premultiplied colours per device pixel, gradients through a table.
#pragma once

#include <vector>

#include "platform/render/affine2.h"
#include "platform/render/paint.h"

namespace cascade::render {

// A premultiplied colour, channels 0..1.
struct PremulColor {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

PremulColor PremultipliedColor(Color straight);

class PaintSampler {
public:
    // `userToDevice` is the canvas transform the paint's geometry was given in.
    PaintSampler(const Paint& paint, const Affine2& userToDevice);

    bool IsUniform() const { return kind_ == Paint::Kind::Solid; }
    PremulColor Uniform() const { return uniform_; }
    // The colours at the centres of pixels x0 .. x0 + count - 1 of row y.
    void SampleRow(int y, int x0, int count, PremulColor* out) const;

private:
    static constexpr int kTableSize = 1024;

    void BuildTable(const Paint& paint);
    const PremulColor& At(float t) const;

    Paint::Kind kind_;
    PremulColor uniform_;
    Affine2 deviceToUser_;
    Vector2 origin_;  // linear start or radial centre, user space
    Vector2 axis_;    // linear: (to - from) / |to - from|^2, so t = dot(p - from, axis)
    float inverseRadius_ = 0.0f;
    std::vector<PremulColor> table_;
};

}  // namespace cascade::render
