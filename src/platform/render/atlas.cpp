/*
 * Packs named pictures into one image and records where each landed. PackAtlas first rejects
 * unusable input, then walks the candidate sizes from small to large, trying several picture
 * orders at each, and assembles the first layout that holds everything. Cells and pictures are
 * matched by index alone, so the order used for packing must still stand when the atlas is
 * assembled. Lookups afterwards go by name through the region map.
 */
#include "platform/render/atlas.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <utility>

#include "platform/render/skyline_packer.h"

namespace cascade::render {
namespace {

std::string SizeText(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

void CheckPictures(const std::vector<AtlasPicture>& pictures, const AtlasOptions& options) {
    std::set<std::string_view> names;
    for (const AtlasPicture& p : pictures) {
        if (p.image.Empty()) throw AtlasError("atlas picture '" + p.name + "' is empty");
        if (!names.insert(p.name).second) throw AtlasError("atlas picture '" + p.name + "' is given twice");
        // The padding counts on both sides: with padding 2 and maxSize 4096, a 4093-pixel side
        // needs 4097 and is refused.
        const int side = std::max(p.image.Width(), p.image.Height()) + 2 * options.padding;
        if (side > options.maxSize) {
            throw AtlasError("atlas picture '" + p.name + "' (" +
                             SizeText(p.image.Width(), p.image.Height()) + ") is larger than the " +
                             SizeText(options.maxSize, options.maxSize) + " atlas");
        }
    }
}

// Candidate sizes from small to large: w x w/2 before w x w.
std::vector<std::pair<int, int>> CandidateSizes(int maxSize) {
    std::vector<std::pair<int, int>> sizes;
    // maxSize 64 gives 16x16, 32x16, 32x32, 64x32 and 64x64. A maxSize between powers of two stops
    // at the lower one, and below 16 there are no candidates.
    for (int side = 16; side <= maxSize; side *= 2) {
        if (side / 2 >= 16) sizes.emplace_back(side, side / 2);
        sizes.emplace_back(side, side);
    }
    return sizes;
}

// Each picture's cell (padding included) in a width x height atlas, in the order given, or nothing.
std::optional<std::vector<PixelRect>> TryPack(const std::vector<AtlasPicture>& pictures, int padding,
                                              int width, int height) {
    SkylinePacker packer(width, height);
    std::vector<PixelRect> cells;
    for (const AtlasPicture& p : pictures) {
        const std::optional<PixelRect> cell =
            packer.Insert(p.image.Width() + 2 * padding, p.image.Height() + 2 * padding);
        // One picture without room fails the whole attempt; the caller then goes on to another
        // order or size.
        if (!cell) return std::nullopt;
        cells.push_back(*cell);
    }
    return cells;
}

// Copies the picture into the middle of its cell and repeats its outer pixels over the padding.
void PutExtruded(Image& atlas, const Image& picture, const PixelRect& cell, int padding) {
    for (int y = 0; y < cell.height; ++y) {
        // Clamping does the repeating. For a picture 10 wide with padding 2, the cell is 14 wide:
        // cell columns 0 to 2 read picture column 0, and 11 to 13 read column 9. Rows work the
        // same way.
        const int sy = std::clamp(y - padding, 0, picture.Height() - 1);
        Rgba8* row = atlas.Row(cell.y + y) + cell.x;
        for (int x = 0; x < cell.width; ++x)
            row[x] = picture.At(std::clamp(x - padding, 0, picture.Width() - 1), sy);
    }
}

// The orders tried, each a strict order (ties broken by name): tallest first, largest first, longest side
// first, widest first. Skylines pack best from tall to short, but a set that nearly fills its atlas may
// need another order.
using PictureOrder = bool (*)(const AtlasPicture&, const AtlasPicture&);

template <class Key>
bool ByKeyThenName(const AtlasPicture& a, const AtlasPicture& b, Key key) {
    const auto ka = key(a.image), kb = key(b.image);
    // Larger keys come first, and pairs compare their second value only when the first ones match.
    // CheckPictures has made the names unique, so no two pictures tie and the sorted order does
    // not depend on the input order.
    return ka != kb ? ka > kb : a.name < b.name;
}

const std::array<PictureOrder, 4> kOrders = {
    [](const AtlasPicture& a, const AtlasPicture& b) {
        return ByKeyThenName(a, b, [](const Image& i) { return std::pair(i.Height(), i.Width()); });
    },
    [](const AtlasPicture& a, const AtlasPicture& b) {
        return ByKeyThenName(a, b,
                             [](const Image& i) { return std::pair(i.Width() * i.Height(), i.Height()); });
    },
    [](const AtlasPicture& a, const AtlasPicture& b) {
        return ByKeyThenName(
            a, b, [](const Image& i) { return std::pair(std::max(i.Width(), i.Height()), i.Height()); });
    },
    [](const AtlasPicture& a, const AtlasPicture& b) {
        return ByKeyThenName(a, b, [](const Image& i) { return std::pair(i.Width(), i.Height()); });
    },
};

// cells[i] must be the cell of pictures[i], so pass the vector in the order TryPack saw it.
Atlas Assemble(const std::vector<AtlasPicture>& pictures, const std::vector<PixelRect>& cells, int width,
               int height, int padding) {
    Image image(width, height);
    Atlas::RegionMap regions;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Image& picture = pictures[i].image;
        PutExtruded(image, picture, cells[i], padding);
        const PixelRect inner{cells[i].x + padding, cells[i].y + padding, picture.Width(), picture.Height()};
        // Texture coordinates mark pixel edges, not centres: a 32-wide picture at x = 2 in a
        // 64-wide atlas runs from 2/64 to 34/64. The padding stays outside the region.
        const auto u = [&](int x) { return static_cast<float>(x) / static_cast<float>(width); };
        const auto v = [&](int y) { return static_cast<float>(y) / static_cast<float>(height); };
        regions[pictures[i].name] = {inner, u(inner.x), v(inner.y), u(inner.Right()), v(inner.Bottom())};
    }
    return Atlas(std::move(image), std::move(regions));
}

}  // namespace

const AtlasRegion* Atlas::Find(std::string_view name) const {
    // The map's std::less<> lets a string_view be looked up without building a std::string.
    const auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : &it->second;
}

const AtlasRegion& Atlas::Get(std::string_view name) const {
    if (const AtlasRegion* region = Find(name)) return *region;
    throw AtlasError("the atlas has no picture '" + std::string(name) + "'");
}

Atlas PackAtlas(std::vector<AtlasPicture> pictures, const AtlasOptions& options) {
    CheckPictures(pictures, options);
    long area = 0;
    for (const AtlasPicture& p : pictures) {
        area += static_cast<long>(p.image.Width() + 2 * options.padding) *
                (p.image.Height() + 2 * options.padding);
    }
    for (const auto& [width, height] : CandidateSizes(options.maxSize)) {
        // The padded area is only a lower bound. Two 30x30 pictures with padding 2 need 2312
        // pixels, which rules out 64x32 (2048). 64x64 is tried but fails, as 34 + 34 exceeds 64,
        // so 128x64 follows.
        if (static_cast<long>(width) * height < area) continue;
        // All orders are tried before the size grows, so a smaller atlas wins over a preferred
        // order.
        for (const PictureOrder order : kOrders) {
            // Sorts the function's own copy, which TryPack and Assemble then both read in this
            // order.
            std::sort(pictures.begin(), pictures.end(), order);
            const std::optional<std::vector<PixelRect>> cells =
                TryPack(pictures, options.padding, width, height);
            if (cells) return Assemble(pictures, *cells, width, height, options.padding);
        }
    }
    throw AtlasError(std::to_string(pictures.size()) + " pictures (" + std::to_string(area) +
                     " pixels with padding) do not fit one " + SizeText(options.maxSize, options.maxSize) +
                     " atlas");
}

}  // namespace cascade::render
