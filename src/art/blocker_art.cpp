/*
 * Paints the board's obstacles and large objects as vector drawings, one function per picture,
 * each working only on the canvas it is given. Later calls cover earlier ones, so the order of
 * calls is the stacking: as a rule a soft shadow, a gradient fill, the dark outline, then details
 * and highlights. Ice, dirt, river and water draw only marks and leave the rest transparent,
 * because their surface lies beneath as a separate drawing. Dirt and glass also take a layer
 * count, held to 1 to 3, that makes the picture heavier.
 */
#include "art/blocker_art.h"

#include <algorithm>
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

// A rounded cell-sized tile with a little margin, the base of the cell pieces.
Path Tile(float margin, float radius) {
    // The margin is taken off both sides: Tile(4, 10) spans 4 to 124, a square of 128 - 8 = 120
    // units.
    return Path().AddRoundedRect({margin, margin}, {128.0f - 2.0f * margin, 128.0f - 2.0f * margin}, radius);
}

// A lumpy round shape: a circle whose radius swells and sinks `lumps` times.
Path Lumpy(Vector2 c, float radius, int lumps, float depth, float turn) {
    constexpr int kSteps = 96;
    std::array<Vector2, kSteps> points{};
    for (int i = 0; i < kSteps; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kSteps;
        // A whole number of lumps makes the sine end where it began, so the polygon closes without
        // a step. Radius 48 with depth 0.08 swings between 44.2 and 51.8; turn only shifts where
        // the lumps fall.
        const float r = radius * (1.0f + depth * std::sin(static_cast<float>(lumps) * a + turn));
        points[static_cast<std::size_t>(i)] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
    }
    return Path().AddPolygon(points);
}

// The fade is circular and takes radii.x as its radius. On a flat 16 by 9 highlight it reaches
// zero at the left and right ends, while above and below the ellipse cuts it off at 9/16 of the
// way.
void Gloss(Canvas& canvas, Vector2 at, Vector2 radii, float alpha) {
    canvas.Fill(Path().AddEllipse(at, radii),
                Paint::Radial(at, radii.x, {{0.0f, Hex(0xFFFFFF, alpha)}, {1.0f, Hex(0xFFFFFF, 0.0f)}}));
}

}  // namespace

void PaintStone(Canvas& canvas) {
    const Path rock = Lumpy({64.0f, 66.0f}, 48.0f, 5, 0.08f, 0.4f);
    SoftShadow(canvas, rock, {2.0f, 4.0f}, 4.0f, Hex(0x000000, 0.45f));
    // The bright centre sits up and to the left of the rock's own centre {64, 66}, which keeps the
    // light on the same side as in the other pictures.
    canvas.Fill(rock, Paint::Radial({50.0f, 50.0f}, 70.0f, {{0.0f, Hex(0xB9B4AE)}, {0.6f, Hex(0x7D7770)}, {1.0f, Hex(0x4A4540)}}));
    canvas.Stroke(rock, Paint::Solid(kInk), 4.0f);
    canvas.Stroke(Path().MoveTo({40.0f, 52.0f}).LineTo({58.0f, 66.0f}).LineTo({54.0f, 86.0f}), Paint::Solid(Hex(0x3A3530)), 3.0f);
    canvas.Stroke(Path().MoveTo({78.0f, 44.0f}).LineTo({86.0f, 62.0f}), Paint::Solid(Hex(0x3A3530)), 3.0f);
    Gloss(canvas, {48.0f, 44.0f}, {16.0f, 9.0f}, 0.5f);
}

