#include "art/marker_art.h"

#include <array>

#include "art/art_style.h"

namespace cascade::art {
namespace {

using render::Canvas;
using render::Paint;
using render::Path;

constexpr Color kMetalOutline = Hex(0x22262F);

// Brushed steel lit from above, across a band from y0 to y1.
Paint Steel(float y0, float y1) {
    return Paint::Linear({0.0f, y0}, {0.0f, y1},
                         {{0.0f, Hex(0xF4F6FA)},
                          {0.35f, Hex(0xB9C1CE)},
                          {0.55f, Hex(0x7E8898)},
                          {0.80f, Hex(0x9AA3B2)},
                          {1.0f, Hex(0x5C6474)}});
}

}  // namespace

void PaintGenerator(Canvas& canvas) {
    // A funnel mouth: wide at the top, narrowing toward the column below.
    const std::array<Vector2, 4> funnel{{{10.0f, 6.0f}, {118.0f, 6.0f}, {104.0f, 34.0f}, {24.0f, 34.0f}}};
    const Path body = Path().AddPolygon(funnel, 7.0f);
    SoftShadow(canvas, body, {2.0f, 4.0f}, 3.0f, Hex(0x000000, 0.45f));
    canvas.Stroke(body, Paint::Solid(kMetalOutline), 5.0f);
    canvas.Fill(body, Steel(6.0f, 34.0f));
    canvas.Save();
    canvas.ClipPath(body);
    SoftStroke(canvas, body, 3.0f, {1.5f, 1.5f}, 1.0f, Hex(0xFFFFFF, 0.5f));
    // The opening, a dark slot the chips come out of.
    canvas.Fill(Path().AddRoundedRect({30.0f, 22.0f}, {68.0f, 8.0f}, 4.0f),
                Paint::Solid(Hex(0x141821, 0.9f)));
    canvas.Restore();

    // A glowing arrow pointing down the column.
    const std::array<Vector2, 7> arrow{{{54.0f, 36.0f},
                                        {74.0f, 36.0f},
                                        {74.0f, 44.0f},
                                        {84.0f, 44.0f},
                                        {64.0f, 60.0f},
                                        {44.0f, 44.0f},
                                        {54.0f, 44.0f}}};
    const Path arrowPath = Path().AddPolygon(arrow, 2.0f);
    SoftShadow(canvas, arrowPath, {0.0f, 0.0f}, 3.5f, Hex(0x48E8FF, 0.9f));
    canvas.Stroke(arrowPath, Paint::Solid(Hex(0x06465A)), 3.0f);
    canvas.Fill(arrowPath,
                Paint::Linear({0.0f, 36.0f}, {0.0f, 60.0f}, {{0.0f, Hex(0xE8FFFF)}, {1.0f, Hex(0x22C6F0)}}));
}

void PaintWallBar(Canvas& canvas, bool vertical) {
    canvas.Save();
    if (vertical) canvas.Concat({0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f});  // x and y swapped
    const float length = static_cast<float>(kWallLength);
    constexpr float top = 5.0f, bottom = 19.0f;
    // The bar runs past both ends so its shadow and outline stay uniform where bars and caps meet.
    const Path bar = Path().AddRect({-20.0f, top}, {length + 40.0f, bottom - top});
    SoftShadow(canvas, bar, {0.0f, 2.5f}, 2.0f, Hex(0x000000, 0.5f));
    canvas.Fill(bar, Steel(top, bottom));
    for (const float y : {top + 0.75f, bottom - 0.75f}) {
        canvas.Stroke(Path().MoveTo({-20.0f, y}).LineTo({length + 20.0f, y}), Paint::Solid(kMetalOutline),
                      1.5f);
    }
    canvas.Stroke(Path().MoveTo({-20.0f, top + 3.0f}).LineTo({length + 20.0f, top + 3.0f}),
                  Paint::Solid(Hex(0xFFFFFF, 0.7f)), 1.2f);
    canvas.Restore();
}

void PaintWallCap(Canvas& canvas) {
    const Vector2 centre{16.0f, 15.0f};
    const Path stud = Path().AddCircle(centre, 11.0f);
    SoftShadow(canvas, stud, {1.0f, 2.5f}, 2.0f, Hex(0x000000, 0.5f));
    canvas.Stroke(stud, Paint::Solid(kMetalOutline), 2.5f);
    canvas.Fill(stud, Paint::Radial({12.0f, 10.0f}, 15.0f,
                                    {{0.0f, Hex(0xFFFFFF)}, {0.45f, Hex(0xB4BCCA)}, {1.0f, Hex(0x596172)}}));
    // A rounded square recess, like the head of a bolt.
    canvas.Stroke(Path().AddRegularPolygon(centre, 5.0f, 4, 0.785f, 1.5f), Paint::Solid(Hex(0x3A414F, 0.7f)),
                  1.6f);
}

}  // namespace cascade::art
