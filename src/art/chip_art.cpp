/*
 * Draws the six gem-like chip pictures from vector paths. PaintChip looks a colour up in the
 * kDesigns table and calls that entry's painter, while ChipShape uses the same entry to return the
 * bare silhouette. A painter builds its path in the normalised coordinates of At, then passes it
 * to PaintGlossyChip together with a callback for the interior. That shared routine lays down
 * shadow, outline and body, and runs the callback while the canvas is clipped to the silhouette.
 * Nothing is cached, so paths are rebuilt on each call.
 */
#include "art/chip_art.h"

#include <array>
#include <numbers>
#include <vector>

#include "art/art_style.h"

namespace cascade::art {
namespace {

using render::Canvas;
using render::Paint;
using render::Path;

constexpr float kPi = std::numbers::pi_v<float>;
// Shapes are drawn in a box of half-size kHalf around kCentre, a little above the middle to leave room
// for the shadow below.
constexpr Vector2 kCentre{64.0f, 62.0f};
// In pixels, so the box spans x 14 to 114 and y 12 to 112 of the 128 pixel picture. What is left
// over holds the outer half of the outline and the shadow.
constexpr float kHalf = 50.0f;
constexpr float kOutline = 6.0f;  // the dark outline, half of it outside the shape

// Maps box coordinates to pixels, with y growing downwards: At(0, -1) is the top middle, (64, 12).
// Values a little past 1 are allowed and land outside the box, as the leaf's stem does.
Vector2 At(float nx, float ny) {
    return kCentre + Vector2{nx, ny} * kHalf;
}

// light, base and dark are the stops of the body gradient, and facets are mixed from them too.
// outline colours the stroke around the silhouette and the leaf's stem.
struct ChipLook {
    Color light, base, dark, outline;
};

// Runs from the bottom tip up the left side to the notch at (0, -0.58), then down the right. The
// right half repeats the left control points with x negated in reverse order, so an edit to one
// side needs its twin on the other.
Path Heart() {
    Path p;
    p.MoveTo(At(0.0f, 0.96f));
    p.CubicTo(At(-0.30f, 0.74f), At(-1.0f, 0.30f), At(-1.0f, -0.30f));
    p.CubicTo(At(-1.0f, -0.72f), At(-0.72f, -0.96f), At(-0.46f, -0.96f));
    p.CubicTo(At(-0.20f, -0.96f), At(-0.05f, -0.80f), At(0.0f, -0.58f));
    p.CubicTo(At(0.05f, -0.80f), At(0.20f, -0.96f), At(0.46f, -0.96f));
    p.CubicTo(At(0.72f, -0.96f), At(1.0f, -0.72f), At(1.0f, -0.30f));
    p.CubicTo(At(1.0f, 0.30f), At(0.30f, 0.74f), At(0.0f, 0.96f));
    return p.Close();
}

// A lens along the rising diagonal with a short stem at its lower tip.
Path Leaf() {
    // The first curve is the upper left edge, the second the lower right one. The stem is not in
    // this path: PaintLeaf strokes it separately, so ChipShape returns the blade alone.
    Path p;
    p.MoveTo(At(-0.84f, 0.84f));
    p.CubicTo(At(-1.02f, -0.10f), At(-0.30f, -0.96f), At(0.94f, -0.94f));
    p.CubicTo(At(0.96f, 0.30f), At(0.10f, 1.02f), At(-0.84f, 0.84f));
    return p.Close();
}

// The lower half is a semicircle of radius r around (0, cy), reaching down to 0.96. 0.5523 is the
// usual factor for a cubic that imitates a quarter circle. The side curves arrive at (r, cy)
// vertically, which keeps the join with the arc smooth.
Path Drop() {
    constexpr float r = 0.76f, cy = 0.20f, k = 0.5523f * r;
    Path p;
    p.MoveTo(At(0.0f, -1.0f));
    p.CubicTo(At(0.16f, -0.66f), At(r, -0.34f), At(r, cy));
    p.CubicTo(At(r, cy + k), At(k, cy + r), At(0.0f, cy + r));
    p.CubicTo(At(-k, cy + r), At(-r, cy + k), At(-r, cy));
    p.CubicTo(At(-r, -0.34f), At(-0.16f, -0.66f), At(0.0f, -1.0f));
    return p.Close();
}

// Ten corners 36 degrees apart, clockwise on screen from the top, alternating between tips and
// notches. The centre sits 0.08 low because the two bottom tips reach down less than the top tip
// reaches up: the star spans about -0.98 to 0.94, nearly even about the box's middle.
std::vector<Vector2> StarCorners() {
    std::vector<Vector2> corners;
    for (int i = 0; i < 10; ++i) {
        const float angle = -kPi / 2.0f + kPi * static_cast<float>(i) / 5.0f;
        const float radius = (i % 2 == 0 ? 1.06f : 0.52f) * kHalf;
        corners.push_back(At(0.0f, 0.08f) + Vector2{std::cos(angle), std::sin(angle)} * radius);
    }
    return corners;
}

// The radius is a fraction of kHalf. Corners start at the top and go clockwise at fixed angles, so
// rings of different radius pair up index by index, as PaintFacets requires.
std::vector<Vector2> HexagonCorners(float radius) {
    std::vector<Vector2> corners;
    for (int i = 0; i < 6; ++i) {
        const float angle = -kPi / 2.0f + kPi * static_cast<float>(i) / 3.0f;
        corners.push_back(kCentre + Vector2{std::cos(angle), std::sin(angle)} * (radius * kHalf));
    }
    return corners;
}

// Facets between an outer and an inner ring of corners (clockwise), each shaded by how much its outer
// edge faces the light, laid over the body half-transparent.
void PaintFacets(Canvas& canvas, const std::vector<Vector2>& outer, const std::vector<Vector2>& inner,
                 const ChipLook& look) {
    // The inner ring is indexed with the outer ring's count, so it needs at least as many corners,
    // in matching order.
    const std::size_t n = outer.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const Vector2 edge = (outer[j] - outer[i]).Normalized();
        // For a clockwise ring with y pointing down this normal points out of the shape: a top
        // edge running right, (1, 0), gives (0, -1), which is up. A counter-clockwise ring would
        // light the wrong side.
        const Vector2 outward{edge.y, -edge.x};
        const float facing = 0.5f + 0.5f * Vector2::Dot(outward, kLightFrom);
        const std::array<Vector2, 4> quad{outer[i], outer[j], inner[j], inner[i]};
        // Two ramps that meet at the base colour, so there is no jump at 0.5. A facing of 0.75
        // gives an even mix of base and light, 0.25 an even mix of dark and base.
        const Color shade = facing > 0.5f ? Mix(look.base, look.light, (facing - 0.5f) * 2.0f)
                                          : Mix(look.dark, look.base, facing * 2.0f);
        canvas.Fill(Path().AddPolygon(quad), Paint::Solid(WithAlpha(shade, 0.55f)));
        canvas.Stroke(Path().MoveTo(outer[i]).LineTo(inner[i]), Paint::Solid(WithAlpha(look.light, 0.35f)),
                      1.2f);
    }
}

// The flat top of a cut gem. It is painted after the facets so that its translucent fill and
// bright edge lie over their inner ends.
void PaintTable(Canvas& canvas, const Path& table, const ChipLook& look) {
    canvas.Fill(table,
                Paint::Linear(At(-0.5f, -0.5f), At(0.5f, 0.5f),
                              {{0.0f, WithAlpha(look.light, 0.85f)}, {1.0f, WithAlpha(look.base, 0.4f)}}));
    canvas.Stroke(table, Paint::Solid(WithAlpha(look.light, 0.5f)), 1.5f);
}

// The highlight: a soft white ellipse turned with the shape's upper-left surface.
void PaintGloss(Canvas& canvas, Vector2 centre, Vector2 radii, float turn, float strength) {
    // Moving to the centre before rotating makes the ellipse turn about its own middle, and its
    // gradient turns with it. Save and Restore keep the transform from reaching later drawing. A
    // strength of 0.6 scales the alphas to 0.54 at the top and 0.03 at the bottom.
    canvas.Save();
    canvas.Translate(centre);
    canvas.Rotate(turn);
    canvas.Fill(Path().AddEllipse({0.0f, 0.0f}, radii),
                Paint::Linear({0.0f, -radii.y}, {0.0f, radii.y},
                              {{0.0f, WithAlpha(Color::white(), 0.9f * strength)},
                               {1.0f, WithAlpha(Color::white(), 0.05f * strength)}}));
    canvas.Restore();
}

void PaintSparkle(Canvas& canvas, Vector2 at, float size) {
    canvas.Fill(Path().AddCircle(at, size), Paint::Radial(at, size,
                                                          {{0.0f, Color::white()},
                                                           {0.45f, WithAlpha(Color::white(), 0.9f)},
                                                           {1.0f, WithAlpha(Color::white(), 0.0f)}}));
}

// What every chip shares: shadow, outline, shaded body, the darker rim on the side away from the light,
// then `inside` (facets, veins, gloss) clipped to the shape, and a sparkle on top.
template <class Inside>
void PaintGlossyChip(Canvas& canvas, const Path& shape, const ChipLook& look, Vector2 sparkle,
                     Inside&& inside) {
    // Order matters here: the outline stroke straddles the path, and the body fill then covers its
    // inner half, leaving 3 pixels showing around the shape.
    SoftShadow(canvas, shape, {2.5f, 5.0f}, 3.5f, Hex(0x000000, 0.5f));
    canvas.Stroke(shape, Paint::Solid(look.outline), kOutline);
    canvas.Fill(shape, Paint::Radial(At(-0.38f, -0.48f), 1.6f * kHalf,
                                     {{0.0f, look.light}, {0.40f, look.base}, {1.0f, look.dark}}));
    canvas.Save();
    canvas.ClipPath(shape);
    // The clip hides whatever part of these strokes falls outside. Shifting the dark stroke up and
    // left pushes it inwards along the lower right, where it shows as a broad shade.
    SoftStroke(canvas, shape, 12.0f, {-3.0f, -4.5f}, 4.0f, WithAlpha(look.dark, 0.75f));
    SoftStroke(canvas, shape, 4.0f, {2.0f, 2.5f}, 1.5f, WithAlpha(look.light, 0.35f));  // lit rim, upper left
    // Still under the clip, so a painter may let facets, veins and gloss run past the silhouette.
    // The sparkle comes after Restore and is not cut.
    inside();
    canvas.Restore();
    PaintSparkle(canvas, sparkle, 5.0f);
}

void PaintHeart(Canvas& canvas, const ChipLook& look) {
    PaintGlossyChip(canvas, Heart(), look, At(-0.58f, -0.62f), [&] {
        PaintGloss(canvas, At(-0.45f, -0.50f), {0.30f * kHalf, 0.20f * kHalf}, -0.6f, 1.0f);
        PaintGloss(canvas, At(0.50f, -0.62f), {0.14f * kHalf, 0.08f * kHalf}, 0.5f, 0.6f);
    });
}

void PaintLeaf(Canvas& canvas, const ChipLook& look) {
    // Stroked before the chip so that the blade covers its inner end and the join is hidden.
    canvas.Stroke(Path().MoveTo(At(-0.80f, 0.80f)).QuadTo(At(-0.92f, 0.98f), At(-1.02f, 1.02f)),
                  Paint::Solid(look.outline), 9.0f);  // the stem
    PaintGlossyChip(canvas, Leaf(), look, At(-0.52f, -0.22f), [&] {
        // The midrib and side veins, lighter than the blade.
        const Paint vein = Paint::Solid(WithAlpha(look.light, 0.6f));
        canvas.Stroke(Path().MoveTo(At(-0.80f, 0.80f)).QuadTo(At(0.0f, 0.10f), At(0.88f, -0.88f)), vein,
                      3.0f);
        // Vein pairs start just under the diagonal, for instance t = -0.45 at (-0.45, 0.47). One
        // of each pair rises and the other runs right, mirrored about the midrib.
        for (const float t : {-0.45f, -0.05f, 0.35f}) {
            const Vector2 base = At(t, -t + 0.02f);
            canvas.Stroke(Path().MoveTo(base).LineTo(base + Vector2{-0.10f, -0.38f} * kHalf), vein, 2.0f);
            canvas.Stroke(Path().MoveTo(base).LineTo(base + Vector2{0.38f, 0.10f} * kHalf), vein, 2.0f);
        }
        PaintGloss(canvas, At(-0.30f, -0.40f), {0.40f * kHalf, 0.15f * kHalf}, -0.78f, 0.9f);
    });
}

void PaintDrop(Canvas& canvas, const ChipLook& look) {
    PaintGlossyChip(canvas, Drop(), look, At(-0.34f, -0.26f), [&] {
        PaintGloss(canvas, At(-0.30f, 0.02f), {0.16f * kHalf, 0.38f * kHalf}, 0.35f, 1.0f);
    });
}

Path Star() {
    return Path().AddPolygon(StarCorners(), 0.12f * kHalf);
}

void PaintStar(Canvas& canvas, const ChipLook& look) {
    const std::vector<Vector2> corners = StarCorners();
    PaintGlossyChip(canvas, Star(), look, At(-0.06f, -0.64f), [&] {
        // An inner ring made of ten copies of the centre turns each facet into a triangle, so the
        // ridges all meet in the star's middle.
        PaintFacets(canvas, corners, std::vector<Vector2>(corners.size(), At(0.0f, 0.08f)), look);
        PaintGloss(canvas, At(-0.20f, -0.30f), {0.30f * kHalf, 0.16f * kHalf}, -0.4f, 0.8f);
    });
}

Path Hexagon() {
    return Path().AddPolygon(HexagonCorners(1.0f), 0.10f * kHalf);
}

void PaintHexagon(Canvas& canvas, const ChipLook& look) {
    const std::vector<Vector2> outer = HexagonCorners(1.0f), inner = HexagonCorners(0.52f);
    PaintGlossyChip(canvas, Hexagon(), look, At(-0.40f, -0.56f), [&] {
        PaintFacets(canvas, outer, inner, look);
        PaintTable(canvas, Path().AddPolygon(inner), look);
        PaintGloss(canvas, At(-0.22f, -0.50f), {0.34f * kHalf, 0.12f * kHalf}, -0.52f, 0.9f);
    });
}

// A square gem turned on its corner, a little taller than wide.
std::vector<Vector2> DiamondCorners(float scale) {
    // Top, right, bottom, left: the clockwise order PaintFacets needs. At scale 1 it reaches 50
    // pixels up and down but 47 to each side.
    return {At(0.0f, -1.0f * scale), At(0.94f * scale, 0.0f), At(0.0f, 1.0f * scale),
            At(-0.94f * scale, 0.0f)};
}

Path Diamond() {
    return Path().AddPolygon(DiamondCorners(1.0f), 0.16f * kHalf);
}

void PaintDiamond(Canvas& canvas, const ChipLook& look) {
    const std::vector<Vector2> outer = DiamondCorners(1.0f), inner = DiamondCorners(0.50f);
    PaintGlossyChip(canvas, Diamond(), look, At(-0.30f, -0.46f), [&] {
        PaintFacets(canvas, outer, inner, look);
        PaintTable(canvas, Path().AddPolygon(inner, 0.04f * kHalf), look);
        PaintGloss(canvas, At(-0.36f, -0.34f), {0.34f * kHalf, 0.10f * kHalf}, -0.82f, 0.9f);
    });
}

// A chip per physical colour, in colour order: its look, outline and painter.
struct ChipDesign {
    // PaintChip hands look to paint. shape serves ChipShape alone and the painter builds its own
    // path, so both must use the same silhouette function.
    ChipLook look;
    Path (*shape)();
    void (*paint)(Canvas&, const ChipLook&);
};

// Indexed by the numeric value of ItemColor, so the rows have to stay in the enum's order.
const std::array<ChipDesign, 6> kDesigns = {{
    {{Hex(0xFF9A9A), Hex(0xEC2A3C), Hex(0x9A0C22), Hex(0x4E0410)}, Heart, PaintHeart},      // red
    {{Hex(0xC8FA86), Hex(0x4CC636), Hex(0x1B7222), Hex(0x0C3A12)}, Leaf, PaintLeaf},        // green
    {{Hex(0xA8DCFF), Hex(0x2E86F0), Hex(0x1540A8), Hex(0x0A1F5C)}, Drop, PaintDrop},        // blue
    {{Hex(0xFFF8B0), Hex(0xFFCC1E), Hex(0xD07A00), Hex(0x6E3A00)}, Star, PaintStar},        // yellow
    {{Hex(0xEEB8FF), Hex(0xAA44E4), Hex(0x56128C), Hex(0x2C0848)}, Hexagon, PaintHexagon},  // purple
    {{Hex(0xFFCF96), Hex(0xFF8020), Hex(0xC0460A), Hex(0x622004)}, Diamond, PaintDiamond},  // orange
}};

// Gives null for a colour that is not physical or has no row in the table; both callers turn that
// into drawing or returning nothing. The pointer refers to the constant table and stays valid.
const ChipDesign* DesignOf(ItemColor color) {
    if (!ItemColorUtils::IsPhysicalColor(color) || static_cast<std::size_t>(color) >= kDesigns.size())
        return nullptr;
    return &kDesigns[static_cast<std::size_t>(color)];
}

}  // namespace

Path ChipShape(ItemColor color) {
    const ChipDesign* design = DesignOf(color);
    return design ? design->shape() : Path();
}

void PaintChip(Canvas& canvas, ItemColor color) {
    if (const ChipDesign* design = DesignOf(color)) design->paint(canvas, design->look);
}

}  // namespace cascade::art
