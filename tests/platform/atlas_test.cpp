/*
 * Checks that pictures are packed into one atlas image without loss or overlap, and that the
 * skyline packer places rectangles tightly. The atlas tests pack marked or blank pictures with
 * PackAtlas, then look regions up by name and compare pixels, sizes or error texts. The packer
 * tests call Insert directly with sizes whose areas fill the space exactly, so a wasted pixel
 * makes a later insertion fail.
 */
#include "platform/render/atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/random.h"
#include "platform/render/skyline_packer.h"

namespace cascade::render {
namespace {

// v & (v - 1) clears the lowest set bit, so only a power of two leaves 0: 64 & 63 is 0, but 96 &
// 95 is 64. Zero would pass that test too, hence v > 0.
bool IsPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// A picture whose every pixel says which picture and where: (index, x, y, 255).
Image MarkedPicture(int index, int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Index and coordinates are cut to one byte, so the marks stay distinct only up to 256
            // pictures and 256 pixels a side.
            image.At(x, y) = {static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(x),
                              static_cast<std::uint8_t>(y), 255};
        }
    }
    return image;
}

std::vector<AtlasPicture> RandomPictures(int count, std::uint64_t seed) {
    // A fixed seed gives the same sizes on each run, so a failure can be repeated.
    Random random(seed);
    std::vector<AtlasPicture> pictures;
    for (int i = 0; i < count; ++i) {
        pictures.push_back(
            {"picture_" + std::to_string(i), MarkedPicture(i, random.Range(1, 120), random.Range(1, 120))});
    }
    return pictures;
}

