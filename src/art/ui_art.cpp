/*
 * Paints each interface picture as a stack of vector shapes, measured in pixels from the canvas's
 * top-left corner and scaled from the size constants, so a canvas of the matching size is
 * expected. A painter builds an outline, lays a soft shadow under it where it has one, then adds
 * fills and strokes, each covering what came before. Inner highlights and shades are clipped to
 * the outline between Save and Restore. The painters share no state and can run in any order, but
 * the track and its fill, and the gauge ring and its fill, must keep matching geometry.
 */
#include "art/ui_art.h"

#include <cmath>

#include "art/art_style.h"

namespace cascade::art {
namespace {

using render::Canvas;
using render::Paint;
using render::Path;

constexpr float kPi = 3.14159265f;

// The inset is taken off all four sides: Rounded(6, 96, 30) spans 6 to 90 on both axes.
Path Rounded(float inset, float size, float radius) {
    return Path().AddRoundedRect({inset, inset}, {size - 2.0f * inset, size - 2.0f * inset}, radius);
}

// The outline runs in units of r from the bottom tip (0, 0.92) up the left side, through the notch
// at (0, -0.56) and down the right. The right half mirrors the left with x negated and the points
// in reverse order, so a change to one side needs the same change on the other.
Path HeartPath(Vector2 c, float r) {
    const auto at = [&](float x, float y) { return Vector2{c.x + x * r, c.y + y * r}; };
    Path p;
    p.MoveTo(at(0.0f, 0.92f));
    p.CubicTo(at(-0.30f, 0.70f), at(-1.0f, 0.28f), at(-1.0f, -0.30f));
    p.CubicTo(at(-1.0f, -0.72f), at(-0.72f, -0.94f), at(-0.46f, -0.94f));
    p.CubicTo(at(-0.20f, -0.94f), at(-0.05f, -0.78f), at(0.0f, -0.56f));
    p.CubicTo(at(0.05f, -0.78f), at(0.20f, -0.94f), at(0.46f, -0.94f));
    p.CubicTo(at(0.72f, -0.94f), at(1.0f, -0.72f), at(1.0f, -0.30f));
    p.CubicTo(at(1.0f, 0.28f), at(0.30f, 0.70f), at(0.0f, 0.92f));
    return p.Close();
}

// An upright five-pointed star reaches less far below its centre than above it, so the centre sits
// 3% low. At size 96 the top point lands near 8.6 and the lower points near 85, which leaves
// similar gaps.
Path StarPath(float size) {
    const float c = size * 0.5f;
    return Path().AddStar({c, c + size * 0.03f}, size * 0.44f, size * 0.21f, 5, -kPi / 2.0f, size * 0.05f);
}

}  // namespace

// The outline starts at 6 and its corners are 30 in radius, so they end at 36, inside the 40-pixel
// border. Only straight edges fall in the stretched middle of the nine-slice.
void PaintUiPanel(Canvas& canvas) {
    const float s = static_cast<float>(kUiFrameSize);
    const Path outer = Rounded(6.0f, s, 30.0f);
    SoftShadow(canvas, outer, {0.0f, 3.0f}, 3.0f, Hex(0x0A0418, 0.55f));
    // A light rim, then the deep violet face with a gentle glow at the top.
    canvas.Fill(outer, Paint::Linear({0.0f, 6.0f}, {0.0f, s - 6.0f}, {{0.0f, Hex(0xB9A7FF)}, {1.0f, Hex(0x5B3FB8)}}));
    // Four pixels further in with a radius four smaller keeps the corner centres at 36, so the rim
    // is equally wide round the bends.
    const Path face = Rounded(10.0f, s, 26.0f);
    canvas.Fill(face, Paint::Linear({0.0f, 10.0f}, {0.0f, s - 10.0f},
                                    {{0.0f, Hex(0x4A2F9A)}, {0.5f, Hex(0x35207A)}, {1.0f, Hex(0x2A1862)}}));
    // The stroke is 4 wide and moved down by 2. Before blurring it covers 10 to 14 at the top
    // edge, inside the face, and 86 to 90 at the bottom, which the clip removes, so only the top
    // glows.
    canvas.Save();
    canvas.ClipPath(face);
    SoftStroke(canvas, face, 4.0f, {0.0f, 2.0f}, 2.0f, Hex(0xFFFFFF, 0.18f));
    canvas.Restore();
}

void PaintUiButton(Canvas& canvas) {
    const float s = static_cast<float>(kUiFrameSize);
    const Path outer = Rounded(6.0f, s, 30.0f);
    SoftShadow(canvas, outer, {0.0f, 4.0f}, 3.0f, Hex(0x000000, 0.45f));
    // Neutral and light: the element's colour tints it. A darker lower lip gives it depth.
    canvas.Fill(outer, Paint::Solid(Hex(0x8C8C96)));
    // The face ends at 84 while the outline ends at 90, and the 6 pixels left over are the lip.
    // Its bottom corners begin at 56, exactly where the 40-pixel border starts.
    const Path face = Path().AddRoundedRect({6.0f, 6.0f}, {s - 12.0f, s - 18.0f}, 28.0f);
    canvas.Fill(face, Paint::Linear({0.0f, 6.0f}, {0.0f, s - 12.0f}, {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xD4D4DC)}}));
    canvas.Save();
    canvas.ClipPath(face);
    // The gloss across the upper half.
    canvas.Fill(Path().AddRoundedRect({14.0f, 10.0f}, {s - 28.0f, s * 0.28f}, 14.0f), Paint::Solid(Hex(0xFFFFFF, 0.35f)));
    canvas.Restore();
}

