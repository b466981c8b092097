/*
 * Builds paints as values: the gradient factories share one helper that checks and sorts the
 * stops, then add their own geometry.
 */
#include "platform/render/paint.h"

#include <algorithm>
#include <stdexcept>

namespace cascade::render {

Paint Paint::Solid(Color color) {
    Paint p;
    p.color_ = color;
    return p;
}

Paint Paint::Gradient(Kind kind, std::vector<GradientStop> stops) {
    if (stops.empty()) throw std::invalid_argument("a gradient needs at least one colour stop");
    // Stable, so stops at the same offset keep the caller's order, which decides the colours on
    // either side of a hard edge.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.offset < b.offset; });
    Paint p;
    p.kind_ = kind;
    p.stops_ = std::move(stops);
    return p;
}

Paint Paint::Linear(Vector2 from, Vector2 to, std::vector<GradientStop> stops) {
    Paint p = Gradient(Kind::Linear, std::move(stops));
    p.from_ = from;
    p.to_ = to;
    return p;
}

Paint Paint::Radial(Vector2 centre, float radius, std::vector<GradientStop> stops) {
    Paint p = Gradient(Kind::Radial, std::move(stops));
    p.from_ = centre;
    p.radius_ = radius;
    return p;
}

Paint Paint::Faded(float opacity) const {
    Paint p = *this;
    // Fades multiply, so 0.5 applied twice leaves 0.25; the clamp means a fade can't raise the
    // opacity.
    p.opacity_ *= Clamp01(opacity);
    return p;
}

}  // namespace cascade::render
