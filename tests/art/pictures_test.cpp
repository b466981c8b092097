#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/art_atlas.h"
#include "art/chip_art.h"
#include "art/field_art.h"
#include "art/picture_catalog.h"
#include "art/picture_names.h"
#include "content/item_color.h"

namespace cascade::art {
namespace {

using render::Image;
using render::Rgba8;

Image Paint(std::string_view name) {
    const PictureSpec* spec = FindPicture(name);
    EXPECT_NE(spec, nullptr) << name;
    return spec ? PaintPicture(*spec) : Image();
}

TEST(Pictures, EveryPicturePaintsSomethingValid) {
    std::set<std::string_view> names;
    for (const PictureSpec& spec : Pictures()) {
        EXPECT_TRUE(names.insert(spec.name).second) << "twice: " << spec.name;
        EXPECT_EQ(FindPicture(spec.name), &spec);
        const Image image = PaintPicture(spec);
        ASSERT_EQ(image.Width(), spec.width) << spec.name;
        ASSERT_EQ(image.Height(), spec.height) << spec.name;
        int visible = 0;
        for (const Rgba8 p : image.Pixels()) {
            visible += p.a > 0;
            ASSERT_TRUE(p.r <= p.a && p.g <= p.a && p.b <= p.a) << spec.name << ": not premultiplied";
        }
        EXPECT_GT(visible, image.Width() * image.Height() / 20) << spec.name;
    }
    EXPECT_EQ(FindPicture("no_such_picture"), nullptr);
}

TEST(Pictures, EveryPhysicalColourHasAChipAndOthersNone) {
    for (const ItemColor color : ItemColorUtils::physiscalColors) {
        EXPECT_NE(FindPicture(names::ChipPictureName(color)), nullptr) << static_cast<int>(color);
        EXPECT_FALSE(ChipShape(color).Empty());
    }
    for (const ItemColor color : {ItemColor::Unknown, ItemColor::Uncolored, ItemColor::Universal}) {
        EXPECT_TRUE(names::ChipPictureName(color).empty());
        EXPECT_TRUE(ChipShape(color).Empty());
    }
}

TEST(Pictures, PaintingAtHalfScaleHalvesTheSize) {
    const Image half = PaintPicture(*FindPicture(names::kChipBlue), 0.5f);
    EXPECT_EQ(half.Width(), kChipSize / 2);
    EXPECT_EQ(half.Height(), kChipSize / 2);
    EXPECT_GT(half.At(kChipSize / 4, kChipSize / 4).a, 200);
    EXPECT_THROW(PaintPicture(*FindPicture(names::kChipBlue), 0.0f), std::invalid_argument);
    EXPECT_THROW(PaintPicture(*FindPicture(names::kChipBlue), std::nanf("")), std::invalid_argument);
}

// The chip's silhouette: where it is mostly opaque.
std::vector<bool> Silhouette(const Image& image) {
    std::vector<bool> mask;
    for (const Rgba8 p : image.Pixels()) mask.push_back(p.a > 160);
    return mask;
}

// Overlap over union of two silhouettes: 1 for the same shape.
float Overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? static_cast<float>(both) / static_cast<float>(either) : 1.0f;
}

// Each colour has its own shape, so chips read without colour vision. Shapes centred in the same square
// always overlap much (the closest pair, drop and diamond, about 0.79); one shape twice would be near 1.
TEST(Pictures, TheSixChipsDifferInSilhouette) {
    std::vector<std::vector<bool>> masks;
    for (const ItemColor color : ItemColorUtils::physiscalColors) {
        masks.push_back(Silhouette(Paint(names::ChipPictureName(color))));
    }
    for (std::size_t i = 0; i < masks.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const float overlap = Overlap(masks[i], masks[j]);
            EXPECT_LT(overlap, 0.85f) << "chips " << i << " and " << j << " look alike";
        }
    }
}

// The hue (degrees) of the chip's average straight colour over its visible pixels.
float AverageHue(const Image& image) {
    double r = 0, g = 0, b = 0, a = 0;
    for (const Rgba8 p : image.Pixels()) {
        r += p.r;
        g += p.g;
        b += p.b;
        a += p.a;
    }
    const double mr = r / a, mg = g / a, mb = b / a;
    const double hi = std::max({mr, mg, mb}), lo = std::min({mr, mg, mb}), span = hi - lo;
    double hue = 0.0;
    if (hi == mr) hue = 60.0 * std::fmod((mg - mb) / span + 6.0, 6.0);
    if (hi == mg) hue = 60.0 * ((mb - mr) / span + 2.0);
    if (hi == mb) hue = 60.0 * ((mr - mg) / span + 4.0);
    return static_cast<float>(hue);
}