void PaintLava(Canvas& canvas) {
    const Path rock = Lumpy({64.0f, 66.0f}, 48.0f, 6, 0.07f, 0.0f);
    // With no offset the shadow becomes an even glow on all sides, and it has to go down before
    // the rock covers its middle.
    SoftShadow(canvas, rock, {0.0f, 0.0f}, 8.0f, Hex(0xFF5A00, 0.8f));
    canvas.Fill(rock, Paint::Radial({64.0f, 66.0f}, 52.0f, {{0.0f, Hex(0x3A2418)}, {1.0f, Hex(0x1A0E08)}}));
    // Glowing cracks.
    const Paint glow = Paint::Solid(Hex(0xFFB020));
    // The cracks need no clip: their ends lie at most about 37 units from the rock's centre, and
    // the outline never comes nearer than 48 * 0.93 = 44.6. Moving a point further out would let
    // the glow run over the edge.
    canvas.Stroke(Path().MoveTo({30.0f, 60.0f}).LineTo({52.0f, 70.0f}).LineTo({64.0f, 52.0f}).LineTo({84.0f, 64.0f}).LineTo({100.0f, 58.0f}), glow, 5.0f);
    canvas.Stroke(Path().MoveTo({52.0f, 70.0f}).LineTo({50.0f, 96.0f}), glow, 4.0f);
    canvas.Stroke(Path().MoveTo({64.0f, 52.0f}).LineTo({70.0f, 30.0f}), glow, 4.0f);
    canvas.Stroke(rock, Paint::Solid(kInk), 4.0f);
}

void PaintIngredient(Canvas& canvas) {
    // An acorn: a cap over a glossy nut, with a stem.
    const Path nut = Path().AddEllipse({64.0f, 74.0f}, {34.0f, 40.0f});
    SoftShadow(canvas, nut, {2.0f, 4.0f}, 4.0f, Hex(0x000000, 0.45f));
    canvas.Fill(nut, Paint::Radial({54.0f, 64.0f}, 50.0f, {{0.0f, Hex(0xE7A45A)}, {0.7f, Hex(0xB0642A)}, {1.0f, Hex(0x7A3E14)}}));
    canvas.Stroke(nut, Paint::Solid(kInk), 4.0f);
    // The nut's top is at 74 - 40 = 34, inside the cap's span of y 30 to 60, so painting the cap
    // after the nut hides that part of the nut and its outline.
    const Path cap = Path().AddRoundedRect({26.0f, 30.0f}, {76.0f, 30.0f}, 14.0f);
    canvas.Fill(cap, Paint::Linear({0.0f, 30.0f}, {0.0f, 60.0f}, {{0.0f, Hex(0x8A6A3A)}, {1.0f, Hex(0x4E3A1C)}}));
    canvas.Stroke(cap, Paint::Solid(kInk), 4.0f);
    canvas.Stroke(Path().MoveTo({64.0f, 30.0f}).QuadTo({66.0f, 16.0f}, {78.0f, 12.0f}), Paint::Solid(Hex(0x4E3A1C)), 6.0f);
    Gloss(canvas, {52.0f, 76.0f}, {10.0f, 14.0f}, 0.6f);
}

void PaintIngredientHolder(Canvas& canvas) {
    // A green bowl at the bottom of the cell with an arrow pointing into it.
    const Path bowl = Path().MoveTo({18.0f, 84.0f}).CubicTo({22.0f, 120.0f}, {106.0f, 120.0f}, {110.0f, 84.0f}).Close();
    // The control points at y 120 pull the bowl's edge only three quarters of the way down from
    // 84, to y 111, so the gradient stops just short of its last colour.
    canvas.Fill(bowl, Paint::Linear({0.0f, 84.0f}, {0.0f, 116.0f}, {{0.0f, Hex(0x6ED36A, 0.9f)}, {1.0f, Hex(0x2E8A3A, 0.9f)}}));
    canvas.Stroke(bowl, Paint::Solid(kInk), 4.0f);
    // The tip ends at y 76 and the bowl's rim lies at 84; with both 4-unit outlines counted, a gap
    // of 4 units stays between them.
    const std::array<Vector2, 7> arrow{{{52.0f, 16.0f}, {76.0f, 16.0f}, {76.0f, 50.0f}, {92.0f, 50.0f}, {64.0f, 76.0f}, {36.0f, 50.0f}, {52.0f, 50.0f}}};
    const Path shape = Path().AddPolygon(arrow, 3.0f);
    canvas.Fill(shape, Paint::Solid(Hex(0xFFFFFF, 0.85f)));
    canvas.Stroke(shape, Paint::Solid(Hex(0x2E8A3A)), 4.0f);
}

