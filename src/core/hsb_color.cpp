/*
 * Converts colours between channel and hue form. Brightness is the largest channel, saturation the
 * spread of the channels relative to it, and hue depends on which channel leads; the way back
 * picks one of six sectors.
 */
#include "core/hsb_color.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "core/number_text.h"

namespace cascade {

HSBColor HSBColor::FromColor(const Color& color) {
    HSBColor result(0.0f, 0.0f, 0.0f, color.a);
    const float maxChannel = std::max({color.r, color.g, color.b});
    // Leaving here also keeps the saturation division below from dividing by zero.
    if (maxChannel <= 0.0f) return result;
    const float minChannel = std::min({color.r, color.g, color.b});
    const float delta = maxChannel - minChannel;

    float degrees = 0.0f;
    // A grey has no spread, so its hue stays 0 and nothing is divided by delta.
    if (delta > 0.0f) {
        if (maxChannel == color.r)
            degrees = 60.0f * ((color.g - color.b) / delta);
        else if (maxChannel == color.g)
            degrees = 60.0f * ((color.b - color.r) / delta) + 120.0f;
        else
            degrees = 60.0f * ((color.r - color.g) / delta) + 240.0f;
        // Only the red case can go negative, when blue exceeds green: (1, 0, 0.5) gives -30, which
        // becomes 330.
        if (degrees < 0.0f) degrees += 360.0f;
    }
    result.h = Clamp01(degrees / 360.0f);
    result.s = Clamp01(delta / maxChannel);
    result.b = Clamp01(maxChannel);
    return result;
}

Color HSBColor::ToColor(const HSBColor& color) {
    const float v = color.b;
    if (color.s == 0.0f) return {Clamp01(v), Clamp01(v), Clamp01(v), color.a};

    const float wrapped = std::isfinite(color.h) ? color.h - std::floor(color.h) : 0.0f;
    const float hue = wrapped * 6.0f;  // 0..6, one unit per sector
    // A tiny negative hue can round to exactly 1 when wrapped, giving 6 here; the remainder brings
    // it back to sector 0, inside the table.
    const int sector = static_cast<int>(hue) % 6;
    const float f = hue - std::floor(hue);
    const float p = v * (1.0f - color.s);
    const float q = v * (1.0f - color.s * f);
    const float t = v * (1.0f - color.s * (1.0f - f));

    // Each sector's red, green and blue: the brightness, the floor p, or a ramp (q falling, t rising).
    const float sectors[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    const float* rgb = sectors[sector];
    return {Clamp01(rgb[0]), Clamp01(rgb[1]), Clamp01(rgb[2]), color.a};
}

std::string HSBColor::ToString() const {
    return "H:" + ToInvariantString(h) + " S:" + ToInvariantString(s) + " B:" + ToInvariantString(b);
}

std::ostream& operator<<(std::ostream& out, const HSBColor& value) {
    return out << value.ToString();
}

}  // namespace cascade