void PaintUiTrack(Canvas& canvas) {
    const float w = static_cast<float>(kUiTrackWidth), h = static_cast<float>(kUiTrackHeight);
    // The radius is half the shape's own height (15 of 30), which makes the ends full half
    // circles.
    const Path track = Path().AddRoundedRect({1.0f, 1.0f}, {w - 2.0f, h - 2.0f}, h * 0.5f - 1.0f);
    canvas.Fill(track, Paint::Linear({0.0f, 0.0f}, {0.0f, h}, {{0.0f, Hex(0x140A2E)}, {1.0f, Hex(0x2C1D5C)}}));
    canvas.Save();
    canvas.ClipPath(track);
    SoftStroke(canvas, track, 3.0f, {0.0f, 2.0f}, 1.5f, Hex(0x000000, 0.5f));
    canvas.Restore();
}

void PaintUiTrackFill(Canvas& canvas) {
    const float w = static_cast<float>(kUiTrackWidth), h = static_cast<float>(kUiTrackHeight);
    // Inset by 3 against the track's 1, with the radius reduced by the same 2, the fill's round
    // ends share their centres with the track's and a 2-pixel dark margin shows all round.
    const Path fill = Path().AddRoundedRect({3.0f, 3.0f}, {w - 6.0f, h - 6.0f}, h * 0.5f - 3.0f);
    canvas.Fill(fill, Paint::Linear({0.0f, 3.0f}, {0.0f, h - 3.0f}, {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xBFC3CC)}}));
}

void PaintUiKnob(Canvas& canvas) {
    const float s = static_cast<float>(kUiKnobSize), c = s * 0.5f;
    // The 6-pixel margin leaves room for the shadow, which drops 3 pixels and spreads by its blur.
    const Path knob = Path().AddCircle({c, c}, c - 6.0f);
    SoftShadow(canvas, knob, {0.0f, 3.0f}, 2.5f, Hex(0x000000, 0.5f));
    canvas.Fill(knob, Paint::Radial({c - 8.0f, c - 10.0f}, c, {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xC9CBD6)}}));
    canvas.Stroke(knob, Paint::Solid(Hex(0x8E90A0)), 1.5f);
}

void PaintUiPill(Canvas& canvas) {
    const float w = static_cast<float>(kUiPillWidth), h = static_cast<float>(kUiPillHeight);
    const Path pill = Path().AddRoundedRect({2.0f, 2.0f}, {w - 4.0f, h - 4.0f}, h * 0.5f - 2.0f);
    // Darker at the top than at the bottom, the reverse of the button's face, so the pill reads as
    // sunken. The clipped shade below strengthens this along the upper edge.
    canvas.Fill(pill, Paint::Linear({0.0f, 0.0f}, {0.0f, h}, {{0.0f, Hex(0xC8C8D2)}, {1.0f, Hex(0xFFFFFF)}}));
    canvas.Save();
    canvas.ClipPath(pill);
    SoftStroke(canvas, pill, 4.0f, {0.0f, 2.0f}, 2.0f, Hex(0x000000, 0.35f));
    canvas.Restore();
}

