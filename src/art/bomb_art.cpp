/*
 * Paints glossy objects and symbols, among them a round bomb, a double arrow, a rocket, dynamite
 * and a life buoy, each in one function that keeps no state. Later calls cover earlier ones, so
 * the order of calls is the stacking, from the soft shadow up to the highlight. Colours that must
 * end at a round edge are painted too large under a clip, and Restore lifts it before the outline
 * is stroked.
 */
#include "art/bomb_art.h"

#include <array>
#include <cmath>

#include "art/art_style.h"

namespace cascade::art {
namespace {

using render::Canvas;
using render::Paint;
using render::Path;

constexpr float kPi = 3.14159265f;
constexpr Color kInk = Hex(0x1B1626);

// A spark of eight rays, hot in the middle.
void Spark(Canvas& canvas, Vector2 at, float size) {
    const Path star = Path().AddStar(at, size, size * 0.38f, 8, 0.2f);
    // Without an offset the shadow spreads evenly as a glow, and its blur grows with the spark:
    // size 14 gives a sigma of 4.9.
    SoftShadow(canvas, star, {0.0f, 0.0f}, size * 0.35f, Hex(0xFFD23C, 0.9f));
    canvas.Fill(star, Paint::Radial(at, size, {{0.0f, Hex(0xFFFFFF)}, {0.45f, Hex(0xFFF2A0)}, {1.0f, Hex(0xFF9A1E)}}));
}

// A glossy highlight: a soft white ellipse up and to the left of `centre`.
void Gloss(Canvas& canvas, Vector2 centre, Vector2 radii, float alpha) {
    // The caller passes the centre and radii of the whole object, not of the highlight as in
    // blocker_art.cpp. For a circle of 30 at {60, 72} the highlight lands at {49.5, 58.5} and
    // measures 13.5 by 9.
    const Vector2 at{centre.x - radii.x * 0.35f, centre.y - radii.y * 0.45f};
    canvas.Fill(Path().AddEllipse(at, {radii.x * 0.45f, radii.y * 0.3f}),
                Paint::Radial(at, radii.x * 0.45f, {{0.0f, Hex(0xFFFFFF, alpha)}, {1.0f, Hex(0xFFFFFF, 0.0f)}}));
}

// A ring between two circles: the outer one turning one way, the inner the other, so the non-zero
// rule leaves the middle open.
Path Ring(Vector2 c, float outer, float inner) {
    // One vertex every 5 degrees: at radius 46 the straight edges stray from the true circle by
    // less than 0.05 units.
    constexpr int kSteps = 72;
    std::array<Vector2, kSteps> out{}, in{};
    for (int i = 0; i < kSteps; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kSteps;
        out[static_cast<std::size_t>(i)] = {c.x + outer * std::cos(a), c.y + outer * std::sin(a)};
        in[static_cast<std::size_t>(i)] = {c.x + inner * std::cos(-a), c.y + inner * std::sin(-a)};
    }
    return Path().AddPolygon(out).Append(Path().AddPolygon(in));
}

}  // namespace

void PaintBlastMark(Canvas& canvas) {
    const Vector2 centre{60.0f, 72.0f};
    const Path body = Path().AddCircle(centre, 30.0f);
    SoftShadow(canvas, body, {2.0f, 4.0f}, 4.0f, Hex(0x000000, 0.5f));
    // The gradient is centred 10 units up and left of the body. The farthest rim point is 30 +
    // 14.1 = 44.1 units away, past the radius of 40, so the lower right edge lies fully in the
    // darkest colour.
    canvas.Fill(body, Paint::Radial({50.0f, 62.0f}, 40.0f, {{0.0f, Hex(0x6A6480)}, {0.55f, Hex(0x2C2838)}, {1.0f, Hex(0x0E0C14)}}));
    canvas.Stroke(body, Paint::Solid(kInk), 3.0f);
    Gloss(canvas, centre, {30.0f, 30.0f}, 0.75f);
    // The fuse's cap and the fuse curling up to the spark.
    const Path cap = Path().AddRoundedRect({68.0f, 34.0f}, {16.0f, 12.0f}, 3.0f);
    canvas.Fill(cap, Paint::Linear({68.0f, 34.0f}, {84.0f, 46.0f}, {{0.0f, Hex(0xB7B2C6)}, {1.0f, Hex(0x4A4558)}}));
    canvas.Stroke(cap, Paint::Solid(kInk), 2.0f);
    // The fuse starts at {77, 35}, inside the cap, so it is drawn over the cap. Its other end at
    // {96, 18} disappears under the spark, which therefore comes last.
    canvas.Stroke(Path().MoveTo({77.0f, 35.0f}).CubicTo({80.0f, 22.0f}, {92.0f, 26.0f}, {96.0f, 18.0f}),
                  Paint::Solid(Hex(0xC99A5B)), 4.0f);
    Spark(canvas, {98.0f, 16.0f}, 14.0f);
}

void PaintRayMark(Canvas& canvas) {
    // A double arrow across the picture, white with a dark rim so it reads on every colour.
    const std::array<Vector2, 10> arrow{{{12.0f, 64.0f},
                                         {36.0f, 42.0f},
                                         {36.0f, 55.0f},
                                         {92.0f, 55.0f},
                                         {92.0f, 42.0f},
                                         {116.0f, 64.0f},
                                         {92.0f, 86.0f},
                                         {92.0f, 73.0f},
                                         {36.0f, 73.0f},
                                         {36.0f, 86.0f}}};
    const Path shape = Path().AddPolygon(arrow, 2.5f);
    SoftShadow(canvas, shape, {1.5f, 3.0f}, 3.0f, Hex(0x000000, 0.55f));
    // The outline goes down before the fill here, so the fill covers its inner half: 2.5 of the 5
    // units remain as a rim, and the arrow keeps its full width.
    canvas.Stroke(shape, Paint::Solid(kInk), 5.0f);
    canvas.Fill(shape, Paint::Linear({0.0f, 42.0f}, {0.0f, 86.0f}, {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xD9DCEA)}}));
    // This glow is laid over the finished arrow, not beneath it: it softens the dark rim and
    // spreads a faint light around it.
    SoftShadow(canvas, shape, {0.0f, 0.0f}, 5.0f, Hex(0xFFFFFF, 0.35f));
}