void PaintIce(Canvas& canvas) {
    // Frost glints over the ice surface; the surface itself is drawn under all ice cells as one.
    const Paint frost = Paint::Solid(Hex(0xFFFFFF, 0.9f));
    canvas.Stroke(Path().MoveTo({22.0f, 40.0f}).LineTo({40.0f, 22.0f}), frost, 5.0f);
    canvas.Stroke(Path().MoveTo({22.0f, 60.0f}).LineTo({60.0f, 22.0f}), Paint::Solid(Hex(0xFFFFFF, 0.6f)), 3.0f);
    canvas.Stroke(Path().MoveTo({88.0f, 106.0f}).LineTo({106.0f, 88.0f}), frost, 4.0f);
    Gloss(canvas, {38.0f, 36.0f}, {14.0f, 9.0f}, 0.5f);
}

void PaintIceIcon(Canvas& canvas) {
    // The goal panel's ice: a block of the surface's blue, since there the surface is not under it.
    const Path block = Path().AddRoundedRect({12.0f, 12.0f}, {104.0f, 104.0f}, 20.0f);
    SoftShadow(canvas, block, {0.0f, 4.0f}, 4.0f, Hex(0x000000, 0.35f));
    canvas.Fill(block, Paint::Linear({0.0f, 12.0f}, {0.0f, 116.0f}, {{0.0f, Hex(0xDDF4FF, 0.95f)}, {1.0f, Hex(0x7FC4EA, 0.9f)}}));
    canvas.Stroke(block, Paint::Solid(Hex(0xFFFFFF, 0.9f)), 5.0f);
    // Calling the cell's own painter puts the same glints on the icon, so a change to PaintIce
    // shows in both pictures.
    PaintIce(canvas);
}

void PaintLock(Canvas& canvas) {
    // White, so the lock's colour tints it; a dark keyhole and outline.
    const Path shackle = Path().MoveTo({38.0f, 62.0f}).LineTo({38.0f, 40.0f}).CubicTo({38.0f, 10.0f}, {90.0f, 10.0f}, {90.0f, 40.0f}).LineTo({90.0f, 62.0f});
    // The same path is stroked twice: 16 units dark, then 9 units light on top, which leaves a rim
    // of (16 - 9) / 2 = 3.5 units on each side. An open path has no fill that could give this.
    canvas.Stroke(shackle, Paint::Solid(kInk), 16.0f);
    canvas.Stroke(shackle, Paint::Solid(Hex(0xE6E6EE)), 9.0f);
    // The body starts at y 56 while the shackle's legs run down to 62, so the body has to come
    // later to hide their ends. Its shadow also falls on the legs this way.
    const Path body = Path().AddRoundedRect({22.0f, 56.0f}, {84.0f, 62.0f}, 12.0f);
    SoftShadow(canvas, body, {2.0f, 4.0f}, 4.0f, Hex(0x000000, 0.45f));
    canvas.Fill(body, Paint::Linear({0.0f, 56.0f}, {0.0f, 118.0f}, {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xC8C8D4)}}));
    canvas.Stroke(body, Paint::Solid(kInk), 5.0f);
}

void PaintSandwichLayer(Canvas& canvas) {
    // One biscuit of the stack: a wide rounded slab with a cream edge; the stack is several of them.
    const Path slab = Path().AddRoundedRect({8.0f, 34.0f}, {112.0f, 60.0f}, 18.0f);
    SoftShadow(canvas, slab, {0.0f, 4.0f}, 4.0f, Hex(0x000000, 0.4f));
    canvas.Fill(slab, Paint::Linear({0.0f, 34.0f}, {0.0f, 94.0f}, {{0.0f, Hex(0xF2C27A)}, {1.0f, Hex(0xB07434)}}));
    canvas.Fill(Path().AddRoundedRect({14.0f, 58.0f}, {100.0f, 10.0f}, 5.0f), Paint::Solid(Hex(0xFFF4E0)));
    canvas.Stroke(slab, Paint::Solid(kInk), 4.0f);
    // The dots sit at y 46, midway between the slab's top at 34 and the cream's top at 58.
    for (float x : {34.0f, 64.0f, 94.0f}) canvas.Fill(Path().AddCircle({x, 46.0f}, 3.5f), Paint::Solid(Hex(0x7A4A1C)));
}

