/*
 * Writes images as 8-bit RGBA PNGs and reads back the 8-bit, non-interlaced kinds, with zlib doing
 * the compression and checksums. Encoding turns premultiplied pixels into straight ones, filters
 * each row and packs the rows into a single data chunk. Decoding runs the other way: ReadChunks
 * validates and collects, DecodePng inflates and unfilters row by row, and StraightPixel widens
 * each colour type to RGBA before premultiplying. Malformed input ends in a PngError, to which
 * ReadPng adds the path.
 */
#include "platform/render/png_file.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace cascade::render {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Larger images are refused rather than allocated: no picture of the game comes near this.
constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;

// Highest byte first, the order PNG uses for its numbers: 13 becomes 0, 0, 0, 13.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t GetU32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The length counts the data alone, while the checksum covers type and data, which is why start is
// taken after the length. The array type admits only four-letter names plus their terminator, and
// the terminator is not written.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

// Picks whichever of left, above and upper left is closest to a + b - c. With 10, 20 and 12 the
// estimate is 18, so 20 wins. Ties must go to a, then b, then c, or rows written by other encoders
// would decode wrongly.
std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Applies (encode) or undoes (decode) one of the five row filters. `prev` is the row above, zeros at the top.
void FilterRow(int type, bool encode, const std::uint8_t* in, const std::uint8_t* prev, std::uint8_t* out,
               std::size_t length, int bpp) {
    // When decoding, the left neighbours are bytes this loop has already restored, so it must run
    // left to right. When encoding they come from the input, so out must be a separate buffer.
    const std::uint8_t* raw = encode ? in : out;  // the unfiltered bytes to the left come from here
    for (std::size_t i = 0; i < length; ++i) {
        // The left neighbour is the same channel one pixel back, bpp bytes away. The first pixel
        // has none and uses 0.
        const int a = i >= static_cast<std::size_t>(bpp) ? raw[i - bpp] : 0;
        const int b = prev[i];
        const int c = i >= static_cast<std::size_t>(bpp) ? prev[i - bpp] : 0;
        int predictor = 0;
        switch (type) {
            case 1:
                predictor = a;
                break;
            case 2:
                predictor = b;
                break;
            case 3:
                predictor = (a + b) / 2;
                break;
            case 4:
                predictor = Paeth(a, b, c);
                break;
            default:
                break;
        }
        // The cast wraps modulo 256, which makes the step reversible: 5 - 10 is stored as 251, and
        // 251 + 10 comes back as 5.
        out[i] = static_cast<std::uint8_t>(encode ? in[i] - predictor : in[i] + predictor);
    }
}

// The straight-alpha RGBA rows, each filtered with the filter that leaves the smallest sum of magnitudes.
std::vector<std::uint8_t> FilteredScanlines(const Image& image) {
    const std::size_t stride = static_cast<std::size_t>(image.Width()) * 4;
    std::vector<std::uint8_t> out, row(stride), prev(stride, 0), trial(stride), best(stride);
    out.reserve((stride + 1) * static_cast<std::size_t>(image.Height()));
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // PNG stores straight alpha, so colour is divided out here, while the alpha byte is
            // copied from the image without rounding.
            const Color c = Unpremultiply(image.At(x, y));
            const Rgba8 straight{static_cast<std::uint8_t>(std::lround(c.r * 255.0f)),
                                 static_cast<std::uint8_t>(std::lround(c.g * 255.0f)),
                                 static_cast<std::uint8_t>(std::lround(c.b * 255.0f)), image.At(x, y).a};
            // Copies four bytes starting at r, which relies on Rgba8 holding r, g, b and a next to
            // each other.
            std::copy_n(&straight.r, 4, row.data() + 4 * static_cast<std::size_t>(x));
        }
        int bestType = 0;
        long bestCost = -1;
        for (int type = 0; type < 5; ++type) {
            FilterRow(type, true, row.data(), prev.data(), trial.data(), stride, 4);
            long cost = 0;
            // Reads each byte as a signed difference, so 251 costs 5 just as 5 does. Small
            // differences in either direction tend to compress well.
            for (const std::uint8_t v : trial) cost += v < 128 ? v : 256 - v;
            // The negative start value accepts the first filter. The strict comparison keeps the
            // lower-numbered filter on a tie.
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                bestType = type;
                // Swapping saves a copy; the old best left in trial is overwritten by the next
                // filter.
                best.swap(trial);
            }
        }
        out.push_back(static_cast<std::uint8_t>(bestType));
        out.insert(out.end(), best.begin(), best.end());
        // The next row predicts from unfiltered bytes, so the raw row is kept, not the filtered
        // one. The buffer handed back to row is refilled completely.
        prev.swap(row);
    }
    return out;
}