void PaintRocketMark(Canvas& canvas) {
    // A flame under a rocket pointing up.
    const Path flame = Path().MoveTo({52.0f, 92.0f}).QuadTo({64.0f, 128.0f}, {76.0f, 92.0f}).Close();
    SoftShadow(canvas, flame, {0.0f, 0.0f}, 5.0f, Hex(0xFF8A1E, 0.9f));
    canvas.Fill(flame, Paint::Linear({0.0f, 92.0f}, {0.0f, 120.0f}, {{0.0f, Hex(0xFFF6B0)}, {1.0f, Hex(0xFF5A14)}}));
    const std::array<Vector2, 3> leftFin{{{48.0f, 70.0f}, {34.0f, 96.0f}, {50.0f, 92.0f}}};
    const std::array<Vector2, 3> rightFin{{{80.0f, 70.0f}, {94.0f, 96.0f}, {78.0f, 92.0f}}};
    // Flame and fins are painted before the body, which then hides their inner ends; the fins'
    // inner corners at x 48 and 80 lie just inside its sides.
    for (const auto& fin : {leftFin, rightFin}) {
        const Path p = Path().AddPolygon(fin, 2.0f);
        canvas.Stroke(p, Paint::Solid(kInk), 4.0f);
        canvas.Fill(p, Paint::Solid(Hex(0xE0443C)));
    }
    // The two sides mirror each other about x 64: 88, 84 and 78 on the right answer to 40, 44 and
    // 50 on the left. Change them in pairs, or the rocket leans.
    const Path body = Path().MoveTo({64.0f, 10.0f}).CubicTo({88.0f, 30.0f}, {84.0f, 70.0f}, {78.0f, 94.0f})
                          .LineTo({50.0f, 94.0f}).CubicTo({44.0f, 70.0f}, {40.0f, 30.0f}, {64.0f, 10.0f}).Close();
    SoftShadow(canvas, body, {2.0f, 3.0f}, 3.0f, Hex(0x000000, 0.5f));
    canvas.Stroke(body, Paint::Solid(kInk), 4.0f);
    // The gradient runs across the body from x 44 to 84, light to dark, which makes the flat shape
    // look round and lit from the left.
    canvas.Fill(body, Paint::Linear({44.0f, 0.0f}, {84.0f, 0.0f},
                                    {{0.0f, Hex(0xFFFFFF)}, {0.6f, Hex(0xDCE0EC)}, {1.0f, Hex(0x9AA0B4)}}));
    const Path window = Path().AddCircle({64.0f, 46.0f}, 9.0f);
    canvas.Fill(window, Paint::Radial({61.0f, 43.0f}, 10.0f, {{0.0f, Hex(0xBFF3FF)}, {1.0f, Hex(0x2A7AB8)}}));
    canvas.Stroke(window, Paint::Solid(kInk), 3.0f);
}