void PaintUndead(Canvas& canvas) {
    // A pale rune carved into the slate surface: nothing breaks it.
    const Paint groove = Paint::Solid(Hex(0x0C0A14, 0.8f));
    const Paint rune = Paint::Solid(Hex(0xA8F0C8, 0.9f));
    // The groove is laid for all three bars before any of the rune. The bars cross at {64, 64},
    // and finishing them one by one would run a later bar's dark groove across an earlier bar's
    // light line.
    for (const Paint* p : {&groove, &rune}) {
        // Comparing addresses tells which pass this is; it works because the loop holds pointers
        // to the two paints, not copies. The widths leave a groove of 2.5 units on each side of
        // the rune.
        const float w = p == &groove ? 11.0f : 6.0f;
        canvas.Stroke(Path().MoveTo({64.0f, 30.0f}).LineTo({64.0f, 98.0f}), *p, w);
        canvas.Stroke(Path().MoveTo({42.0f, 48.0f}).LineTo({86.0f, 80.0f}), *p, w);
        canvas.Stroke(Path().MoveTo({86.0f, 48.0f}).LineTo({42.0f, 80.0f}), *p, w);
    }
}

// A layer outside 1 to 3 is drawn as the nearest one, so 0 looks like 1 and 5 like 3. The clamp
// also keeps both table lookups in range.
void PaintDirt(Canvas& canvas, int layer) {
    // Lumps over the dirt surface, more with each layer (the surfaces of the layers stack beneath).
    const std::array<Color, 3> tone{{Hex(0x7A5630, 0.9f), Hex(0x4E3218, 0.92f), Hex(0x2C1A08, 0.95f)}};
    const Color lump = tone[static_cast<std::size_t>(std::clamp(layer, 1, 3) - 1)];
    const std::array<Vector2, 6> lumps{{{32.0f, 34.0f}, {94.0f, 38.0f}, {60.0f, 94.0f}, {98.0f, 96.0f}, {30.0f, 90.0f}, {64.0f, 60.0f}}};
    // Two lumps per layer: 2, 4 or 6, and 6 uses up the whole table. The lumps are taken from its
    // start, so a deeper layer keeps the places of the ones before it and adds two. A fourth layer
    // would need a new tone and two more positions.
    for (int i = 0; i < 2 * std::clamp(layer, 1, 3); ++i) {
        const Vector2 at = lumps[static_cast<std::size_t>(i)];
        canvas.Fill(Path().AddCircle(at, 13.0f), Paint::Solid(lump));
        canvas.Fill(Path().AddCircle({at.x - 4.0f, at.y - 4.0f}, 4.0f), Paint::Solid(Hex(0xE8C890, 0.35f)));
    }
}

void PaintGlass(Canvas& canvas, int layer) {
    // Each layer a thicker frosted pane with one more crack line.
    const int n = std::clamp(layer, 1, 3);
    const Path tile = Tile(4.0f, 10.0f);
    // The pane's opacity grows by 0.12 a layer: 0.30, 0.42, 0.54. The border below grows along
    // with it, to 5.5, 8 and 10.5 units wide.
    canvas.Fill(tile, Paint::Solid(Hex(0xD8F0FF, 0.18f + 0.12f * static_cast<float>(n))));
    canvas.Stroke(tile, Paint::Solid(Hex(0xFFFFFF, 0.9f)), 3.0f + 2.5f * static_cast<float>(n));
    const Paint line = Paint::Solid(Hex(0xFFFFFF, 0.8f));
    canvas.Stroke(Path().MoveTo({18.0f, 40.0f}).LineTo({40.0f, 18.0f}), line, 4.0f);
    // The conditions add up: two layers have the first line and this one, three layers have all of
    // them.
    if (n >= 2) canvas.Stroke(Path().MoveTo({88.0f, 110.0f}).LineTo({110.0f, 88.0f}), line, 4.0f);
    if (n >= 3) canvas.Stroke(Path().MoveTo({18.0f, 70.0f}).LineTo({70.0f, 18.0f}), line, 4.0f);
}

