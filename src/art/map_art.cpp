/*
 * Paints the level map's pictures from vector shapes: location grounds, scenery, level buttons,
 * star rows and the path strip. Each painter uses fixed coordinates for its picture's nominal
 * size, 240 by 400 for a ground, and leaves scaling to the canvas it is given. Later fills cover
 * earlier ones, so the order of calls inside a painter is part of the picture. Grounds finish with
 * fades into seam colours shared with their neighbours, and place their patches from a number
 * sequence started afresh in each call, so nothing is remembered between calls.
 */
#include "art/map_art.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "art/art_style.h"

namespace cascade::art {
namespace {

using render::Canvas;
using render::Paint;
using render::Path;

// Grounds are drawn in these units whatever the image's real size. The pond, lake and shore below
// use plain numbers chosen for 240 by 400, so a new size in the header means moving them too.
constexpr float kW = static_cast<float>(kMapBackgroundWidth);
constexpr float kH = static_cast<float>(kMapBackgroundHeight);
constexpr float kPi = 3.14159265f;

// The colours two neighbouring locations share along their seam, so the map runs on without a cut.
constexpr Color kSeamMeadowBeach = Hex(0xCFD58E);
// The beach has this colour at its top and the snow has it at its foot, so snow lies above beach
// on the map, and beach above meadow.
constexpr Color kSeamBeachSnow = Hex(0xD9E6EC);

// A small repeatable sequence for scattering patches; each picture starts its own.
struct Scatter {
    // Each draw steps this value, so one draw more or fewer shifts whatever is scattered later in
    // the same picture.
    std::uint32_t state;
    float Next() {
        // Unsigned arithmetic wraps at 2^32, and the sequence relies on that wrap as its modulus.
        state = state * 1664525u + 1013904223u;
        // The low 8 bits repeat soonest in this kind of generator, so they are dropped. The 24
        // left fit a float exactly, and the result runs from 0 to just below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    // A draw of 0.5 in Range(18, 40) gives 29.
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// A band across the whole width from `y0` to `y1` fading from `from` (at y0) to `to`.
void Band(Canvas& c, float y0, float y1, Color from, Color to) {
    // The gradient ends exactly on the band's edges, so a band that fades to alpha 0 leaves no
    // visible step where it stops.
    c.Fill(Path().AddRect({0.0f, y0}, {kW, y1 - y0}), Paint::Linear({0.0f, y0}, {0.0f, y1}, {{0.0f, from}, {1.0f, to}}));
}

// A soft-edged blob: a radial fade from `color` to transparent.
void Blob(Canvas& c, Vector2 centre, Vector2 radii, Color color) {
    // A unit circle painted under a stretched canvas turns the round fade into an elliptical one
    // with `radii` as its half-axes. Save and Restore keep that stretch away from later drawing.
    c.Save();
    c.Translate(centre);
    c.Scale(radii.x, radii.y);
    // Alpha falls to 60% at 0.6 of the radius and to nothing at the rim: a blob of 0.28 has 0.168
    // there.
    c.Fill(Path().AddCircle({0.0f, 0.0f}, 1.0f),
           Paint::Radial({0.0f, 0.0f}, 1.0f, {{0.0f, color}, {0.6f, WithAlpha(color, color.a * 0.6f)}, {1.0f, WithAlpha(color, 0.0f)}}));
    c.Restore();
}

// A wavy edge from the left to the right side at height `y`, closed along the bottom `bottom`.
Path WavyArea(float y, float amplitude, float waves, float phase, float bottom) {
    Path p;
    p.MoveTo({0.0f, bottom});
    // 48 steps over a width of 240 put a point every 5 units; `<=` adds the 49th point, on the
    // right side itself.
    for (int i = 0; i <= 48; ++i) {
        const float x = kW * static_cast<float>(i) / 48.0f;
        // `waves` counts full periods across the width and `phase` is in radians. As y grows
        // downward, `bottom` has to exceed y + amplitude, or the area would cross itself.
        p.LineTo({x, y + amplitude * std::sin(phase + waves * 2.0f * kPi * x / kW)});
    }
    p.LineTo({kW, bottom});
    return p.Close();
}

void PaintMeadow(Canvas& c) {
    Band(c, 0.0f, kH, Hex(0x7FC65A), Hex(0x5DAE45));
    Scatter s{7u};
    // Every third patch is dark, nine of the 26, and the rest are light; at alpha 0.45 overlapping
    // patches blend instead of hiding each other.
    for (int i = 0; i < 26; ++i)
        Blob(c, {s.Range(0.0f, kW), s.Range(30.0f, kH)}, {s.Range(18.0f, 40.0f), s.Range(10.0f, 20.0f)},
             i % 3 == 0 ? Hex(0x4E9A3A, 0.45f) : Hex(0xA6DD74, 0.45f));
    // A pond with its shore.
    const Path pond = Path().AddEllipse({44.0f, 150.0f}, {30.0f, 16.0f});
    // The shore is a larger ellipse set one unit lower and painted before the pond, so it shows as
    // a ring 3 units wide at the top and 5 at the bottom.
    c.Fill(Path().AddEllipse({44.0f, 151.0f}, {35.0f, 20.0f}), Paint::Solid(Hex(0xB7A46A)));
    c.Fill(pond, Paint::Linear({0.0f, 134.0f}, {0.0f, 166.0f}, {{0.0f, Hex(0x7FD0F0)}, {1.0f, Hex(0x3C96D0)}}));
    c.Stroke(Path().MoveTo({30.0f, 146.0f}).LineTo({48.0f, 146.0f}), Paint::Solid(Hex(0xFFFFFF, 0.6f)), 1.5f);
    // A far hill line along the top, then the seam colour.
    Band(c, 0.0f, 34.0f, kSeamMeadowBeach, WithAlpha(kSeamMeadowBeach, 0.0f));
}

void PaintBeach(Canvas& c) {
    Band(c, 0.0f, kH, Hex(0xF2DC9E), Hex(0xEBCB84));
    Scatter s{11u};
    for (int i = 0; i < 20; ++i)
        Blob(c, {s.Range(0.0f, kW), s.Range(40.0f, kH - 40.0f)}, {s.Range(14.0f, 30.0f), s.Range(6.0f, 12.0f)},
             Hex(0xD9B46C, 0.35f));
    // The sea along the right side, shallow near the shore, with a line of foam.
    Path sea;
    sea.MoveTo({kW, 0.0f});
    for (int i = 0; i <= 40; ++i) {
        const float y = kH * static_cast<float>(i) / 40.0f;
        // The shoreline swings 14 units either side of x = 176, between 162 and 190, through one
        // and a half waves down the height.
        sea.LineTo({kW - 64.0f - 14.0f * std::sin(y / kH * 3.0f * kPi + 0.6f), y});
    }
    sea.Close();
    c.Fill(sea, Paint::Linear({kW - 80.0f, 0.0f}, {kW, 0.0f},
                              {{0.0f, Hex(0x7EE0E0)}, {0.35f, Hex(0x38B6D8)}, {1.0f, Hex(0x1F7FC0)}}));
    c.Stroke(sea, Paint::Solid(Hex(0xFFFFFF, 0.85f)), 4.0f);
    // Nine crests stand 42 apart, from y = 30 to y = 366. The sine of the bare index shifts each
    // one up to 8 units sideways, so they don't line up in a column.
    for (int i = 0; i < 9; ++i) {
        const float y = 30.0f + 42.0f * static_cast<float>(i);
        const float x = kW - 30.0f + 8.0f * std::sin(static_cast<float>(i));
        c.Stroke(Path().MoveTo({x - 10.0f, y}).QuadTo({x, y - 5.0f}, {x + 10.0f, y}), Paint::Solid(Hex(0xE6FBFF, 0.7f)),
                 2.0f);
    }
    // Wet sand at the foot, where the meadow's grass gives way.
    Band(c, kH - 34.0f, kH, WithAlpha(kSeamMeadowBeach, 0.0f), kSeamMeadowBeach);
    // Both seam fades come after the sea and crests, so the top and bottom edges carry the seam
    // colour across the full width.
    Band(c, 0.0f, 34.0f, kSeamBeachSnow, WithAlpha(kSeamBeachSnow, 0.0f));
}

void PaintSnow(Canvas& c) {
    Band(c, 0.0f, kH, Hex(0xF4FAFF), Hex(0xDDEBF5));
    Scatter s{23u};
    for (int i = 0; i < 16; ++i) {
        const float y = s.Range(30.0f, kH - 30.0f);
        // Each drift is a strip 13 to 23 units tall, since its upper edge waves by 5 and its foot
        // lies 18 below the middle line. At alpha 0.18, overlapping strips deepen the blue.
        c.Fill(WavyArea(y, 5.0f, s.Range(0.6f, 1.4f), s.Range(0.0f, 6.0f), y + 18.0f), Paint::Solid(Hex(0xB9D4EA, 0.18f)));
    }
    // A frozen lake with cracks.
    c.Fill(Path().AddEllipse({188.0f, 130.0f}, {40.0f, 20.0f}),
           Paint::Linear({0.0f, 110.0f}, {0.0f, 150.0f}, {{0.0f, Hex(0xCDEBFA)}, {1.0f, Hex(0x8CC4E6)}}));
    c.Stroke(Path().MoveTo({170.0f, 122.0f}).LineTo({186.0f, 132.0f}).LineTo({200.0f, 126.0f}),
             Paint::Solid(Hex(0xFFFFFF, 0.8f)), 1.2f);
    // The flakes go on with the sequence where the drifts left it, after 48 draws, so changing the
    // number of drifts also moves the flakes.
    for (int i = 0; i < 60; ++i) Blob(c, {s.Range(0.0f, kW), s.Range(0.0f, kH)}, {1.6f, 1.6f}, Hex(0xFFFFFF, 0.9f));
    // Only the foot fades, because the beach is the snow's one neighbour with a shared colour.
    Band(c, kH - 34.0f, kH, WithAlpha(kSeamBeachSnow, 0.0f), kSeamBeachSnow);
}

// A drop shadow under a scenery piece, an ellipse on the ground.
void GroundShadow(Canvas& c, Vector2 centre, float rx) {
    // The height is 0.3 of the width: rx = 34 gives a shadow 10.2 units high from its centre.
    Blob(c, centre, {rx, rx * 0.3f}, Hex(0x000000, 0.28f));
}

}  // namespace

// There is no default case, so a value outside the three grounds leaves the canvas untouched.
void PaintMapBackground(Canvas& canvas, MapGround ground) {
    switch (ground) {
        case MapGround::Meadow: PaintMeadow(canvas); break;
        case MapGround::Beach: PaintBeach(canvas); break;
        case MapGround::Snow: PaintSnow(canvas); break;
    }
}

// The trunk starts at y = 70 and the crown, painted later, reaches below 80, so the crown hides
// the trunk's top and no gap shows. The three crown circles form one path and share one gradient,
// lit from the upper left.
void PaintMapTree(Canvas& c) {
    GroundShadow(c, {68.0f, 114.0f}, 34.0f);
    c.Fill(Path().AddRoundedRect({56.0f, 70.0f}, {16.0f, 46.0f}, 5.0f),
           Paint::Linear({56.0f, 0.0f}, {72.0f, 0.0f}, {{0.0f, Hex(0x9A6838)}, {1.0f, Hex(0x6B4424)}}));
    const Path crown = Path().AddCircle({64.0f, 50.0f}, 32.0f).AddCircle({40.0f, 64.0f}, 22.0f).AddCircle({88.0f, 64.0f}, 22.0f);
    SoftShadow(c, crown, {3.0f, 4.0f}, 4.0f, Hex(0x1E4A16, 0.5f));
    c.Fill(crown, Paint::Radial({52.0f, 36.0f}, 60.0f, {{0.0f, Hex(0x8FD860)}, {0.6f, Hex(0x4FA83A)}, {1.0f, Hex(0x2F7A28)}}));
    for (const Vector2 p : {Vector2{50.0f, 48.0f}, Vector2{76.0f, 58.0f}, Vector2{62.0f, 72.0f}})
        c.Fill(Path().AddCircle(p, 4.0f), Paint::Solid(Hex(0xE8443A)));
}

void PaintMapBush(Canvas& c) {
    GroundShadow(c, {64.0f, 100.0f}, 40.0f);
    const Path bush = Path().AddCircle({44.0f, 80.0f}, 22.0f).AddCircle({68.0f, 70.0f}, 26.0f).AddCircle({90.0f, 84.0f}, 18.0f);
    c.Fill(bush, Paint::Radial({56.0f, 56.0f}, 50.0f, {{0.0f, Hex(0x9BE06C)}, {1.0f, Hex(0x3C8E30)}}));
    SoftStroke(c, bush, 3.0f, {0.0f, 0.0f}, 1.0f, Hex(0x2A6A22, 0.6f));
}

void PaintMapFlowers(Canvas& c) {
    // Position i takes colour i, and the loop runs over the positions, so both arrays must keep
    // the same length.
    const std::array<Vector2, 5> at{{{30.0f, 70.0f}, {62.0f, 52.0f}, {92.0f, 74.0f}, {48.0f, 96.0f}, {80.0f, 100.0f}}};
    const std::array<Color, 5> colors{{Hex(0xFF6F91), Hex(0xFFD84A), Hex(0xFFFFFF), Hex(0xB58CFF), Hex(0xFF9B4A)}};
    for (std::size_t i = 0; i < at.size(); ++i) {
        c.Stroke(Path().MoveTo(at[i]).LineTo(at[i] + Vector2{0.0f, 18.0f}), Paint::Solid(Hex(0x3F8A2E)), 3.0f);
        for (int k = 0; k < 5; ++k) {
            const float a = static_cast<float>(k) * 2.0f * kPi / 5.0f;
            // Petals of radius 6 stand 7 units from the middle, 72 degrees apart, so neighbours
            // overlap. They leave a hole of about one unit, which the centre disc of radius 4
            // covers afterwards.
            c.Fill(Path().AddCircle(at[i] + Vector2{std::cos(a), std::sin(a)} * 7.0f, 6.0f), Paint::Solid(colors[i]));
        }
        c.Fill(Path().AddCircle(at[i], 4.0f), Paint::Solid(Hex(0xF6B800)));
    }
}

void PaintMapPalm(Canvas& c) {
    GroundShadow(c, {70.0f, 118.0f}, 30.0f);
    Path trunk;
    trunk.MoveTo({60.0f, 120.0f}).QuadTo({58.0f, 70.0f}, {74.0f, 38.0f}).LineTo({82.0f, 40.0f})
        .QuadTo({68.0f, 72.0f}, {72.0f, 120.0f}).Close();
    c.Fill(trunk, Paint::Linear({58.0f, 0.0f}, {82.0f, 0.0f}, {{0.0f, Hex(0xC08A4E)}, {1.0f, Hex(0x7C5228)}}));
    for (int i = 0; i < 6; ++i) {
        // The rings climb from y = 110 to y = 50 and step one unit right each time, following the
        // trunk's lean.
        const float y = 110.0f - 12.0f * static_cast<float>(i);
        c.Stroke(Path().MoveTo({61.0f + static_cast<float>(i), y}).LineTo({71.0f + static_cast<float>(i), y - 2.0f}),
                 Paint::Solid(Hex(0x5E3C1C, 0.6f)), 1.5f);
    }
    const Vector2 top{78.0f, 38.0f};
    // Radians, with negative angles pointing up because y grows downward.
    const std::array<float, 6> angles{{-2.8f, -2.2f, -1.5f, -0.9f, -0.3f, 0.3f}};
    for (float a : angles) {
        // The 18 added to y makes the leaf tips droop: angle -1.5 would end near y = -8, off the
        // picture, but lands near y = 10.
        const Vector2 tip = top + Vector2{std::cos(a), std::sin(a)} * 46.0f + Vector2{0.0f, 18.0f};
        const Vector2 mid = top + Vector2{std::cos(a), std::sin(a)} * 26.0f - Vector2{0.0f, 6.0f};
        Path leaf;
        // The leaf runs out along a curve bent above `mid` and back along one bent below it, which
        // gives it thickness between two pointed ends.
        leaf.MoveTo(top).QuadTo(mid + Vector2{0.0f, -8.0f}, tip).QuadTo(mid + Vector2{0.0f, 6.0f}, top).Close();
        c.Fill(leaf, Paint::Linear(top, tip, {{0.0f, Hex(0x3E9A3A)}, {1.0f, Hex(0x7ACB52)}}));
    }
    c.Fill(Path().AddCircle({74.0f, 44.0f}, 5.0f).AddCircle({83.0f, 45.0f}, 5.0f), Paint::Solid(Hex(0x6B4A2A)));
}

void PaintMapShell(Canvas& c) {
    GroundShadow(c, {64.0f, 96.0f}, 30.0f);
    Path shell;
    shell.MoveTo({64.0f, 98.0f}).CubicTo({20.0f, 96.0f}, {22.0f, 40.0f}, {64.0f, 36.0f})
        .CubicTo({106.0f, 40.0f}, {108.0f, 96.0f}, {64.0f, 98.0f}).Close();
    c.Fill(shell, Paint::Radial({56.0f, 50.0f}, 60.0f, {{0.0f, Hex(0xFFE9DC)}, {1.0f, Hex(0xF29A86)}}));
    // Seven ribs fan out from the foot. Their ends drop 4 units per step from the middle to suit
    // the round top: the outermost end at x = 31 and x = 97, y = 56.
    for (int i = -3; i <= 3; ++i)
        c.Stroke(Path().MoveTo({64.0f, 96.0f}).LineTo({64.0f + 11.0f * static_cast<float>(i), 44.0f + std::abs(static_cast<float>(i)) * 4.0f}),
                 Paint::Solid(Hex(0xD8705E, 0.7f)), 2.0f);
    c.Stroke(shell, Paint::Solid(Hex(0xC86450)), 2.5f);
}

void PaintMapPine(Canvas& c) {
    GroundShadow(c, {64.0f, 118.0f}, 30.0f);
    c.Fill(Path().AddRect({58.0f, 100.0f}, {12.0f, 20.0f}), Paint::Solid(Hex(0x6B4424)));
    // Tiers go from top to bottom, each starting 18 units above the foot of the one before (tier 0
    // ends at 54, tier 1 starts at 36), so lower tiers overlap upper ones.
    for (int tier = 0; tier < 3; ++tier) {
        const float top = 10.0f + 26.0f * static_cast<float>(tier);
        const float half = 22.0f + 10.0f * static_cast<float>(tier);
        const std::array<Vector2, 3> tri{{{64.0f, top}, {64.0f + half, top + 44.0f}, {64.0f - half, top + 44.0f}}};
        const Path p = Path().AddPolygon(tri, 4.0f);
        c.Fill(p, Paint::Linear({40.0f, 0.0f}, {90.0f, 0.0f}, {{0.0f, Hex(0x2E7A5A)}, {1.0f, Hex(0x1B4F3E)}}));
        // Snow lying on each tier.
        Path snow;
        // 24 units below the tip of a 44-unit tier the edge is 24 / 44, about 0.55, of `half` from
        // the middle, so the snow's corners sit on the slopes.
        snow.MoveTo({64.0f, top + 2.0f}).LineTo({64.0f + half * 0.55f, top + 24.0f})
            .QuadTo({64.0f, top + 18.0f}, {64.0f - half * 0.55f, top + 24.0f}).Close();
        c.Fill(snow, Paint::Solid(Hex(0xF6FBFF)));
    }
}

void PaintMapSnowman(Canvas& c) {
    GroundShadow(c, {64.0f, 118.0f}, 30.0f);
    // One gradient in picture coordinates serves both balls, so the shading runs on from head to
    // body.
    const Paint snow = Paint::Radial({56.0f, 60.0f}, 60.0f, {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xC6DAEA)}});
    c.Fill(Path().AddCircle({64.0f, 94.0f}, 26.0f), snow);
    c.Fill(Path().AddCircle({64.0f, 52.0f}, 19.0f), snow);
    c.Fill(Path().AddRect({48.0f, 28.0f}, {32.0f, 5.0f}), Paint::Solid(Hex(0x2A2A34)));
    c.Fill(Path().AddRect({54.0f, 10.0f}, {20.0f, 19.0f}), Paint::Solid(Hex(0x2A2A34)));
    c.Fill(Path().AddCircle({57.0f, 48.0f}, 2.5f).AddCircle({71.0f, 48.0f}, 2.5f), Paint::Solid(Hex(0x1E1E24)));
    const std::array<Vector2, 3> nose{{{64.0f, 53.0f}, {80.0f, 57.0f}, {64.0f, 58.0f}}};
    c.Fill(Path().AddPolygon(nose), Paint::Solid(Hex(0xF08A24)));
    // The scarf covers y = 66 to 74, hiding the join where head and body overlap at 68 to 71.
    c.Fill(Path().AddRoundedRect({44.0f, 66.0f}, {40.0f, 8.0f}, 4.0f), Paint::Solid(Hex(0xD8343A)));
    for (float y : {84.0f, 96.0f, 108.0f}) c.Fill(Path().AddCircle({64.0f, y}, 3.0f), Paint::Solid(Hex(0x2A2A34)));
}

void PaintMapButton(Canvas& c, MapButtonLook look) {
    const Vector2 centre{64.0f, 62.0f};
    const float r = 46.0f;
    const Path disc = Path().AddCircle(centre, r);
    Color light = Hex(0x7CC8FF), dark = Hex(0x1F6FC8), rim = Hex(0x0E3F7A);
    // At most one of these tests matches; Open keeps the blue set above.
    if (look == MapButtonLook::Current) light = Hex(0xFFE27A), dark = Hex(0xF29A1E), rim = Hex(0x9A4E08);
    if (look == MapButtonLook::Locked) light = Hex(0xC9CED6), dark = Hex(0x7E8794), rim = Hex(0x464D58);
    if (look == MapButtonLook::InPreparation) light = Hex(0xFFD36A), dark = Hex(0xD88A20), rim = Hex(0x6A3E10);
    // The glow must come before the disc, which would otherwise be washed over by it. Its radius
    // of 62 around y = 62 just fits the picture.
    if (look == MapButtonLook::Current) Blob(c, centre, {62.0f, 62.0f}, Hex(0xFFF2A8, 0.9f));
    // The disc stands on a thicker rim below it, so it reads as a coin to press.
    c.Fill(Path().AddCircle(centre + Vector2{0.0f, 6.0f}, r + 3.0f), Paint::Solid(Hex(0x000000, 0.25f)));
    // The rim has the disc's own radius but sits 4 units lower, so only a crescent shows under it.
    c.Fill(Path().AddCircle(centre + Vector2{0.0f, 4.0f}, r), Paint::Solid(rim));
    c.Fill(disc, Paint::Radial(centre + Vector2{-14.0f, -18.0f}, r * 1.5f, {{0.0f, light}, {1.0f, dark}}));
    c.Stroke(disc, Paint::Solid(Hex(0xFFFFFF, 0.85f)), 4.0f);
    // The clip holds the gloss inside the disc; Restore lifts it so that the padlock and stripes
    // aren't cut by it.
    c.Save();
    c.ClipPath(disc);
    c.Fill(Path().AddEllipse(centre + Vector2{-6.0f, -26.0f}, {32.0f, 14.0f}), Paint::Solid(Hex(0xFFFFFF, 0.28f)));
    c.Restore();
    if (look == MapButtonLook::Locked) {
        // A padlock over the disc; no number is shown on a locked level.
        c.Stroke(Path().MoveTo({52.0f, 60.0f}).LineTo({52.0f, 48.0f}).QuadTo({52.0f, 34.0f}, {64.0f, 34.0f})
                     .QuadTo({76.0f, 34.0f}, {76.0f, 48.0f}).LineTo({76.0f, 60.0f}),
                 Paint::Solid(Hex(0x3A404A)), 7.0f);
        // The body starts at y = 56 and is painted over the shackle, whose legs run down to 60, so
        // their ends stay hidden.
        const Path body = Path().AddRoundedRect({44.0f, 56.0f}, {40.0f, 30.0f}, 6.0f);
        c.Fill(body, Paint::Linear({0.0f, 56.0f}, {0.0f, 86.0f}, {{0.0f, Hex(0xFFD65A)}, {1.0f, Hex(0xC8901E)}}));
        c.Stroke(body, Paint::Solid(Hex(0x7A5410)), 2.5f);
        c.Fill(Path().AddCircle({64.0f, 68.0f}, 4.5f).AddRect({62.0f, 68.0f}, {4.0f, 10.0f}), Paint::Solid(Hex(0x5A3E0C)));
    }
    if (look == MapButtonLook::InPreparation) {
        // Stripes of a road sign: levels still being built.
        c.Save();
        c.ClipPath(Path().AddCircle(centre, r - 8.0f));
        // Stripes are 9 wide with gaps of 9. They start from x = -8 to x = 136, wider than the
        // disc, because each slants 40 units left on its way down.
        for (int i = -4; i <= 4; ++i) {
            const float x = centre.x + 18.0f * static_cast<float>(i);
            const std::array<Vector2, 4> stripe{{{x, 10.0f}, {x + 9.0f, 10.0f}, {x - 31.0f, 114.0f}, {x - 40.0f, 114.0f}}};
            c.Fill(Path().AddPolygon(stripe), Paint::Solid(Hex(0x2A2A30, 0.85f)));
        }
        c.Restore();
    }
}

// Stars light from the left. A `lit` of zero or less lights none, and anything above 3 lights the
// whole row.
void PaintMapStars(Canvas& c, int lit) {
    const std::array<Vector2, 3> at{{{40.0f, 44.0f}, {96.0f, 30.0f}, {152.0f, 44.0f}}};
    for (int i = 0; i < 3; ++i) {
        const float radius = i == 1 ? 27.0f : 23.0f;
        const Path star = Path().AddStar(at[static_cast<std::size_t>(i)], radius, radius * 0.48f, 5, -kPi / 2.0f, 3.0f);
        if (i < lit) {
            SoftShadow(c, star, {1.5f, 3.0f}, 2.0f, Hex(0x000000, 0.4f));
            // The fill goes over the inner half of this 4-unit outline, leaving 2 units visible
            // outside the star.
            c.Stroke(star, Paint::Solid(Hex(0x8A4A00)), 4.0f);
            c.Fill(star, Paint::Radial(at[static_cast<std::size_t>(i)] - Vector2{6.0f, 8.0f}, radius * 1.3f,
                                       {{0.0f, Hex(0xFFF6B0)}, {0.5f, Hex(0xFFD23A)}, {1.0f, Hex(0xF29A10)}}));
        } else {
            c.Stroke(star, Paint::Solid(Hex(0x3A3A48, 0.7f)), 4.0f);
            c.Fill(star, Paint::Solid(Hex(0x9AA0B0, 0.75f)));
        }
    }
}

// Colour changes only across x, so the strip can be stretched along its length without showing.
// The stops mirror each other around 0.5, and the outer ones keep the edge's brown at alpha 0, so
// the fade doesn't shift in hue.
void PaintMapPath(Canvas& c) {
    // Across the path: a soft dark edge, a light trodden middle, lighter still at its crown.
    c.Fill(Path().AddRect({0.0f, 0.0f}, {32.0f, 32.0f}),
           Paint::Linear({0.0f, 0.0f}, {32.0f, 0.0f},
                         {{0.0f, Hex(0x7A5A2A, 0.0f)},
                          {0.12f, Hex(0x7A5A2A, 0.75f)},
                          {0.26f, Hex(0xF3E2B4)},
                          {0.5f, Hex(0xFFF4D6)},
                          {0.74f, Hex(0xF3E2B4)},
                          {0.88f, Hex(0x7A5A2A, 0.75f)},
                          {1.0f, Hex(0x7A5A2A, 0.0f)}}));
}

}  // namespace cascade::art