void PaintUiStar(Canvas& canvas) {
    const float s = static_cast<float>(kUiIconSize);
    const Path star = StarPath(s);
    SoftShadow(canvas, star, {0.0f, 0.0f}, 5.0f, Hex(0xFFD84A, 0.6f));
    // Stroked before the fill, which then hides the inner half of the line: 2 of the 4 pixels
    // remain, outside the star.
    canvas.Stroke(star, Paint::Solid(Hex(0x8A4A00)), 4.0f);
    canvas.Fill(star, Paint::Linear({0.0f, s * 0.1f}, {0.0f, s * 0.9f},
                                    {{0.0f, Hex(0xFFF6A8)}, {0.45f, Hex(0xFFCF2E)}, {1.0f, Hex(0xF08A00)}}));
    canvas.Save();
    canvas.ClipPath(star);
    canvas.Fill(Path().AddEllipse({s * 0.42f, s * 0.34f}, {s * 0.16f, s * 0.09f}), Paint::Solid(Hex(0xFFFFFF, 0.45f)));
    canvas.Restore();
}

void PaintUiStarEmpty(Canvas& canvas) {
    const float s = static_cast<float>(kUiIconSize);
    const Path star = StarPath(s);
    canvas.Fill(star, Paint::Linear({0.0f, s * 0.1f}, {0.0f, s * 0.9f}, {{0.0f, Hex(0x160C30)}, {1.0f, Hex(0x2B1C58)}}));
    // Here the stroke comes last, so its full width shows over the dark face.
    canvas.Stroke(star, Paint::Solid(Hex(0x7F6BC8, 0.8f)), 2.5f);
}

void PaintUiHeart(Canvas& canvas) {
    const float s = static_cast<float>(kUiIconSize);
    // With r at 40.3 the heart spans about 7.7 to 88.3 across and 12 to 87 down.
    const Path heart = HeartPath({s * 0.5f, s * 0.52f}, s * 0.42f);
    SoftShadow(canvas, heart, {0.0f, 3.0f}, 3.0f, Hex(0x000000, 0.45f));
    canvas.Stroke(heart, Paint::Solid(Hex(0x5A0414)), 4.0f);
    canvas.Fill(heart, Paint::Radial({s * 0.38f, s * 0.34f}, s * 0.55f,
                                     {{0.0f, Hex(0xFF9AA6)}, {0.5f, Hex(0xEC2A44)}, {1.0f, Hex(0x9A0C26)}}));
    canvas.Save();
    canvas.ClipPath(heart);
    canvas.Fill(Path().AddEllipse({s * 0.33f, s * 0.30f}, {s * 0.12f, s * 0.07f}), Paint::Solid(Hex(0xFFFFFF, 0.55f)));
    canvas.Restore();
}

void PaintUiGaugeRing(Canvas& canvas) {
    const float s = static_cast<float>(kUiGaugeSize), c = s * 0.5f;
    // A dark disc with a recessed track where the fill runs, and a light outer rim.
    const Path disc = Path().AddCircle({c, c}, c - 6.0f);
    SoftShadow(canvas, disc, {0.0f, 4.0f}, 4.0f, Hex(0x000000, 0.5f));
    canvas.Fill(disc, Paint::Linear({0.0f, 0.0f}, {0.0f, s}, {{0.0f, Hex(0xB9A7FF)}, {1.0f, Hex(0x5B3FB8)}}));
    // The disc's radius is 122 and this one's is 117, which leaves a 5-pixel rim.
    canvas.Fill(Path().AddCircle({c, c}, c - 11.0f),
                Paint::Radial({c, c}, c, {{0.0f, Hex(0x3A2486)}, {0.7f, Hex(0x2A1862)}, {1.0f, Hex(0x1A0E40)}}));
    // The groove's centre line lies at 0.83 of the half size, as the band in PaintUiGaugeFill
    // does. Changing one without the other would shift the fill out of its groove.
    const Path track = Path().AddCircle({c, c}, c * 0.83f);
    canvas.Stroke(track, Paint::Solid(Hex(0x120828, 0.9f)), c * 0.2f);
}

void PaintUiGaugeFill(Canvas& canvas) {
    const float s = static_cast<float>(kUiGaugeSize), c = s * 0.5f;
    // The band the fill draws, across the whole picture; the gauge shows a ring of it.
    const Path band = Path().AddCircle({c, c}, c * 0.83f);
    // Stops are fractions of the radius c, so the brightest one, 0.83, falls on the band's centre
    // line. The band covers 0.745 to 0.915, slightly narrower than the groove's 0.73 to 0.93.
    canvas.Stroke(band, Paint::Radial({c, c}, c, {{0.70f, Hex(0xFF9B1E)}, {0.83f, Hex(0xFFE66A)}, {0.93f, Hex(0xFFB020)}}),
                  c * 0.17f);
}

