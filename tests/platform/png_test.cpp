/*
 * Checks PNG encoding and decoding of premultiplied RGBA images, in memory and through files.
 * NoiseImage supplies repeatable pixels for the round trips. HandMadePng wraps raw scanlines in a
 * chunk stream, so that a test can choose the colour type, filter bytes and extra chunks itself.
 * Bad input, unusable paths and an empty image are all expected to end in PngError.
 */
#include "platform/render/png_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "platform/random.h"

namespace cascade::render {
namespace {

// Every pixel a valid premultiplied value: colour channels no greater than alpha.
Image NoiseImage(int w, int h, std::uint64_t seed) {
    Random random(seed);
    Image image(w, h);
    for (Rgba8& p : image.Pixels()) {
        // Range leaves out its upper end, so about one pixel in four is forced to alpha 0 and the
        // others draw from 0 to 255.
        const int a = random.Range(0, 4) == 0 ? 0 : random.Range(0, 256);
        // The bound a + 1 lets a channel reach alpha but not pass it; with alpha 0 the only
        // possible draw is 0.
        const auto channel = [&] { return static_cast<std::uint8_t>(random.Range(0, a + 1)); };
        p = {channel(), channel(), channel(), static_cast<std::uint8_t>(a)};
    }
    return image;
}

TEST(Png, RoundTripKeepsEveryPremultipliedPixel) {
    const Image image = NoiseImage(37, 23, 5);
    EXPECT_EQ(DecodePng(EncodePng(image)), image);
    Image smooth(64, 16);
    for (int y = 0; y < 16; ++y) {
        // Dividing by 63 and 15 makes the ramps run from exactly 0 to exactly 1, and alpha 1 means
        // premultiplying leaves the colours as they are.
        for (int x = 0; x < 64; ++x) smooth.At(x, y) = Premultiply({x / 63.0f, y / 15.0f, 0.5f, 1.0f});
    }
    const std::vector<std::uint8_t> bytes = EncodePng(smooth);
    EXPECT_EQ(DecodePng(bytes), smooth);
    EXPECT_LT(bytes.size(), 64u * 16u * 4u / 2u);  // the row filters let a smooth image compress
}

TEST(Png, WritesAndReadsFiles) {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "cascade_png_test.png";
    const Image image = NoiseImage(5, 7, 9);
    WritePng(image, path);
    EXPECT_EQ(ReadPng(path), image);
    std::filesystem::remove(path);
    EXPECT_THROW(ReadPng(path), PngError);
    EXPECT_THROW(WritePng(image, "/nonexistent-dir/x.png"), PngError);
    EXPECT_THROW(EncodePng(Image()), PngError);
}

// A PNG put together by hand, for the colour types this project does not write.
std::vector<std::uint8_t> HandMadePng(
    int colorType, int w, int h, const std::vector<std::uint8_t>& rows,
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& extra = {}) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Appends length, type, data and CRC. The length counts the data alone, while the CRC covers
    // type and data, so those two are joined in body first. Both numbers go out high byte first: a
    // length of 13 becomes 0, 0, 0, 13.
    const auto chunk = [&](const std::string& type, const std::vector<std::uint8_t>& data) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(data.size() >> s));
        std::vector<std::uint8_t> body(type.begin(), type.end());
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        const uLong crc = crc32(0L, body.data(), static_cast<uInt>(body.size()));
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(crc >> s));
    };
    // Only the low byte of each dimension is written, so w and h must lie between 1 and 255. The 8
    // after the height is the bit depth.
    chunk("IHDR", {0, 0, 0, static_cast<std::uint8_t>(w), 0, 0, 0, static_cast<std::uint8_t>(h), 8,
                   static_cast<std::uint8_t>(colorType), 0, 0, 0});
    // Extra chunks go ahead of IDAT because a palette has to come before the pixels that index it.
    for (const auto& [type, data] : extra) chunk(type, data);
    // compressBound gives the worst case; compress then stores the real length in size, and the
    // buffer is cut down to it.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(size);
    compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
    packed.resize(size);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

TEST(Png, ReadsGreyRgbAndPaletteImages) {
    // Each row starts with its filter byte, here 0 for none, followed by the grey samples 0 and
    // 200.
    const Image grey = DecodePng(HandMadePng(0, 2, 1, {0, 0, 200}));
    EXPECT_EQ(grey.At(0, 0), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(grey.At(1, 0), (Rgba8{200, 200, 200, 255}));
    // RGB with the Up filter on the second row.
    const Image rgb = DecodePng(HandMadePng(2, 1, 2, {0, 10, 20, 30, 2, 5, 5, 5}));
    EXPECT_EQ(rgb.At(0, 1), (Rgba8{15, 25, 35, 255}));
    // The pixels are palette indices 1 and 0. tRNS covers entry 0 only, so blue stays opaque,
    // while red at alpha 128 premultiplies to 128, 0, 0, 128.
    const Image palette =
        DecodePng(HandMadePng(3, 2, 1, {0, 1, 0}, {{"PLTE", {255, 0, 0, 0, 0, 255}}, {"tRNS", {128}}}));
    EXPECT_EQ(palette.At(0, 0), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(palette.At(1, 0), (Rgba8{128, 0, 0, 128}));
    // Index 7 points past a palette of one entry.
    EXPECT_THROW(DecodePng(HandMadePng(3, 1, 1, {0, 7}, {{"PLTE", {1, 2, 3}}})), PngError);
}

TEST(Png, RefusesBrokenFilesWithAReason) {
    const std::vector<std::uint8_t> good = EncodePng(NoiseImage(8, 8, 1));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // The signature takes 8 bytes and IHDR 25, so a cut at 40 falls inside the header of the next
    // chunk.
    cases.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + 40)});
    std::vector<std::uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0x40;
    cases.push_back({"damaged data", flipped});
    std::vector<std::uint8_t> signature = good;
    signature[1] = 'Q';
    cases.push_back({"bad signature", signature});
    cases.push_back({"16-bit", HandMadePng(0, 1, 1, {0, 0})});
    // Offset 24 is 8 for the signature, 4 each for length and type, and 8 for width and height.
    cases.back().bytes[24] = 16;  // bit depth, then fix nothing: the CRC no longer matches either
    // A 4 by 4 grey image needs four rows of five bytes, 20 in all, and gets three bytes.
    cases.push_back({"short image data", HandMadePng(0, 4, 4, {0, 1, 2})});
    // PNG defines filters 0 to 4 only.
    cases.push_back({"bad filter", HandMadePng(0, 1, 1, {9, 0})});
    for (const Case& c : cases) EXPECT_THROW(DecodePng(c.bytes), PngError) << c.name;
}

}  // namespace
}  // namespace cascade::render
