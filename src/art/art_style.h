// The shared means of the game's painted pictures: colours from hex, tints and shades, offscreen layers,
// soft shadows and glows. The light comes from the top left; shadows fall down and to the right.
#pragma once

#include <cstdint>

#include "platform/math.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/path.h"

namespace cascade::art {

// 0xRRGGBB.
constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}
constexpr Color WithAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}
inline Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}

// The direction light comes from, in picture space (up and to the left), of length 1.
inline constexpr Vector2 kLightFrom{-0.6f, -0.8f};

// A transparent image over the canvas's pixels plus `margin` user units on every side, painted with the
// canvas's transform; composited back with DrawOnto. The margin lets a blur spread past the picture's
// edge and come back, so a piece that tiles stays seamless.
class Layer {
public:
    Layer(const render::Canvas& under, float margin);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    render::Canvas& Painter() { return canvas_; }
    // sigma in user units.
    void Blur(float sigma);
    void DrawOnto(render::Canvas& under, float opacity = 1.0f) const;

private:
    int margin_;
    float scale_;
    render::Image image_;
    render::Canvas canvas_;
};

// `shape` filled with `color`, moved by `offset` and blurred by `sigma` (user units), under what comes next.
void SoftShadow(render::Canvas& canvas, const render::Path& shape, Vector2 offset, float sigma, Color color);
// A blurred stroke along `shape`: a glow around it, or a rim inside it when clipped to it.
void SoftStroke(render::Canvas& canvas, const render::Path& shape, float width, Vector2 offset, float sigma,
                Color color);

}  // namespace cascade::art