void PaintUiNotch(Canvas& canvas) {
    const float s = static_cast<float>(kUiNotchSize), c = s * 0.5f;
    const Path dot = Path().AddCircle({c, c}, c - 5.0f);
    SoftShadow(canvas, dot, {0.0f, 1.5f}, 1.5f, Hex(0x000000, 0.6f));
    canvas.Fill(dot, Paint::Radial({c - 2.0f, c - 3.0f}, c, {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xC8C0F0)}}));
    canvas.Stroke(dot, Paint::Solid(Hex(0x2A1862)), 2.0f);
}

void PaintUiCheck(Canvas& canvas) {
    const float s = static_cast<float>(kUiIconSize);
    const Path disc = Path().AddCircle({s * 0.5f, s * 0.5f}, s * 0.4f);
    SoftShadow(canvas, disc, {0.0f, 3.0f}, 3.0f, Hex(0x000000, 0.45f));
    canvas.Fill(disc, Paint::Linear({0.0f, s * 0.1f}, {0.0f, s * 0.9f}, {{0.0f, Hex(0x8CF07A)}, {1.0f, Hex(0x1E9A3A)}}));
    canvas.Stroke(disc, Paint::Solid(Hex(0x0E5A22)), 3.0f);
    // One open path through three points, so the two strokes of the tick meet in a join.
    Path tick;
    tick.MoveTo({s * 0.30f, s * 0.52f}).LineTo({s * 0.45f, s * 0.66f}).LineTo({s * 0.71f, s * 0.37f});
    canvas.Stroke(tick, Paint::Solid(Hex(0xFFFFFF)), s * 0.09f);
}

// Icons are white on a soft shadow, so a button's colour behind them shows and a tint can dim them.
void PaintUiPause(Canvas& canvas) {
    const float s = static_cast<float>(kUiIconSize);
    // Both bars share one path, so a single shadow and a single fill serve them. They mirror each
    // other about the middle: 0.26 to 0.43 and 0.57 to 0.74.
    Path bars = Path()
                    .AddRoundedRect({s * 0.26f, s * 0.2f}, {s * 0.17f, s * 0.6f}, s * 0.05f)
                    .AddRoundedRect({s * 0.57f, s * 0.2f}, {s * 0.17f, s * 0.6f}, s * 0.05f);
    SoftShadow(canvas, bars, {0.0f, 3.0f}, 3.0f, Hex(0x000000, 0.45f));
    canvas.Fill(bars, Paint::Solid(Hex(0xFFFFFF)));
}

void PaintUiGear(Canvas& canvas) {
    const float s = static_cast<float>(kUiIconSize), c = s * 0.5f;
    // Eight teeth round a wheel with a hole: a star with flat points reads as a gear at icon size.
    Path wheel = Path().AddStar({c, c}, s * 0.42f, s * 0.31f, 8, 0.0f, s * 0.03f);
    SoftShadow(canvas, wheel, {0.0f, 3.0f}, 3.0f, Hex(0x000000, 0.45f));
    canvas.Fill(wheel, Paint::Solid(Hex(0xFFFFFF)));
    // The hole is painted on in violet rather than cut out, so it keeps this colour instead of
    // showing what lies behind.
    canvas.Fill(Path().AddCircle({c, c}, s * 0.13f), Paint::Solid(Hex(0x5B3FB8)));
}

void PaintUiClose(Canvas& canvas) {
    const float s = static_cast<float>(kUiIconSize);
    Path cross;
    cross.MoveTo({s * 0.27f, s * 0.27f}).LineTo({s * 0.73f, s * 0.73f});
    cross.MoveTo({s * 0.73f, s * 0.27f}).LineTo({s * 0.27f, s * 0.73f});
    // The wider dark stroke goes first and shows 2.4 pixels on either side of the white one,
    // taking the place of a soft shadow.
    canvas.Stroke(cross, Paint::Solid(Hex(0x000000, 0.35f)), s * 0.16f);
    canvas.Stroke(cross, Paint::Solid(Hex(0xFFFFFF)), s * 0.11f);
}

}  // namespace cascade::art