void PaintNodeOrb(Canvas& canvas) {
    const Vector2 c{64.0f, 64.0f};
    constexpr float r = 44.0f;
    const Path orb = Path().AddCircle(c, r);
    SoftShadow(canvas, orb, {2.0f, 4.0f}, 4.0f, Hex(0x000000, 0.5f));
    // Six wedges, one per chip colour, around a bright core.
    constexpr std::array<std::uint32_t, 6> colors{0xE8383D, 0xFF8A1E, 0xFFE040, 0x3CD05A, 0x2C8CFF, 0xC040E8};
    canvas.Save();
    canvas.ClipPath(orb);
    // Each wedge takes 60 degrees, so the circle closes only with exactly six colours; another
    // count needs another angle.
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const float a0 = static_cast<float>(i) * kPi / 3.0f, a1 = a0 + kPi / 3.0f;
        // The outer corners lie at twice the orb's radius. The wedge's straight edge then passes
        // 88 * cos(30) = 76 units from the centre, well outside the 44 of the orb, and the clip
        // gives the round rim. With corners at 44 the edge would pass at 38 and leave gaps.
        const std::array<Vector2, 3> wedge{{c, {c.x + 2.0f * r * std::cos(a0), c.y + 2.0f * r * std::sin(a0)},
                                            {c.x + 2.0f * r * std::cos(a1), c.y + 2.0f * r * std::sin(a1)}}};
        canvas.Fill(Path().AddPolygon(wedge), Paint::Solid(Hex(colors[i])));
    }
    // One overlay shades all the wedges together: nearly white in the middle, still a third white
    // 15 units out, and darkened at the rim.
    canvas.Fill(orb, Paint::Radial(c, r, {{0.0f, Hex(0xFFFFFF, 0.95f)}, {0.35f, Hex(0xFFFFFF, 0.35f)}, {1.0f, Hex(0x000000, 0.25f)}}));
    canvas.Restore();
    canvas.Stroke(orb, Paint::Solid(kInk), 4.0f);
    Gloss(canvas, c, {r, r}, 0.8f);
}

