// A level rendered offscreen through the GLES back end: the pixels at slot centres show the colour
// the model holds there, a wall shows where the level has one, and a hole shows no field.
#include <cmath>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "art/picture_names.h"
#include "content/capabilities.h"
#include "content/slot_piece.h"
#include "core/live_content.h"
#include "field/slot.h"
#include "field/wall.h"
#include "session/session_info.h"
#include "view/game_view.h"
#include "view/level_shot.h"

namespace cascade::testing {
namespace {

// Colour channels run from 0 to 255 with alpha already divided out, so colours of differing
// opacity compare directly. The default is black, which MeanOf also returns for a fully
// transparent square.
struct Mean {
    float r = 0, g = 0, b = 0;
    // Straight-line distance in RGB. The limits of 40 and 20 in the tests are in these units,
    // where black to white is about 442.
    float Distance(const Mean& o) const { return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b)); }
};

// The mean colour of a square of pixels, weighted by alpha (premultiplied in, straight out).
Mean MeanOf(const render::Image& image, int cx, int cy, int half) {
    // Dividing the summed channels by the summed alpha undoes the premultiplication: a
    // half-transparent red pixel (128, 0, 0, 128) gives 128 / 128 * 255 = 255 red. Clear pixels
    // add nothing to either sum.
    float r = 0, g = 0, b = 0, a = 0;
    // Both ends are included, so half = 2 reads 5 by 5 pixels. The square is not clipped here;
    // callers choose a centre far enough from the border.
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            const render::Rgba8 p = image.At(x, y);
            r += p.r;
            g += p.g;
            b += p.b;
            a += p.a;
        }
    return a > 0 ? Mean{r / a * 255, g / a * 255, b / a * 255} : Mean{};
}

Mean PictureCentre(const render::Atlas& atlas, std::string_view name) {
    const render::PixelRect& px = atlas.Get(name).pixels;
    // Half is a tenth of the shorter side, which keeps the sample clear of the picture's edges: a
    // 64 pixel picture gives 6, a square 13 pixels wide.
    return MeanOf(atlas.GetImage(), px.x + px.width / 2, px.y + px.height / 2, std::min(px.width, px.height) / 10);
}

class LevelRenderTest : public ::testing::Test {
protected:
    // Fills both shot and image, which the helpers below read, so it must run before them.
    // ASSERT_TRUE needs a function returning void.
    void Shoot(int level) {
        ShotOptions options;
        options.level = level;
        options.seed = 7;
        // Assignment alone would construct the new LevelShot before destroying the old one.
        shot.reset();  // one game and one window at a time
        shot = std::make_unique<LevelShot>(options);
        std::string error;
        ASSERT_TRUE(shot->PlayToRest(error)) << error;
        image = shot->Render();
    }
    // The picture's row and column of a world point.
    std::pair<int, int> Pixel(Vector2 world) const {
        const Vector2 p = shot->view().Camera().WorldToScreen(world);
        // Column first, then row. Screen y grows upwards while image rows count down from the top,
        // so in an image 100 high a y of 10.4 becomes row 89.
        return {static_cast<int>(p.x), image.Height() - 1 - static_cast<int>(p.y)};
    }
    Mean At(Vector2 world, int half = 2) const {
        const auto [x, y] = Pixel(world);
        return MeanOf(image, x, y, half);
    }

    std::unique_ptr<LevelShot> shot;
    render::Image image;
};

TEST_F(LevelRenderTest, SlotCentresShowTheModelsChipColours) {
    Shoot(6);
    std::map<ItemColor, Mean> references;
    for (ItemColor c : {ItemColor::Red, ItemColor::Green, ItemColor::Blue, ItemColor::Yellow, ItemColor::Purple,
                        ItemColor::Orange})
        references[c] = PictureCentre(shot->atlas(), art::names::ChipPictureName(c));
    int checked = 0;
    for (const Slot* slot : Slot::all()) {
        const auto* colored = slot->chip() ? dynamic_cast<const IColored*>(slot->chip()) : nullptr;
        if (!colored || !references.count(colored->color())) continue;
        const Mean seen = At(slot->node()->position().xy(), 3);
        ItemColor nearest = ItemColor::Unknown;
        float best = 1e9f;
        // The nearest reference wins instead of a fixed limit, so shading over a chip does no harm
        // while its own colour stays closest.
        for (const auto& [color, reference] : references)
            if (const float d = seen.Distance(reference); d < best) best = d, nearest = color;
        EXPECT_EQ(nearest, colored->color()) << "slot " << slot->position.x << "," << slot->position.y;
        ++checked;
    }
    // Skipped slots would otherwise let the loop pass without comparing anything.
    EXPECT_GE(checked, 60);
    EXPECT_LE(shot->drawCalls(), 5) << "the backdrop, the field, its pieces and icons, and every text in one";
}

TEST_F(LevelRenderTest, AWallShowsOnItsEdgeAndAHoleShowsNoField) {
    Shoot(6);
    const std::vector<Wall*> walls = ILiveContent::GetAll<Wall>();
    ASSERT_FALSE(walls.empty());
    ASSERT_FALSE(walls.front()->horizontalWalls.empty());
    const float s = 0.7f;
    const int2 upper = walls.front()->horizontalWalls.front();
    // The wall lies on the lower edge of the cell it names: cell (2, 3) gives (1.75, 2.1), the
    // middle of that edge.
    const Vector2 edge{(static_cast<float>(upper.x) + 0.5f) * s, static_cast<float>(upper.y) * s};
    const Mean wall = PictureCentre(shot->atlas(), art::names::kWallBar);
    EXPECT_LT(At(edge, 1).Distance(wall), 40.0f) << "the wall bar between the two cells";
    EXPECT_GT(At(edge + Vector2{0.0f, 0.3f * s}, 1).Distance(wall), 40.0f) << "and not inside the cell above";

    Shoot(11);
    std::set<int2> cells;
    // A hole is a cell inside the design's area that no slot occupies.
    for (const Slot* slot : Slot::all()) cells.insert(slot->position);
    const area whole = shot->session().design().area();
    int holes = 0;
    const Mean field = PictureCentre(shot->atlas(), art::names::kFieldCell);
    const Mean fieldAlt = PictureCentre(shot->atlas(), art::names::kFieldCellAlt);
    for (const int2 cell : whole.GetPoints()) {
        if (cells.count(cell)) continue;
        ++holes;
        // The centre of a hole is off the surface: neither cell picture shows there.
        const Vector2 centre{(static_cast<float>(cell.x) + 0.5f) * s, (static_cast<float>(cell.y) + 0.5f) * s};
        const Mean seen = At(centre, 1);
        // Taking the smaller distance demands that the pixel be far from both cell pictures.
        EXPECT_GT(std::min(seen.Distance(field), seen.Distance(fieldAlt)), 20.0f) << cell.x << "," << cell.y;
    }
    EXPECT_GT(holes, 0);
}

}  // namespace
}  // namespace cascade::testing
