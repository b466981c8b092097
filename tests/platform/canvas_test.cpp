/*
 * Tests the software canvas by painting small images and reading pixels back. Most checks compare
 * either single pixels, whose centres lie at half coordinates, or the summed alpha of the image
 * with the area geometry predicts. That sum equals the area because the shapes are opaque white on
 * a transparent image, where alpha is simply coverage. The later tests feed degenerate, non-finite
 * and huge coordinates, where the point is that nothing crashes or floods the image.
 */
#include "platform/render/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace cascade::render {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Paint kWhite = Paint::Solid(Color::white());

// The summed alpha of the image in pixels: the painted area.
float CoveredArea(const Image& image) {
    // Each pixel adds its alpha as a fraction of 1, so a half covered pixel counts as half a pixel
    // of area.
    float sum = 0.0f;
    for (const Rgba8 p : image.Pixels()) sum += p.a / 255.0f;
    return sum;
}

TEST(Canvas, FilledCircleCoverageAtCentreEdgeAndOutside) {
    Image image(64, 64);
    Canvas canvas(image);
    canvas.Fill(Path().AddCircle({32.5f, 32.5f}, 20.0f), kWhite);
    EXPECT_EQ(image.At(32, 32), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(image.At(3, 3).a, 0);
    EXPECT_EQ(image.At(32, 54).a, 0);
    // The circle passes through the centre of pixel (52, 32): about half of it is inside.
    EXPECT_NEAR(image.At(52, 32).a, 128, 10);
    // Pixel (32, 12) has its centre at (32.5, 12.5), exactly 20 above the circle's centre, so the
    // top edge is tested like the right one.
    EXPECT_NEAR(image.At(32, 12).a, 128, 10);
    EXPECT_NEAR(CoveredArea(image), kPi * 20.0f * 20.0f, 0.005f * kPi * 20.0f * 20.0f);
}

struct AreaCase {
    const char* name;
    Path path;
    float area;
};

// Coverage is computed by area, so straight-edged shapes come out exact even off the pixel grid.
TEST(Canvas, FilledAreaMatchesTheShape) {
    // The triangle's area is half the cross product of its edges from (4, 4), which are (56, 6)
    // and (16, 46): (2576 - 96) / 2 = 1240. A rounded corner of radius 6 loses (1 - pi/4) * 36, so
    // four of them take (4 - pi) * 36, about 30.9, from 800.
    const std::vector<AreaCase> cases = {
        {"rect on the grid", Path().AddRect({8, 8}, {16, 10}), 160.0f},
        {"rect off the grid", Path().AddRect({10.25f, 5.5f}, {20.5f, 10.25f}), 20.5f * 10.25f},
        {"triangle", Path().MoveTo({4, 4}).LineTo({60, 10}).LineTo({20, 50}).Close(),
         0.5f * (56 * 46 - 6 * 16)},
        {"open contour is closed", Path().MoveTo({4, 4}).LineTo({60, 10}).LineTo({20, 50}),
         0.5f * (56 * 46 - 6 * 16)},
        {"rect half outside on the left", Path().AddRect({-10, 0}, {20, 10}), 100.0f},
        {"rect half outside at the bottom right", Path().AddRect({54, 54}, {20, 20}), 100.0f},
        {"rounded rect", Path().AddRoundedRect({4, 4}, {40, 20}, 6), 800.0f - (4.0f - kPi) * 36.0f},
    };
    for (const AreaCase& c : cases) {
        Image image(64, 64);
        Canvas(image).Fill(c.path, kWhite);
        // The extra half pixel keeps the tolerance meaningful for small shapes: an area of 100 may
        // be off by 1.5.
        EXPECT_NEAR(CoveredArea(image), c.area, 0.01f * c.area + 0.5f) << c.name;
    }
}

TEST(Canvas, NonZeroWindingJoinsOverlapsAndCutsReversedHoles) {
    Image image(64, 64);
    Canvas canvas(image);
    // The squares share the 20 by 20 region from (20, 20) to (40, 40). Its winding is 2, still
    // non-zero, so it is painted once and the union is 2800.
    canvas.Fill(Path().AddRect({0, 0}, {40, 40}).AddRect({20, 20}, {40, 40}), kWhite);
    EXPECT_EQ(image.At(30, 30).a, 255);
    EXPECT_NEAR(CoveredArea(image), 1600.0f + 1600.0f - 400.0f, 1.0f);

    Image ring(64, 64);
    Path holed;
    holed.AddRect({0, 0}, {60, 60});
    holed.MoveTo({20, 20}).LineTo({20, 40}).LineTo({40, 40}).LineTo({40, 20}).Close();  // the other way round
    Canvas(ring).Fill(holed, kWhite);
    EXPECT_EQ(ring.At(30, 30).a, 0);
    EXPECT_EQ(ring.At(10, 30).a, 255);
}

TEST(Canvas, HalfTransparentOverOpaqueIsPremultipliedSourceOver) {
    Image image(4, 4, Premultiply({0.0f, 0.0f, 1.0f, 1.0f}));
    Canvas canvas(image);
    // Source-over gives red 0.5 * 255, about 128, and blue 255 * (1 - 0.5), about 127, while the
    // opaque destination keeps alpha at 255.
    canvas.Fill(Path().AddRect({0, 0}, {4, 4}), Paint::Solid({1.0f, 0.0f, 0.0f, 0.5f}));
    const Rgba8 p = image.At(1, 1);
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_EQ(p.g, 0);
    EXPECT_NEAR(p.b, 127, 1);
    EXPECT_EQ(p.a, 255);

    Image empty(4, 4);
    Canvas(empty).Fill(Path().AddRect({0, 0}, {4, 4}), Paint::Solid({1.0f, 0.5f, 0.0f, 0.5f}));
    EXPECT_EQ(empty.At(2, 2), (Rgba8{128, 64, 0, 128}));  // colour stored multiplied by alpha
}

TEST(Canvas, GradientsReachTheirEndColours) {
    Image linear(64, 8);
    // The gradient runs between the centres of the first and last pixels, so these get the end
    // colours themselves. Pixel 32 lies at 32 / 63 of the way, about 129.5.
    Canvas(linear).Fill(
        Path().AddRect({0, 0}, {64, 8}),
        Paint::Linear({0.5f, 0}, {63.5f, 0}, {{0.0f, Color::black()}, {1.0f, Color::white()}}));
    EXPECT_LE(linear.At(0, 4).r, 1);
    EXPECT_GE(linear.At(63, 4).r, 254);
    EXPECT_NEAR(linear.At(32, 4).r, 130, 3);
    EXPECT_EQ(linear.At(32, 4).a, 255);

    Image radial(64, 64);
    Canvas(radial).Fill(Path().AddRect({0, 0}, {64, 64}),
                        Paint::Radial({32.5f, 32.5f}, 20, {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 1}}}));
    EXPECT_EQ(radial.At(32, 32), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(radial.At(2, 2), (Rgba8{0, 0, 255, 255}));  // beyond the radius the last colour holds

    Image faded(4, 4);
    // A single stop makes a constant colour; fading white to half alpha then gives 128 in all four
    // premultiplied channels.
    Canvas(faded).Fill(Path().AddRect({0, 0}, {4, 4}),
                       Paint::Linear({0, 0}, {4, 0}, {{0.0f, Color::white()}}).Faded(0.5f));
    EXPECT_EQ(faded.At(3, 3), (Rgba8{128, 128, 128, 128}));
    // A gradient needs at least one stop, and an empty list is refused when the paint is made.
    EXPECT_THROW(Paint::Radial({0, 0}, 1, {}), std::invalid_argument);
}