struct Header {
    std::uint32_t width = 0, height = 0;
    int colorType = 0;
    int channels = 0;
};

// The fields sit at fixed offsets: width at 0, height at 4, then single bytes for depth, colour
// type, compression, filter and interlace. All of them are checked here, so the later steps can
// count on one byte per channel and a bounded size.
Header ReadHeader(std::span<const std::uint8_t> data) {
    if (data.size() != 13) throw PngError("PNG header chunk has the wrong length");
    Header h{GetU32(data.data()), GetU32(data.data() + 4), data[9], 0};
    const int depth = data[8];
    if (h.width == 0 || h.height == 0) throw PngError("PNG has no pixels");
    // Multiplied in 64 bits, since 65536 by 65536 would wrap to 0 in 32 bits and pass the limit.
    if (std::uint64_t{h.width} * h.height > kMaxPixels) {
        throw PngError("PNG of " + std::to_string(h.width) + "x" + std::to_string(h.height) +
                       " is too large");
    }
    // channels is also the number of bytes per pixel, as only 8-bit depth is accepted. A palette
    // image has one channel, the index.
    switch (h.colorType) {
        case 0:
            h.channels = 1;
            break;
        case 2:
            h.channels = 3;
            break;
        case 3:
            h.channels = 1;
            break;
        case 4:
            h.channels = 2;
            break;
        case 6:
            h.channels = 4;
            break;
        default:
            throw PngError("PNG colour type " + std::to_string(h.colorType) + " is not valid");
    }
    if (depth != 8)
        throw PngError("only 8-bit PNGs are read (this one has " + std::to_string(depth) + " bits)");
    if (data[10] != 0 || data[11] != 0) throw PngError("PNG uses an unknown compression or filter method");
    if (data[12] != 0) throw PngError("interlaced PNGs are not read");
    return h;
}

// compressed joins the data of all IDAT chunks, because together they form one zlib stream that
// may be split anywhere.
struct Chunks {
    Header header;
    std::vector<std::uint8_t> compressed;
    std::vector<Rgba8> palette;  // straight alpha
};

Chunks ReadChunks(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        throw PngError("not a PNG (bad signature)");
    }
    Chunks chunks;
    bool sawHeader = false, sawEnd = false;
    std::size_t pos = kSignature.size();
    while (!sawEnd) {
        // Twelve bytes are the least a chunk can take: length, type and checksum. pos never passes
        // the end, so the subtraction cannot wrap.
        if (bytes.size() - pos < 12) throw PngError("PNG is truncated");
        const std::uint32_t length = GetU32(bytes.data() + pos);
        // Compares with what remains instead of adding length to pos, so a huge length cannot
        // overflow the test.
        if (length > bytes.size() - pos - 12) throw PngError("PNG chunk runs past the end of the file");
        const std::uint8_t* type = bytes.data() + pos + 4;
        const std::span<const std::uint8_t> data(type + 4, length);
        // The checksum is tested before the chunk's contents are used. Chunk types not handled
        // below are skipped, but they still have to pass this test.
        if (crc32(0L, type, length + 4) != GetU32(type + 4 + length))
            throw PngError("PNG chunk CRC mismatch");
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (!sawHeader && name != "IHDR") throw PngError("PNG does not start with its header chunk");
        if (name == "IHDR") {
            chunks.header = ReadHeader(data);
            sawHeader = true;
        }
        if (name == "PLTE") {
            // Takes whole triples only; one or two left-over bytes are ignored. Entries start
            // opaque.
            for (std::size_t i = 0; i + 2 < data.size(); i += 3)
                chunks.palette.push_back({data[i], data[i + 1], data[i + 2], 255});
        }
        // Alphas apply to palette entries read so far, so the palette has to come first. Entries
        // beyond the end of this list stay opaque, and for other colour types the chunk is
        // ignored.
        if (name == "tRNS" && chunks.header.colorType == 3) {
            for (std::size_t i = 0; i < data.size() && i < chunks.palette.size(); ++i)
                chunks.palette[i].a = data[i];
        }
        if (name == "IDAT") chunks.compressed.insert(chunks.compressed.end(), data.begin(), data.end());
        // Reading stops at the end chunk; a file without one runs into the truncation error above.
        sawEnd = name == "IEND";
        pos += 12 + length;
    }
    if (chunks.header.colorType == 3 && chunks.palette.empty()) throw PngError("palette PNG has no palette");
    return chunks;
}

