// A small anti-aliased vector painter on an Image: fills (non-zero rule) and strokes (round joins and
// caps) of paths with solid colours or gradients, layered image drawing, a transform and a clip, all
// composited "source over" on premultiplied pixels. Save/Restore keep the transform and the clip.
//
//   Image image(128, 128);
//   Canvas canvas(image);
//   canvas.Translate({64, 64});
//   canvas.Fill(Path().AddCircle({0, 0}, 40), Paint::Solid({1, 0, 0}));
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/affine2.h"
#include "platform/render/image.h"
#include "platform/render/paint.h"
#include "platform/render/paint_sampler.h"
#include "platform/render/path.h"
#include "platform/render/rasterizer.h"

namespace cascade::render {

class Canvas {
public:
    // Curves are cut into chords within this many device pixels of the true curve.
    static constexpr float kTolerance = 0.05f;

    // The canvas paints into `target`, which must outlive it.
    explicit Canvas(Image& target);

    Image& Target() { return target_; }
    int Width() const { return target_.Width(); }
    int Height() const { return target_.Height(); }

    void Save();
    // Throws std::logic_error without a matching Save.
    void Restore();

    // Each call applies before what was set so far: Translate then Scale scales about the new origin.
    void Translate(Vector2 offset) { Concat(Affine2::Translation(offset)); }
    void Scale(float s) { Concat(Affine2::Scaling(s, s)); }
    void Scale(float sx, float sy) { Concat(Affine2::Scaling(sx, sy)); }
    void Rotate(float radians) { Concat(Affine2::Rotation(radians)); }
    void Concat(const Affine2& m) { state_.transform = state_.transform * m; }
    const Affine2& Transform() const { return state_.transform; }
    void SetTransform(const Affine2& m) { state_.transform = m; }

    // Narrows the clip to the inside of `path` (anti-aliased: edge pixels paint partly).
    void ClipPath(const Path& path);
    bool IsClipped() const { return !state_.clip.empty(); }

    void Fill(const Path& path, const Paint& paint);
    // A stroke `width` user units wide centred on the path (under a non-uniform scale, the mean scale).
    void Stroke(const Path& path, const Paint& paint, float width);
    // Composites `layer` (premultiplied) with its top-left at device pixel (x, y), ignoring the transform
    // but not the clip.
    void DrawImage(const Image& layer, int x = 0, int y = 0, float opacity = 1.0f);
    // Replaces every pixel, ignoring transform and clip.
    void Clear(Color color = Color::clear()) { target_.Fill(Premultiply(color)); }

private:
    struct State {
        Affine2 transform;
        std::vector<std::uint8_t> clip;  // per pixel 0..255, empty when nothing is clipped
    };

    void Composite(const PaintSampler& sampler);
    float ClipAt(int x, int y) const;

    Image& target_;
    State state_;
    std::vector<State> saved_;
    Rasterizer rasterizer_;
    std::vector<PremulColor> row_;
};

}  // namespace cascade::render