void PaintRiver(Canvas& canvas) {
    // Two chevrons pointing along +x: the flow, drifting over the river's surface.
    const Paint shade = Paint::Solid(Hex(0x0B356E, 0.45f));
    const Paint chevron = Paint::Solid(Hex(0xFFFFFF, 0.85f));
    // Each chevron is finished before the next, shade and all. They stand 36 units apart in x, so
    // the second one's 12-unit shade does not reach the first; PaintUndead, whose bars cross,
    // needs separate passes.
    for (float x : {34.0f, 70.0f}) {
        canvas.Stroke(Path().MoveTo({x, 40.0f}).LineTo({x + 20.0f, 64.0f}).LineTo({x, 88.0f}), shade, 12.0f);
        canvas.Stroke(Path().MoveTo({x, 40.0f}).LineTo({x + 20.0f, 64.0f}).LineTo({x, 88.0f}), chevron, 7.0f);
    }
}

// The hull keeps to y 80 to 108 and narrows from 100 units at the rim to 60 at the bottom; the
// picture above it stays transparent.
void PaintBoat(Canvas& canvas) {
    const Path hull = Path().MoveTo({14.0f, 80.0f}).LineTo({114.0f, 80.0f}).LineTo({94.0f, 108.0f}).LineTo({34.0f, 108.0f}).Close();
    canvas.Fill(hull, Paint::Solid(Hex(0x9A5A2A)));
    canvas.Stroke(hull, Paint::Solid(kInk), 4.0f);
}

void PaintWater(Canvas& canvas) {
    // Ripples over the water's surface.
    const Paint wave = Paint::Solid(Hex(0xFFFFFF, 0.55f));
    // A quadratic curve rises only halfway to its control point, so the offsets of 10, 10 and 6
    // give swings of 5 up, 5 down and 3 up.
    for (float y : {44.0f, 88.0f})
        canvas.Stroke(Path().MoveTo({20.0f, y}).QuadTo({36.0f, y - 10.0f}, {52.0f, y}).QuadTo({68.0f, y + 10.0f}, {84.0f, y}).QuadTo({96.0f, y - 6.0f}, {108.0f, y}), wave, 4.0f);
}

void PaintTeleport(Canvas& canvas, bool exit) {
    // A glowing ring: violet where chips go in, green where they come out, with an arrow in or out.
    const Color hue = exit ? Hex(0x4CE08A) : Hex(0xB05CFF);
    const Path ring = Path().AddEllipse({64.0f, 64.0f}, {54.0f, 54.0f});
    // The wide translucent stroke shows as a halo of (14 - 6) / 2 = 4 units on each side of the
    // solid ring. It reaches 54 + 7 = 61 units from the centre, just inside the cell.
    canvas.Stroke(ring, Paint::Solid(WithAlpha(hue, 0.5f)), 14.0f);
    canvas.Stroke(ring, Paint::Solid(hue), 6.0f);
    // y grows downwards, so an exit's arrow runs from 88 up to 40 and an entrance's the other way.
    const float tip = exit ? 40.0f : 88.0f;
    const float tail = exit ? 88.0f : 40.0f;
    canvas.Stroke(Path().MoveTo({64.0f, tail}).LineTo({64.0f, tip}), Paint::Solid(hue), 7.0f);
    // The barbs have to lie behind the tip, so the sign follows the direction: 40 + 14 = 54 for an
    // exit, 88 - 14 = 74 for an entrance.
    const float head = exit ? 14.0f : -14.0f;
    canvas.Stroke(Path().MoveTo({50.0f, tip + head}).LineTo({64.0f, tip}).LineTo({78.0f, tip + head}), Paint::Solid(hue), 7.0f);
}