TEST(Canvas, TransformsMoveScaleAndTurnShapes) {
    Image image(64, 64);
    Canvas canvas(image);
    canvas.Save();
    // The call made last applies to the shape first: the unit square is scaled to 10 and then
    // moved to 20..30. In the other order the offset would be scaled too and land at 200.
    canvas.Translate({20, 20});
    canvas.Scale(10);
    canvas.Fill(Path().AddRect({0, 0}, {1, 1}), kWhite);
    canvas.Restore();
    EXPECT_EQ(image.At(20, 20).a, 255);
    EXPECT_EQ(image.At(29, 29).a, 255);
    EXPECT_EQ(image.At(30, 25).a, 0);
    EXPECT_EQ(image.At(19, 25).a, 0);
    EXPECT_NEAR(CoveredArea(image), 100.0f, 0.5f);

    Image turned(64, 64);
    Canvas rotated(turned);
    rotated.Translate({32, 32});
    rotated.Rotate(kPi / 2);  // +x now points down the screen
    // After the quarter turn the bar covers x 30..34 and y 32..52, so (32, 45) is inside and (45,
    // 32) is not.
    rotated.Fill(Path().AddRect({0, -2}, {20, 4}), kWhite);
    EXPECT_EQ(turned.At(32, 45).a, 255);
    EXPECT_EQ(turned.At(45, 32).a, 0);
    // This canvas never called Save, so there is no state to go back to.
    EXPECT_THROW(rotated.Restore(), std::logic_error);
}

TEST(Canvas, ClipLimitsPaintingUntilRestored) {
    Image image(32, 32);
    Canvas canvas(image);
    canvas.Save();
    canvas.ClipPath(Path().AddRect({0, 0}, {16, 32}));
    canvas.ClipPath(Path().AddRect({0, 8}, {32, 32}));  // clips intersect
    // The two clips leave x 0..16 and y 8..32: (20, 20) fails the first and (4, 4) the second.
    canvas.Fill(Path().AddRect({0, 0}, {32, 32}), kWhite);
    canvas.Restore();
    EXPECT_EQ(image.At(4, 20).a, 255);
    EXPECT_EQ(image.At(20, 20).a, 0);
    EXPECT_EQ(image.At(4, 4).a, 0);
    EXPECT_FALSE(canvas.IsClipped());
    canvas.Fill(Path().AddRect({0, 0}, {32, 32}), kWhite);
    EXPECT_EQ(image.At(20, 20).a, 255);
}

