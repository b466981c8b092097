// Paints the game's pictures and writes them as PNGs to look at: the atlas, a contact sheet of the
// chips (64 px in colour and in grey, 32 px, 128 px), a sample field put together from the pieces, and
// every picture at its own size on a dark backdrop.
//   art_preview OUT_DIR
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "art/art_atlas.h"
#include "art/picture_catalog.h"
#include "art/picture_names.h"
#include "content/item_color.h"
#include "platform/render/canvas.h"
#include "platform/render/png_file.h"

namespace {

using namespace cascade;
using render::Image;

// Paints the picture catalogue into four sheets and saves them as PNGs for checking by eye. main
// creates the output folder, builds and times the atlas, then writes the atlas, the chips, a
// sample field and the full set of pictures in turn. The sheet functions share no state: each
// paints what it needs, composes it on an image filled with this backdrop and returns that image.
// Positions are in pixels with y growing downwards.
constexpr render::Rgba8 kBackdrop{24, 22, 38, 255};

// The lookup result is dereferenced at once, so the name must be in the catalogue. The scale is
// relative to the picture's own size: a chip of 128 pixels comes out 64 wide at 0.5.
Image Paint(std::string_view name, float scale) {
    return art::PaintPicture(*art::FindPicture(name), scale);
}

// Luminance only, to check that the chips read without colour.
Image Grey(const Image& image) {
    Image out = image;
    for (render::Rgba8& p : out.Pixels()) {
        // The weights add up to 1, so white stays 255, and the added 0.5 rounds to the nearest
        // value before the cast cuts off the fraction.
        const auto y = static_cast<std::uint8_t>(0.299f * p.r + 0.587f * p.g + 0.114f * p.b + 0.5f);
        p = {y, y, y, p.a};
    }
    return out;
}

Image ChipSheet() {
    constexpr int kGap = 16;
    // The width is meant for six chip columns: 6 * 144 + 16 = 880 pixels. The height is the four
    // rows plus five gaps, 288 + 80 = 368. More colours than six would run past the right edge.
    Image sheet(6 * (128 + kGap) + kGap, 64 + 64 + 32 + 128 + 5 * kGap, kBackdrop);
    render::Canvas canvas(sheet);
    int x = kGap;
    for (const ItemColor color : ItemColorUtils::physiscalColors) {
        const std::string_view name = art::names::ChipPictureName(color);
        int y = kGap;
        // Each image is paired with the height of its row, so the rows line up across the columns.
        for (const auto& [image, advance] : std::vector<std::pair<Image, int>>{{Paint(name, 0.5f), 64},
                                                                               {Grey(Paint(name, 0.5f)), 64},
                                                                               {Paint(name, 0.25f), 32},
                                                                               {Paint(name, 1.0f), 128}}) {
            // Smaller chips are centred in the 128 pixel column: one of 64 starts 32 pixels in.
            canvas.DrawImage(image, x + (128 - image.Width()) / 2, y);
            y += advance + kGap;
        }
        x += 128 + kGap;
    }
    return sheet;
}

// Every picture at its own size over a dark backdrop, in catalogue order, in rows.
Image PictureSheet() {
    constexpr int kWidth = 1024, kGap = 12;
    // Pictures are painted and placed first and drawn later, because the sheet's height is known
    // only after the last row is filled.
    std::vector<std::pair<Image, render::PixelRect>> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const art::PictureSpec& spec : art::Pictures()) {
        Image image = art::PaintPicture(spec);
        // A picture that would leave less than a gap at the right edge starts a new row, below the
        // tallest picture of the finished one.
        if (x + image.Width() + kGap > kWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        // The image is moved into the list here, so its size is read back from the list
        // afterwards. The rect carries just the position; its width and height stay 0.
        placed.push_back({std::move(image), {x, y, 0, 0}});
        x += placed.back().first.Width() + kGap;
        rowHeight = std::max(rowHeight, placed.back().first.Height());
    }
    Image sheet(kWidth, y + rowHeight + kGap, kBackdrop);
    render::Canvas canvas(sheet);
    for (const auto& [image, at] : placed) canvas.DrawImage(image, at.x, at.y);
    return sheet;
}

// A field on a grid of cells ('#' a cell, '.' none), its frame laid out on the grid of half cells.
Image SampleField() {
    const std::vector<std::string> rows = {"..####..", ".######.", "###.####",
                                           "########", "##....##", "##....##"};
    constexpr int kCell = 64, kHalf = 32, kMargin = 48;
    const int columns = static_cast<int>(rows[0].size()), lines = static_cast<int>(rows.size());
    Image out(columns * kCell + 2 * kMargin, lines * kCell + 2 * kMargin, kBackdrop);
    render::Canvas canvas(out);
    const auto isCell = [&](int c, int r) {
        return r >= 0 && r < lines && c >= 0 && c < columns && rows[r][c] == '#';
    };
    // On the half grid: is half square (hx, hy) part of the field?
    const auto field = [&](int hx, int hy) { return isCell(hx < 0 ? -1 : hx / 2, hy < 0 ? -1 : hy / 2); };
    for (int r = 0; r < lines; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (!isCell(c, r)) continue;
            // Neighbouring cells differ in the parity of r + c, which gives the chequered pattern.
            canvas.DrawImage(Paint((r + c) % 2 ? art::names::kFieldCellAlt : art::names::kFieldCell, 0.5f),
                             kMargin + c * kCell, kMargin + r * kCell);
        }
    }
    namespace n = art::names;
    // Starting and ending outside the grid lets the frame surround cells on its edge. The
    // outermost pieces lie at half square -1, drawn at 48 - 32 = 16 pixels, inside the margin.
    for (int hy = -2; hy < 2 * lines + 2; ++hy) {
        for (int hx = -2; hx < 2 * columns + 2; ++hx) {
            if (field(hx, hy)) continue;
            const bool up = field(hx, hy - 1), down = field(hx, hy + 1), left = field(hx - 1, hy),
                       right = field(hx + 1, hy);
            std::string_view piece;
            // The order matters: two adjoining sides are tested before one side, and diagonals
            // come last, when no side touches. Around the top left of the sample, half square (3,
            // 1) has cells below and to the right and gets kInnerTopLeft; (3, 0) has one to the
            // right and gets kBorderLeft; (1, 1) touches a cell just diagonally and gets
            // kOuterTopLeft.
            if (up && left)
                piece = n::kInnerBottomRight;
            else if (up && right)
                piece = n::kInnerBottomLeft;
            else if (down && left)
                piece = n::kInnerTopRight;
            else if (down && right)
                piece = n::kInnerTopLeft;
            else if (down)
                piece = n::kBorderTop;
            else if (up)
                piece = n::kBorderBottom;
            else if (right)
                piece = n::kBorderLeft;
            else if (left)
                piece = n::kBorderRight;
            else if (field(hx + 1, hy + 1))
                piece = n::kOuterTopLeft;
            else if (field(hx - 1, hy + 1))
                piece = n::kOuterTopRight;
            else if (field(hx + 1, hy - 1))
                piece = n::kOuterBottomLeft;
            else if (field(hx - 1, hy - 1))
                piece = n::kOuterBottomRight;
            // The piece stays empty for half squares with no cell next to them, not even
            // diagonally.
            if (!piece.empty())
                canvas.DrawImage(Paint(piece, 0.5f), kMargin + hx * kHalf, kMargin + hy * kHalf);
        }
    }
    int k = 0;
    for (int r = 0; r < lines; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (!isCell(c, r)) continue;
            // k counts cells, not grid positions. As 7 % 6 is 1, the colour moves on by one per
            // cell, with an extra step per row: the first row gets 0, 1, 2, 3, and the second
            // starts at (4 * 7 + 1) % 6 = 5. Neighbours in a row thus differ.
            const ItemColor color =
                ItemColorUtils::physiscalColors[static_cast<std::size_t>((k++ * 7 + r) % 6)];
            canvas.DrawImage(Paint(n::ChipPictureName(color), 0.5f), kMargin + c * kCell,
                             kMargin + r * kCell);
        }
    }
    // These pieces come after the chips so that they lie on top. The small negative offsets let
    // them reach over the cell edges they sit on.
    canvas.DrawImage(Paint(n::kGenerator, 0.5f), kMargin + 2 * kCell, kMargin - 20);
    canvas.DrawImage(Paint(n::kWallBar, 0.5f), kMargin + 4 * kCell, kMargin + 3 * kCell - 6);
    // The two caps are one cell apart, at the start of columns 4 and 5, and are drawn after the
    // bar so that they cover it where they overlap.
    canvas.DrawImage(Paint(n::kWallCap, 0.5f), kMargin + 4 * kCell - 8, kMargin + 3 * kCell - 8);
    canvas.DrawImage(Paint(n::kWallCap, 0.5f), kMargin + 5 * kCell - 8, kMargin + 3 * kCell - 8);
    canvas.DrawImage(Paint(n::kWallBarVertical, 0.5f), kMargin + 6 * kCell - 6, kMargin + 2 * kCell);
    canvas.DrawImage(Paint(n::kHint, 0.5f), kMargin + 1 * kCell - 8, kMargin + 3 * kCell - 8);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: %s OUT_DIR\n  writes atlas.png, chips.png, field.png and pictures.png there\n",
                     argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        // Missing parent folders are created too, and a folder that already exists is no error.
        std::filesystem::create_directories(dir);
        const auto start = std::chrono::steady_clock::now();
        const render::Atlas atlas = art::BuildAtlas();
        // The time is taken right after BuildAtlas, so painting the other sheets and writing files
        // don't count towards it.
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        render::WritePng(atlas.GetImage(), dir / "atlas.png");
        render::WritePng(ChipSheet(), dir / "chips.png");
        render::WritePng(SampleField(), dir / "field.png");
        render::WritePng(PictureSheet(), dir / "pictures.png");
        std::printf("atlas %dx%d, %zu pictures, painted and packed in %.1f ms\n", atlas.GetImage().Width(),
                    atlas.GetImage().Height(), atlas.Regions().size(), ms);
        return 0;
    } catch (const std::exception& e) {
        // Exceptions from painting or writing end up here and give exit code 1, while wrong usage
        // gives 2. Sheets written before the failure stay in the folder.
        std::fprintf(stderr, "art_preview: %s\n", e.what());
        return 1;
    }
}