void PaintShell(Canvas& canvas) {
    // A scallop shell over four cells: ribs fanning up from a hinge at the bottom.
    const Vector2 hinge{128.0f, 226.0f};
    const Path shell = Path().MoveTo({28.0f, 150.0f}).CubicTo({24.0f, 40.0f}, {232.0f, 40.0f}, {228.0f, 150.0f}).LineTo(hinge).Close();
    SoftShadow(canvas, shell, {3.0f, 6.0f}, 6.0f, Hex(0x000000, 0.45f));
    canvas.Fill(shell, Paint::Radial({128.0f, 120.0f}, 130.0f, {{0.0f, Hex(0xFFE8E0)}, {0.7f, Hex(0xF2A890)}, {1.0f, Hex(0xC86A58)}}));
    // The clip holds for the ribs only. Without the Restore after them, the outline would lose the
    // half of its width that falls outside the shell.
    canvas.Save();
    canvas.ClipPath(shell);
    for (int i = 0; i < 7; ++i) {
        // Seven ribs fan from 27 to 153 degrees in steps of 21, the middle one at 90 pointing
        // straight up. Dividing by 6, not 7, is what puts the last rib on the far limit.
        const float a = kPi * (0.15f + 0.7f * static_cast<float>(i) / 6.0f);
        // At 200 units the ribs run past the shell's edge, and the clip trims each to the curve.
        canvas.Stroke(Path().MoveTo(hinge).LineTo({hinge.x - 200.0f * std::cos(a), hinge.y - 200.0f * std::sin(a)}), Paint::Solid(Hex(0xB05848, 0.7f)), 4.0f);
    }
    canvas.Restore();
    canvas.Stroke(shell, Paint::Solid(kInk), 6.0f);
    canvas.Fill(Path().AddCircle({128.0f, 120.0f}, 16.0f), Paint::Radial({122.0f, 114.0f}, 18.0f, {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xD8D0E8)}}));
}

void PaintGummyBear(Canvas& canvas) {
    // A red gummy bear standing over six cells.
    const Color body = Hex(0xE8384A, 0.92f);
    const Paint fill = Paint::Radial({110.0f, 150.0f}, 220.0f, {{0.0f, Hex(0xFF8A90)}, {1.0f, body}});
    // The eight parts form one path, so one fill covers their overlaps once. Filled one by one,
    // the translucent red would show darker wherever two parts meet, and each part's shadow would
    // fall on its neighbours.
    const Path bear = Path()
                          .AddCircle({128.0f, 96.0f}, 62.0f)
                          .Append(Path().AddCircle({78.0f, 46.0f}, 24.0f))
                          .Append(Path().AddCircle({178.0f, 46.0f}, 24.0f))
                          .Append(Path().AddEllipse({128.0f, 240.0f}, {78.0f, 96.0f}))
                          .Append(Path().AddEllipse({52.0f, 200.0f}, {24.0f, 44.0f}))
                          .Append(Path().AddEllipse({204.0f, 200.0f}, {24.0f, 44.0f}))
                          .Append(Path().AddEllipse({80.0f, 330.0f}, {34.0f, 42.0f}))
                          .Append(Path().AddEllipse({176.0f, 330.0f}, {34.0f, 42.0f}));
    SoftShadow(canvas, bear, {3.0f, 6.0f}, 6.0f, Hex(0x000000, 0.4f));
    canvas.Fill(bear, fill);
    canvas.Stroke(bear, Paint::Solid(Hex(0x7A1020)), 4.0f);
    canvas.Fill(Path().AddCircle({104.0f, 86.0f}, 8.0f), Paint::Solid(kInk));
    canvas.Fill(Path().AddCircle({152.0f, 86.0f}, 8.0f), Paint::Solid(kInk));
    canvas.Fill(Path().AddEllipse({128.0f, 114.0f}, {14.0f, 10.0f}), Paint::Solid(kInk));
    Gloss(canvas, {98.0f, 200.0f}, {20.0f, 40.0f}, 0.5f);
}

}  // namespace cascade::art