TEST(Canvas, StrokesFollowTheLineWithRoundEnds) {
    Image ring(64, 64);
    // The width is centred on the outline, so the ring spans radii 18 to 22 and its area is the
    // circumference times 4, about 503.
    Canvas(ring).Stroke(Path().AddCircle({32, 32}, 20), kWhite, 4.0f);
    EXPECT_EQ(ring.At(32, 32).a, 0);
    EXPECT_EQ(ring.At(51, 32).a, 255);  // pixel centre 51.5 is 0.5 inside the stroke's middle
    EXPECT_EQ(ring.At(55, 32).a, 0);
    EXPECT_NEAR(CoveredArea(ring), 2.0f * kPi * 20.0f * 4.0f, 4.0f);

    Image line(64, 64);
    Canvas(line).Stroke(Path().MoveTo({10, 10}).LineTo({50, 10}), kWhite, 6.0f);
    // The two round caps make one full disc of radius 3, which adds 9 pi to the 240 of the bar.
    EXPECT_NEAR(CoveredArea(line), 40.0f * 6.0f + kPi * 9.0f, 1.5f);
    EXPECT_EQ(line.At(8, 10).a, 255);  // inside the cap beyond the end point

    Image corner(64, 64);  // a sharp turn: the join adds only its round outer corner
    Canvas(corner).Stroke(Path().MoveTo({10, 10}).LineTo({50, 10}).LineTo({50, 50}), kWhite, 4.0f);
    // The 4 pi is the two end caps. At the corner the strips overlap by 4 and the join adds a
    // quarter disc, pi; these nearly cancel, and the tolerance of 2 covers the difference.
    EXPECT_NEAR(CoveredArea(corner), 80.0f * 4.0f + kPi * 4.0f, 2.0f);
}

TEST(Canvas, DrawImageCompositesWithOpacity) {
    Image layer(2, 2, Premultiply({1, 1, 1, 1}));
    Image image(4, 4, Premultiply({0, 0, 0, 1}));
    Canvas canvas(image);
    canvas.DrawImage(layer, 1, 1, 0.5f);
    EXPECT_NEAR(image.At(1, 1).r, 128, 1);
    EXPECT_EQ(image.At(1, 1).a, 255);
    EXPECT_EQ(image.At(0, 0).r, 0);
    EXPECT_EQ(image.At(3, 3).r, 0);
    // From (-1, -1) just the layer's last pixel lands on the image, at (0, 0), and at full opacity
    // it replaces the black.
    canvas.DrawImage(layer, -1, -1);  // clipped to the image
    EXPECT_EQ(image.At(0, 0).r, 255);
}

TEST(Canvas, ShapesFarOutsideOrDegenerateDrawNothing) {
    Image image(16, 16);
    Canvas canvas(image);
    canvas.Fill(Path().AddCircle({-500, 8}, 5), kWhite);
    canvas.Fill(Path().AddCircle({8, 1e9f}, 5), kWhite);
    canvas.Fill(Path().MoveTo({2, 2}).LineTo({12, 12}), kWhite);  // no area
    canvas.Fill(Path(), kWhite);
    canvas.Stroke(Path().MoveTo({4, 4}), kWhite, 0.0f);
    canvas.Save();
    // A zero scale collapses the square to a point and has no inverse, so a gradient cannot map
    // pixels back through it.
    canvas.Scale(0.0f);
    canvas.Fill(Path().AddRect({0, 0}, {16, 16}), Paint::Linear({0, 0}, {1, 0}, {{0.0f, Color::white()}}));
    canvas.Restore();
    EXPECT_EQ(CoveredArea(image), 0.0f);
}

TEST(Canvas, NonFiniteAndHugeCoordinatesNeitherCrashNorSpill) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    Image image(16, 16);
    Canvas canvas(image);
    canvas.Fill(Path().MoveTo({nan, 2}).LineTo({8, nan}).LineTo({12, 12}), kWhite);
    canvas.Fill(Path().AddCircle({8, 8}, nan), kWhite);
    canvas.Stroke(Path().AddCircle({8, 8}, 4), kWhite, nan);
    canvas.Stroke(Path().MoveTo({inf, 0}).LineTo({4, 4}), kWhite, 2.0f);
    // Some paint is allowed here, since part of the input is finite; filling the whole image is
    // not.
    EXPECT_LT(CoveredArea(image), 16.0f * 16.0f);
    Image whole(16, 16);
    Canvas(whole).Fill(Path().AddRect({-1e20f, -1e20f}, {2e20f, 2e20f}), kWhite);
    EXPECT_NEAR(CoveredArea(whole), 256.0f, 0.5f);
    Image thin(16, 16);
    // The top edge climbs from 4 to 4.5 over two billion units and the bottom edge is at 12, so
    // pixel (8, 8) is well inside. Losing precision while cutting such edges to the image would
    // show up here.
    Canvas(thin).Fill(Path().MoveTo({-1e9f, 4}).LineTo({1e9f, 4.5f}).LineTo({1e9f, 12}).LineTo({-1e9f, 12}),
                      kWhite);
    EXPECT_NEAR(thin.At(8, 8).a, 255, 1);
}

}  // namespace
}  // namespace cascade::render