PixelRect Grown(const PixelRect& r, int by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

TEST(Atlas, PlacesEveryPictureApartWithExtrudedEdges) {
    const std::vector<AtlasPicture> pictures = RandomPictures(60, 3);
    const Atlas atlas = PackAtlas(pictures);
    const Image& image = atlas.GetImage();
    EXPECT_TRUE(IsPowerOfTwo(image.Width()));
    EXPECT_TRUE(IsPowerOfTwo(image.Height()));
    ASSERT_EQ(atlas.Regions().size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Looked up by name, because the order of the regions need not follow the input.
        const AtlasRegion& region = atlas.Get(pictures[i].name);
        const PixelRect& r = region.pixels;
        ASSERT_EQ(r.width, pictures[i].image.Width());
        ASSERT_EQ(r.height, pictures[i].image.Height());
        // The padding of 2 pixels on each side must lie inside the image as well.
        EXPECT_TRUE(image.Bounds().Contains(Grown(r, 2))) << pictures[i].name;
        EXPECT_FLOAT_EQ(region.u0 * image.Width(), static_cast<float>(r.x));
        EXPECT_FLOAT_EQ(region.v1 * image.Height(), static_cast<float>(r.Bottom()));
        EXPECT_EQ(image.Cropped(r), pictures[i].image) << pictures[i].name;
        // Padding repeats the nearest edge pixel, corners included.
        EXPECT_EQ(image.At(r.x - 2, r.y - 1), image.At(r.x, r.y));
        EXPECT_EQ(image.At(r.Right() + 1, r.Bottom() + 1), image.At(r.Right() - 1, r.Bottom() - 1));
        for (std::size_t j = 0; j < i; ++j) {
            const PixelRect& other = atlas.Get(pictures[j].name).pixels;
            // Both rectangles are grown, so neighbours may not even share padding; shared padding
            // would let one picture's edge overwrite the other's.
            EXPECT_FALSE(Grown(r, 2).Overlaps(Grown(other, 2)))
                << pictures[i].name << " / " << pictures[j].name;
        }
    }
}

TEST(Atlas, DependsOnlyOnThePicturesNotTheirOrder) {
    std::vector<AtlasPicture> pictures = RandomPictures(20, 8);
    const Atlas first = PackAtlas(pictures);
    // The names move with their pictures, so only the input order changes.
    std::reverse(pictures.begin(), pictures.end());
    const Atlas second = PackAtlas(pictures);
    EXPECT_EQ(first.GetImage(), second.GetImage());
    EXPECT_EQ(first.Get("picture_4").pixels, second.Get("picture_4").pixels);
}

TEST(Atlas, ChoosesTheSmallestSizeThatHoldsThem) {
    std::vector<AtlasPicture> four;
    // With 2 pixels of padding on each side a 60x60 picture takes 64x64. Four of them fill 128x128
    // exactly and two fill 128x64.
    for (int i = 0; i < 4; ++i) four.push_back({std::to_string(i), MarkedPicture(i, 60, 60)});
    EXPECT_EQ(PackAtlas(four).GetImage().Bounds(), (PixelRect{0, 0, 128, 128}));
    four.resize(2);
    EXPECT_EQ(PackAtlas(four).GetImage().Bounds(), (PixelRect{0, 0, 128, 64}));
    EXPECT_EQ(PackAtlas({}).GetImage().Width(), 16);
}

TEST(Atlas, ReportsPicturesThatCannotBePacked) {
    const auto expectError = [](std::vector<AtlasPicture> pictures, const std::string& text,
                                const AtlasOptions& o) {
        try {
            PackAtlas(std::move(pictures), o);
            ADD_FAILURE() << "no error for " << text;
        } catch (const AtlasError& e) {
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
        }
    };
    std::vector<AtlasPicture> many;
    for (int i = 0; i < 5; ++i) many.push_back({"tile_" + std::to_string(i), Image(100, 100)});
    // Padded to 104x104, only two fit side by side in 256 and two above each other, so the fifth
    // has no place.
    expectError(many, "do not fit one 256x256 atlas", {2, 256});
    // 255 is below 256, but the padding makes it 259.
    expectError({{"huge", Image(255, 10)}}, "'huge' (255x10) is larger than the 256x256 atlas", {2, 256});
    expectError({{"blank", Image(0, 4)}}, "'blank' is empty", {});
    expectError({{"twin", Image(2, 2)}, {"twin", Image(3, 3)}}, "'twin' is given twice", {});
    // The same five pictures do fit with the default options, so this error comes from the lookup.
    // Get throws for an unknown name where Find returns null.
    EXPECT_THROW(PackAtlas(many).Get("missing"), AtlasError);
    EXPECT_EQ(PackAtlas(many).Find("missing"), nullptr);
}

TEST(SkylinePacker, FillsTheAreaExactlyWithEqualSquares) {
    SkylinePacker packer(64, 64);
    std::vector<PixelRect> placed;
    // Sixteen 16x16 squares cover the 4096 pixels of a 64x64 area, so afterwards not even a single
    // pixel may fit.
    for (int i = 0; i < 16; ++i) {
        const std::optional<PixelRect> r = packer.Insert(16, 16);
        ASSERT_TRUE(r) << i;
        for (const PixelRect& other : placed) EXPECT_FALSE(r->Overlaps(other));
        placed.push_back(*r);
    }
    EXPECT_FALSE(packer.Insert(16, 16));
    EXPECT_FALSE(packer.Insert(1, 1));
    EXPECT_FALSE(SkylinePacker(8, 8).Insert(9, 1));
    EXPECT_FALSE(SkylinePacker(8, 8).Insert(0, 1));
}

TEST(SkylinePacker, FillsTheGapUnderAStep) {
    SkylinePacker packer(32, 32);
    EXPECT_EQ(packer.Insert(20, 20), (PixelRect{0, 0, 20, 20}));
    // The 12 columns beside the first square are filled from the bottom with heights 8, 8 and 4,
    // which add up to its 20. Only a level top then takes the full-width 32x12 piece, ending at
    // 32.
    EXPECT_EQ(packer.Insert(12, 8), (PixelRect{20, 0, 12, 8}));
    EXPECT_EQ(packer.Insert(12, 8), (PixelRect{20, 8, 12, 8}));
    EXPECT_EQ(packer.Insert(12, 4), (PixelRect{20, 16, 12, 4}));  // levels the step with the first square
    EXPECT_EQ(packer.Insert(32, 12), (PixelRect{0, 20, 32, 12}));
    EXPECT_FALSE(packer.Insert(1, 1));
}

}  // namespace
}  // namespace cascade::render
