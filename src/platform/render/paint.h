// What a fill or stroke puts down: a solid colour or a linear or radial gradient (colours are straight,
// not premultiplied; gradients blend in premultiplied space, so a fade to transparent never darkens),
// times an opacity. Gradient geometry is in the canvas's user space at the time of the fill.
#pragma once

#include <vector>

#include "platform/math.h"

namespace cascade::render {

struct GradientStop {
    float offset = 0.0f;  // 0..1 along the gradient
    Color color;
};

class Paint {
public:
    enum class Kind { Solid, Linear, Radial };

    Paint() = default;  // opaque white
    static Paint Solid(Color color);
    // Throws std::invalid_argument when `stops` is empty. Beyond the ends the end colours hold.
    static Paint Linear(Vector2 from, Vector2 to, std::vector<GradientStop> stops);
    static Paint Radial(Vector2 centre, float radius, std::vector<GradientStop> stops);
    // The same paint with its opacity multiplied by `opacity`.
    Paint Faded(float opacity) const;

    Kind GetKind() const { return kind_; }
    Color GetColor() const { return color_; }
    Vector2 From() const { return from_; }
    Vector2 To() const { return to_; }
    float Radius() const { return radius_; }
    const std::vector<GradientStop>& Stops() const { return stops_; }
    float Opacity() const { return opacity_; }

private:
    static Paint Gradient(Kind kind, std::vector<GradientStop> stops);

    Kind kind_ = Kind::Solid;
    Color color_ = Color::white();
    Vector2 from_, to_;  // linear: the ends; radial: the centre in from_
    float radius_ = 0.0f;
    std::vector<GradientStop> stops_;  // sorted by offset
    float opacity_ = 1.0f;
};

}  // namespace cascade::render