Rgba8 StraightPixel(const Chunks& chunks, const std::uint8_t* p) {
    switch (chunks.header.colorType) {
        case 0:
            return {p[0], p[0], p[0], 255};
        case 2:
            return {p[0], p[1], p[2], 255};
        case 3:
            // An index can be up to 255 while the palette may be shorter, so each pixel is checked
            // before the lookup.
            if (p[0] >= chunks.palette.size()) throw PngError("PNG pixel refers past the end of its palette");
            return chunks.palette[p[0]];
        case 4:
            return {p[0], p[0], p[0], p[1]};
        default:
            return {p[0], p[1], p[2], p[3]};
    }
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) {
    if (image.Empty()) throw PngError("cannot write an empty image as PNG");
    std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(image.Width()));
    PutU32(header, static_cast<std::uint32_t>(image.Height()));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header);

    const std::vector<std::uint8_t> raw = FilteredScanlines(image);
    // size goes in as the buffer's capacity, the worst case for this input, and comes back as the
    // bytes used; hence the resize afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        throw PngError("PNG compression failed");
    }
    packed.resize(size);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

Image DecodePng(std::span<const std::uint8_t> bytes) {
    const Chunks chunks = ReadChunks(bytes);
    const Header& h = chunks.header;
    const std::size_t stride = std::size_t{h.width} * static_cast<std::size_t>(h.channels);
    // Each row carries one extra byte in front for its filter. An RGB image of 10 by 2 has a
    // stride of 30 and needs 62 bytes.
    std::vector<std::uint8_t> raw((stride + 1) * h.height);
    uLongf size = static_cast<uLongf>(raw.size());
    const int status =
        uncompress(raw.data(), &size, chunks.compressed.data(), static_cast<uLong>(chunks.compressed.size()));
    // Too much data fails inside zlib because the buffer is full; too little is caught by
    // comparing the size.
    if (status != Z_OK || size != raw.size()) throw PngError("PNG image data is corrupt or the wrong size");

    Image image(static_cast<int>(h.width), static_cast<int>(h.height));
    // The first row has nothing above it, and the filters then expect zeros.
    std::vector<std::uint8_t> prev(stride, 0), row(stride);
    for (std::uint32_t y = 0; y < h.height; ++y) {
        const std::uint8_t* line = raw.data() + y * (stride + 1);
        // FilterRow would pass an unknown type through unchanged, so it has to be rejected here.
        if (line[0] > 4) throw PngError("PNG row " + std::to_string(y) + " has an unknown filter");
        FilterRow(line[0], false, line + 1, prev.data(), row.data(), stride, h.channels);
        for (std::uint32_t x = 0; x < h.width; ++x) {
            const Rgba8 s = StraightPixel(chunks, row.data() + x * static_cast<std::size_t>(h.channels));
            image.At(static_cast<int>(x), static_cast<int>(y)) =
                Premultiply({s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.a / 255.0f});
        }
        // The row just restored becomes the one above for the next pass, without a copy.
        prev.swap(row);
    }
    return image;
}

void WritePng(const Image& image, const std::filesystem::path& path) {
    // Encoding comes before opening the file, so an image that cannot be encoded leaves an
    // existing file untouched.
    const std::vector<std::uint8_t> bytes = EncodePng(image);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in an error state that the write does not clear, so this
    // check reports it too.
    if (!file) throw PngError("cannot write " + path.string());
}

Image ReadPng(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw PngError("cannot open " + path.string());
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    try {
        return DecodePng(bytes);
    } catch (const PngError& e) {
        // Only PngError is caught and given the path; other exceptions, such as a failed
        // allocation, pass through as they are.
        throw PngError(path.string() + ": " + e.what());
    }
}

}  // namespace cascade::render
