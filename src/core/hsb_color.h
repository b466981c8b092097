// HSBColor: hue, saturation, brightness and alpha, each 0..1 (hue 0..1 stands for 0..360 degrees),
// convertible to and from an RGBA Color.
#pragma once

#include <iosfwd>
#include <string>

#include "platform/math.h"

namespace cascade {

struct HSBColor {
    float h = 0.0f;
    float s = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr HSBColor() = default;
    constexpr HSBColor(float h_, float s_, float b_, float a_ = 1.0f) : h(h_), s(s_), b(b_), a(a_) {}
    explicit HSBColor(const Color& color) : HSBColor(FromColor(color)) {}

    // A colour whose largest channel is 0 (or less) gives h = s = b = 0; alpha passes through.
    static HSBColor FromColor(const Color& color);
    // Six 60-degree hue sectors; hue wraps around (1 is red again); channels clamped to 0..1.
    static Color ToColor(const HSBColor& color);
    Color ToColor() const { return ToColor(*this); }

    constexpr bool operator==(const HSBColor&) const = default;

    // "H:h S:s B:b", numbers in their shortest form.
    std::string ToString() const;
};

std::ostream& operator<<(std::ostream& out, const HSBColor& value);

}  // namespace cascade