TEST(Pictures, ChipsCarryTheirColour) {
    struct Case {
        ItemColor color;
        float hueFrom, hueTo;  // degrees; red wraps past 360
    };
    const std::vector<Case> cases = {
        {ItemColor::Red, 340.0f, 375.0f},  {ItemColor::Orange, 15.0f, 40.0f},
        {ItemColor::Yellow, 40.0f, 65.0f}, {ItemColor::Green, 80.0f, 160.0f},
        {ItemColor::Blue, 195.0f, 240.0f}, {ItemColor::Purple, 260.0f, 310.0f},
    };
    for (const Case& c : cases) {
        float hue = AverageHue(Paint(names::ChipPictureName(c.color)));
        if (hue < c.hueFrom) hue += 360.0f;
        EXPECT_GE(hue, c.hueFrom) << static_cast<int>(c.color);
        EXPECT_LE(hue, c.hueTo) << static_cast<int>(c.color);
    }
}

bool NearlyEqual(Rgba8 a, Rgba8 b, int tolerance) {
    const auto near = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

// Column lineA of one picture against column lineB of another (rows when `rows`), pixel by pixel.
void ExpectSameLine(const Image& a, int lineA, const Image& b, int lineB, bool rows, const std::string& what,
                    int tolerance = 3) {
    const int n = rows ? a.Width() : a.Height();
    int differing = 0;
    for (int i = 0; i < n; ++i) {
        const Rgba8 pa = rows ? a.At(i, lineA) : a.At(lineA, i);
        const Rgba8 pb = rows ? b.At(i, lineB) : b.At(lineB, i);
        differing += !NearlyEqual(pa, pb, tolerance);
    }
    EXPECT_EQ(differing, 0) << what;
}

// Where two pieces meet in the frame, the pixels on either side of the seam match. Across a seam with an
// outer corner they are half a pixel either side of a curve, so they may differ a little where the frame's
// bands begin and end; a band out of place would differ by far more.
TEST(Pictures, FramePiecesMeetSeamlessly) {
    namespace n = names;
    const Image bt = Paint(n::kBorderTop), bb = Paint(n::kBorderBottom), bl = Paint(n::kBorderLeft),
                br = Paint(n::kBorderRight);
    const int last = kBorderSize - 1, curve = 24;
    ExpectSameLine(bt, 0, bt, last, false, "BT repeats along the edge");
    ExpectSameLine(bl, 0, bl, last, true, "BL repeats along the edge");
    ExpectSameLine(Paint(n::kOuterTopLeft), last, bt, 0, false, "oTL | BT", curve);
    ExpectSameLine(Paint(n::kOuterTopLeft), last, bl, 0, true, "oTL over BL", curve);
    ExpectSameLine(bt, last, Paint(n::kOuterTopRight), 0, false, "BT | oTR", curve);
    ExpectSameLine(Paint(n::kOuterBottomRight), 0, br, last, true, "BR over oBR", curve);
    ExpectSameLine(bb, last, Paint(n::kOuterBottomRight), 0, false, "BB | oBR", curve);
    ExpectSameLine(Paint(n::kOuterBottomLeft), 0, bl, last, true, "BL over oBL", curve);
    // The square up-left of a concave corner point has BT to its left and BL above it.
    ExpectSameLine(bt, last, Paint(n::kInnerTopLeft), 0, false, "BT | iTL");
    ExpectSameLine(bl, last, Paint(n::kInnerTopLeft), 0, true, "BL over iTL");
    ExpectSameLine(Paint(n::kInnerTopRight), last, bt, 0, false, "iTR | BT");
    ExpectSameLine(Paint(n::kInnerBottomRight), last, bb, 0, false, "iBR | BB");
    ExpectSameLine(Paint(n::kInnerBottomRight), last, br, 0, true, "iBR over BR");
    ExpectSameLine(bl, 0, Paint(n::kInnerBottomLeft), last, true, "iBL over BL");
    // The field side of every strip is the frame's inner lip, the far side empty.
    EXPECT_GT(bt.At(32, last).a, 200);
    EXPECT_EQ(bt.At(32, 0).a, 0);
    EXPECT_GT(br.At(0, 32).a, 200);
    EXPECT_EQ(br.At(last, 32).a, 0);
}

TEST(Pictures, CellTilesRepeatSeamlessly) {
    for (const std::string_view name : {names::kFieldCell, names::kFieldCellAlt}) {
        const Image cell = Paint(name);
        ExpectSameLine(cell, 0, cell, kCellSize - 1, false, std::string(name) + " left/right");
        ExpectSameLine(cell, 0, cell, kCellSize - 1, true, std::string(name) + " top/bottom");
    }
}

TEST(Pictures, OneAtlasHoldsEveryPictureAsPainted) {
    const render::Atlas atlas = BuildAtlas();
    EXPECT_EQ(atlas.Regions().size(), Pictures().size());
    EXPECT_LE(atlas.GetImage().Width(), 4096);
    for (const std::string_view name : {names::kChipYellow, names::kInnerBottomLeft, names::kWhite}) {
        EXPECT_EQ(atlas.GetImage().Cropped(atlas.Get(name).pixels), Paint(name)) << name;
    }
    const render::AtlasRegion& white = atlas.Get(names::kWhite);
    EXPECT_EQ(atlas.GetImage().At(white.pixels.x + 2, white.pixels.y + 2), (Rgba8{255, 255, 255, 255}));
}

}  // namespace
}  // namespace cascade::art
