/*
 * Checks the Gaussian blur by properties rather than by stored pictures: total alpha is kept,
 * colour stays premultiplied, the spread is symmetric, and extreme sigmas are harmless.
 */
#include "platform/render/blur.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/canvas.h"

namespace cascade::render {
namespace {

// Sums raw alpha bytes, so the result is in units of 1/255 pixel.
double TotalAlpha(const Image& image) {
    double sum = 0.0;
    for (const Rgba8 p : image.Pixels()) sum += p.a;
    return sum;
}

TEST(Blur, SpreadsASquareAndKeepsItsTotalAlpha) {
    Image image(64, 64);
    Canvas(image).Fill(Path().AddRect({27, 27}, {10, 10}), Paint::Solid({1, 0.5f, 0, 1}));
    const double before = TotalAlpha(image);
    GaussianBlur(image, 3.0f);
    EXPECT_NEAR(TotalAlpha(image), before, before * 0.01);
    EXPECT_LT(image.At(32, 32).a, 255);
    EXPECT_GT(image.At(32, 32).a, 150);
    EXPECT_GT(image.At(24, 32).a, 0);  // spread beyond the old edge
    EXPECT_EQ(image.At(5, 5).a, 0);    // but not far
    const Rgba8 p = image.At(26, 32);  // still premultiplied and still the same colour
    EXPECT_LE(p.r, p.a);
    // The paint's green is half its red, and blurring must keep that ratio to within rounding.
    EXPECT_NEAR(p.g * 2, p.r, 2);
}

TEST(Blur, AHugeSigmaSpreadsOverTheWholeImage) {
    Image image(16, 16);
    image.At(8, 8) = {255, 255, 255, 255};
    GaussianBlur(image, 1e9f);
    // One opaque pixel spread evenly over 256 gives 255 / 256, just under 1 each.
    EXPECT_LE(image.At(8, 8).a, 1);
}

TEST(Blur, IsSymmetricAndLeavesTinySigmasAlone) {
    Image image(33, 33);
    image.At(16, 16) = {255, 255, 255, 255};
    const Image original = image;
    GaussianBlur(image, 0.3f);
    // A NaN sigma is treated like a tiny one: the image is left untouched.
    GaussianBlur(image, std::nanf(""));
    EXPECT_EQ(image, original);
    GaussianBlur(image, 2.0f);
    EXPECT_EQ(image.At(12, 16), image.At(20, 16));
    EXPECT_EQ(image.At(16, 12), image.At(16, 20));
    EXPECT_EQ(image.At(12, 16), image.At(16, 12));
    EXPECT_GT(image.At(16, 16).a, image.At(14, 16).a);
}

}  // namespace
}  // namespace cascade::render
