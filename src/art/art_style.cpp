/*
 * Draws soft effects by painting a shape on a larger transparent Layer, blurring it there and
 * compositing it back. The canvas changes only in DrawOnto, so Blur has to come before it.
 */
#include "art/art_style.h"

#include <cmath>

#include "platform/render/blur.h"

namespace cascade::art {

using render::Canvas;
using render::Paint;
using render::Path;

// The margin is rounded up to whole pixels so that DrawOnto can shift the image back by exactly
// that much.
Layer::Layer(const Canvas& under, float margin)
    : margin_(static_cast<int>(std::ceil(margin * under.Transform().MeanScale()))),
      scale_(under.Transform().MeanScale()),
      image_(under.Width() + 2 * margin_, under.Height() + 2 * margin_),
      canvas_(image_) {
    const float m = static_cast<float>(margin_);
    canvas_.SetTransform(render::Affine2::Translation({m, m}) * under.Transform());
}

void Layer::Blur(float sigma) {
    render::GaussianBlur(image_, sigma * scale_);
}

void Layer::DrawOnto(Canvas& under, float opacity) const {
    under.DrawImage(image_, -margin_, -margin_, opacity);
}

void SoftShadow(Canvas& canvas, const Path& shape, Vector2 offset, float sigma, Color color) {
    // A Gaussian has all but faded at three sigmas; sigma 4 with offset {2, 4} needs 12 + 2 + 4 =
    // 18 units.
    Layer layer(canvas, 3.0f * sigma + std::fabs(offset.x) + std::fabs(offset.y));
    layer.Painter().Translate(offset);
    layer.Painter().Fill(shape, Paint::Solid(color));
    layer.Blur(sigma);
    layer.DrawOnto(canvas);
}

void SoftStroke(Canvas& canvas, const Path& shape, float width, Vector2 offset, float sigma, Color color) {
    Layer layer(canvas, 3.0f * sigma + width + std::fabs(offset.x) + std::fabs(offset.y));
    layer.Painter().Translate(offset);
    layer.Painter().Stroke(shape, Paint::Solid(color), width);
    layer.Blur(sigma);
    layer.DrawOnto(canvas);
}

}  // namespace cascade::art
