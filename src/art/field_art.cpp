#include "art/field_art.h"

#include <array>

#include "art/art_style.h"

namespace cascade::art {
namespace {

using render::Affine2;
using render::Canvas;
using render::Paint;
using render::Path;

constexpr float kSize = static_cast<float>(kBorderSize);
// How far beyond the piece the field's shape is drawn, so blurs there come back in as they would from a
// neighbouring piece.
constexpr float kReach = 40.0f;

// The frame's profile by distance from the field's edge: each band covers what is nearer than `reach`.
struct Band {
    float reach;
    Color color;
};
constexpr float kShadowReach = 23.0f;
constexpr Color kShadow = Hex(0x000000, 0.55f);
constexpr Band kOutline{18.0f, Hex(0x161A42)};
constexpr std::array<Band, 4> kBody = {{
    {16.0f, Hex(0x6F79BE)},
    {13.5f, Hex(0xAAB4EC)},
    {10.5f, Hex(0xEEF1FF)},
    {7.0f, Hex(0xA9B2E8)},
}};
constexpr Band kLip{3.5f, Hex(0x0C1030, 0.9f)};

// The shapes of "within `reach` of the field" for the three kinds of piece, drawn as the top strip, the
// top-left outer corner and the top-left inner corner; the other pieces are mirrors of these.
enum class Kind { Strip, OuterCorner, InnerCorner };

Path Grown(Kind kind, float reach) {
    const float edge = kSize - reach;
    switch (kind) {
        case Kind::Strip:
            return Path().AddRect({-kReach, edge}, {kSize + 2.0f * kReach, kReach + reach});
        case Kind::OuterCorner:
            return Path().AddRoundedRect({edge, edge}, {kReach + reach, kReach + reach}, reach);
        default: {
            const std::array<Vector2, 6> l{{{-kReach, edge},
                                            {edge, edge},
                                            {edge, -kReach},
                                            {kSize + kReach, -kReach},
                                            {kSize + kReach, kSize + kReach},
                                            {-kReach, kSize + kReach}}};
            return Path().AddPolygon(l);
        }
    }
}

void PaintFrame(Canvas& canvas, Kind kind) {
    SoftShadow(canvas, Grown(kind, kShadowReach), {0.0f, 0.0f}, 5.0f, kShadow);
    canvas.Fill(Grown(kind, kOutline.reach), Paint::Solid(kOutline.color));
    // The body's bands, softened into a rounded rail.
    Layer body(canvas, kReach);
    for (const Band& band : kBody) body.Painter().Fill(Grown(kind, band.reach), Paint::Solid(band.color));
    body.Blur(1.6f);
    canvas.Save();
    canvas.ClipPath(Grown(kind, kBody.front().reach));
    body.DrawOnto(canvas);
    canvas.Restore();
    canvas.Fill(Grown(kind, kLip.reach), Paint::Solid(kLip.color));
}

// Maps the piece drawn for the top (or top-left) onto the other sides by mirroring about its middle.
Affine2 Mirror(bool flipX, bool flipY, bool transpose) {
    const float c = kSize * 0.5f;
    Affine2 m = transpose ? Affine2{0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f} : Affine2{};
    m = Affine2::Scaling(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f) * m;
    return Affine2::Translation({c, c}) * m * Affine2::Translation({-c, -c});
}

Affine2 CornerMirror(FieldCorner corner) {
    return Mirror(corner == FieldCorner::TopRight || corner == FieldCorner::BottomRight,
                  corner == FieldCorner::BottomLeft || corner == FieldCorner::BottomRight, false);
}

void PaintMirrored(Canvas& canvas, const Affine2& mirror, Kind kind) {
    canvas.Save();
    canvas.Concat(mirror);
    PaintFrame(canvas, kind);
    canvas.Restore();
}

}  // namespace

void PaintFieldCell(Canvas& canvas, bool alternate) {
    const float size = static_cast<float>(kCellSize);
    const Color base = alternate ? Hex(0x26367E, 0.86f) : Hex(0x1D2A68, 0.86f);
    canvas.Fill(Path().AddRect({0.0f, 0.0f}, {size, size}), Paint::Solid(base));
    const Path inset = Path().AddRoundedRect({4.0f, 4.0f}, {size - 8.0f, size - 8.0f}, 16.0f);
    canvas.Fill(inset, Paint::Linear({0.0f, 0.0f}, {0.0f, size},
                                     {{0.0f, Hex(0xFFFFFF, 0.10f)}, {1.0f, Hex(0xFFFFFF, 0.03f)}}));
    canvas.Save();
    canvas.ClipPath(inset);
    SoftStroke(canvas, inset, 6.0f, {0.0f, 2.0f}, 3.0f, Hex(0x000000, 0.18f));  // a faint dip into the tile
    canvas.Restore();
}

void PaintBorderStrip(Canvas& canvas, FieldSide side) {
    switch (side) {
        case FieldSide::Top:
            PaintMirrored(canvas, Mirror(false, false, false), Kind::Strip);
            break;
        case FieldSide::Bottom:
            PaintMirrored(canvas, Mirror(false, true, false), Kind::Strip);
            break;
        case FieldSide::Left:
            PaintMirrored(canvas, Mirror(false, false, true), Kind::Strip);
            break;
        case FieldSide::Right:
            PaintMirrored(canvas, Mirror(true, false, true), Kind::Strip);
            break;
    }
}

void PaintOuterCorner(Canvas& canvas, FieldCorner corner) {
    PaintMirrored(canvas, CornerMirror(corner), Kind::OuterCorner);
}

void PaintInnerCorner(Canvas& canvas, FieldCorner corner) {
    PaintMirrored(canvas, CornerMirror(corner), Kind::InnerCorner);
}

}  // namespace cascade::art