void PaintDynamiteStick(Canvas& canvas) {
    // Two sticks bound together, with a fuse and its spark.
    for (const float x : {38.0f, 66.0f}) {
        const Path stick = Path().AddRoundedRect({x, 40.0f}, {24.0f, 70.0f}, 6.0f);
        SoftShadow(canvas, stick, {2.0f, 3.0f}, 3.0f, Hex(0x000000, 0.45f));
        // The gradient starts at the stick's own x, so both sticks are shaded alike rather than
        // sharing one sweep of light.
        canvas.Fill(stick, Paint::Linear({x, 0.0f}, {x + 24.0f, 0.0f},
                                         {{0.0f, Hex(0xF0705A)}, {0.5f, Hex(0xC8281E)}, {1.0f, Hex(0x7A1410)}}));
        canvas.Stroke(stick, Paint::Solid(kInk), 3.0f);
    }
    // The band runs from x 34 to 94 and the sticks from 38 to 90, so it stands out 4 units on each
    // side; painted after both, it covers the gap between them.
    const Path band = Path().AddRect({34.0f, 66.0f}, {60.0f, 12.0f});
    canvas.Fill(band, Paint::Solid(Hex(0x3A2E24)));
    canvas.Stroke(band, Paint::Solid(kInk), 2.0f);
    canvas.Stroke(Path().MoveTo({64.0f, 40.0f}).CubicTo({64.0f, 26.0f}, {80.0f, 28.0f}, {86.0f, 16.0f}),
                  Paint::Solid(Hex(0xC99A5B)), 4.0f);
    Spark(canvas, {88.0f, 14.0f}, 13.0f);
}

void PaintPearl(Canvas& canvas) {
    const Vector2 c{64.0f, 66.0f};
    const Path pearl = Path().AddCircle(c, 40.0f);
    SoftShadow(canvas, pearl, {2.0f, 4.0f}, 4.0f, Hex(0x000000, 0.45f));
    canvas.Fill(pearl, Paint::Radial({52.0f, 52.0f}, 56.0f,
                                     {{0.0f, Hex(0xFFFFFF)}, {0.45f, Hex(0xF2E8F4)}, {0.8f, Hex(0xC9BCD8)}, {1.0f, Hex(0x8E84A6)}}));
    canvas.Save();
    canvas.ClipPath(pearl);
    // The 8-unit stroke is shifted up by 3 and clipped to the pearl. Before the blur it reaches 4
    // + 3 = 7 units inside along the bottom but only 1 at the top, which reads as light thrown
    // back from below.
    SoftStroke(canvas, pearl, 8.0f, {0.0f, -3.0f}, 4.0f, Hex(0xFFD8F0, 0.6f));
    canvas.Restore();
    canvas.Stroke(pearl, Paint::Solid(Hex(0x5E5676)), 2.5f);
    Gloss(canvas, c, {40.0f, 40.0f}, 0.95f);
}

void PaintLifeBuoy(Canvas& canvas) {
    const Vector2 c{64.0f, 64.0f};
    const Path ring = Ring(c, 46.0f, 22.0f);
    SoftShadow(canvas, ring, {2.0f, 4.0f}, 4.0f, Hex(0x000000, 0.45f));
    canvas.Save();
    canvas.ClipPath(ring);
    // Four quarters, red and white by turns.
    for (int i = 0; i < 4; ++i) {
        // The extra 45 degrees puts the colour borders on the diagonals. The first quarter, red,
        // runs from 45 to 135 degrees, which is the bottom since y grows downwards; red is then at
        // the top and bottom, white at the sides.
        const float a0 = static_cast<float>(i) * kPi / 2.0f + kPi / 4.0f, a1 = a0 + kPi / 2.0f;
        const std::array<Vector2, 3> quarter{{c, {c.x + 100.0f * std::cos(a0), c.y + 100.0f * std::sin(a0)},
                                              {c.x + 100.0f * std::cos(a1), c.y + 100.0f * std::sin(a1)}}};
        canvas.Fill(Path().AddPolygon(quarter), Paint::Solid(Hex(i % 2 ? 0xF4F4F8 : 0xE23A32)));
    }
    canvas.Fill(ring, Paint::Radial({50.0f, 50.0f}, 64.0f, {{0.0f, Hex(0xFFFFFF, 0.35f)}, {1.0f, Hex(0x000000, 0.3f)}}));
    canvas.Restore();
    // True circles are stroked over the polygon's two edges once the clip is gone, so both
    // outlines are smooth and keep their full width.
    canvas.Stroke(Path().AddCircle(c, 46.0f), Paint::Solid(kInk), 3.0f);
    canvas.Stroke(Path().AddCircle(c, 22.0f), Paint::Solid(kInk), 3.0f);
}

}  // namespace cascade::art
