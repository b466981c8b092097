// A deep level draws the rows of its window only: nothing of the field shows beyond the window's
// edges (under the lives bar, the pause button and the top bar), also while the window and the view
// slide on.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "art/art_atlas.h"
#include "field/deep_level_edges.h"
#include "field/field_area.h"
#include "field/game_camera.h"
#include "field/mesh_builder.h"
#include "field/slot.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "rules/rule_services.h"
#include "session/game_world.h"
#include "session/session_info.h"
#include "ui/toolkit/rect_transform.h"
#include "view/draw_layers.h"
#include "view/game_view.h"
#include "view/level_start.h"

namespace cascade {
namespace {

constexpr Vector2 kScreen{540.0f, 960.0f};

struct DeepLevel {
    DeepLevel() : world(GameWorld::Options{}.WithSeed(3)), view(world, atlas, kScreen) {
        start = StartLevel(world, 32);
        EXPECT_TRUE(start.session) << start.error;
        if (start.session) {
            EXPECT_TRUE(world.scene().RunUntil([&] { return WaitsForMove(*start.session); }, 60 * 60, clock));
        }
        // The first list shows the bar for the session, which Build then puts away.
        view.BuildDrawList(list);
    }

    // The field's own drawing this frame: the bar and the window's edges (which are no part of the
    // field) put away while the list is built.
    void Build() {
        UiCanvas* bar = view.canvas();
        const bool barShown = bar && bar->node()->activeSelf();
        if (barShown) bar->node()->SetActive(false);
        // The edges' pictures are turned off, the edges themselves stay where they are.
        std::vector<Sprite*> edgePictures;
        for (DeepLevelEdges* edges : ILiveContent::GetAll<DeepLevelEdges>())
            for (Sprite* sprite : edges->node()->GetPartsInChildren<Sprite>())
                if (sprite->enabled()) edgePictures.push_back(sprite);
        for (Sprite* sprite : edgePictures) sprite->SetEnabled(false);
        list.Clear();
        view.BuildDrawList(list);
        for (Sprite* sprite : edgePictures) sprite->SetEnabled(true);
        if (barShown) bar->node()->SetActive(true);
    }

    // The lowest and highest screen row (pixels from the bottom) of anything drawn that shows.
    std::pair<float, float> DrawnRows() const {
        float low = 1e9f, high = -1e9f;
        for (const render::DrawCall& call : list.calls) {
            if (call.shader == render::Shader::Text || call.layer > layers::kMarkers) continue;
            for (std::uint32_t k = 0; k + 2 < call.indexCount; k += 3) {
                float bottom = 1e9f, top = -1e9f;
                bool visible = false;
                for (std::uint32_t j = 0; j < 3; ++j) {
                    const render::DrawVertex& v = list.vertices[list.indices[call.firstIndex + k + j]];
                    const float y = list.view.WorldToScreen({v.x, v.y}).y;
                    bottom = std::min(bottom, y);
                    top = std::max(top, y);
                    visible = visible || (v.color >> 24) != 0;
                }
                if (!visible) continue;
                if (call.clip.enabled) {
                    bottom = std::max(bottom, static_cast<float>(call.clip.y));
                    top = std::min(top, static_cast<float>(call.clip.y + call.clip.height));
                }
                // The part of the triangle cut away by its call's clip is not drawn.
                if (top - bottom <= 0.5f) continue;
                low = std::min(low, bottom);
                high = std::max(high, top);
            }
        }
        return {low, high};
    }

    // The window's edges on the screen now: the lower boundary of its bottom row, the upper of its top.
    std::pair<float, float> WindowRows() const {
        const area window = start.session->activeArea();
        const Slot* any = Slot::all().front();
        const float s = SlotSpacing();
        const float y0 =
            any->node()->position().y + (static_cast<float>(window.down() - any->position.y) - 0.5f) * s;
        const float y1 =
            any->node()->position().y + (static_cast<float>(window.up() - any->position.y) + 0.5f) * s;
        const render::CameraView camera = view.Camera();
        return {camera.WorldToScreen({0.0f, y0}).y, camera.WorldToScreen({0.0f, y1}).y};
    }

    // The field's rectangle on the screen: the bars lie beyond it.
    static std::pair<float, float> FieldAreaRows() {
        const float centre = FieldArea::screen_size().y * 0.5f + FieldArea::position().y;
        return {centre - FieldArea::size().y * 0.5f, centre + FieldArea::size().y * 0.5f};
    }

    const render::Atlas atlas = art::BuildAtlas();
    GameWorld world;
    GameView view;
    LevelStart start;
    FixedClock clock;
    render::DrawList list;
};

TEST(DeepWindow, OnlyTheWindowsRowsAreDrawn) {
    DeepLevel level;
    ASSERT_TRUE(level.start.session);
    const area window = level.start.session->activeArea();
    int below = 0;
    for (const Slot* slot : Slot::all()) below += slot->position.y < window.down();
    ASSERT_GT(below, 0) << "level 32 has rows below its window at the start";

    level.Build();
    const auto [low, high] = level.DrawnRows();
    const auto [windowLow, windowHigh] = level.WindowRows();
    EXPECT_GE(low, windowLow - 1.0f) << "the field shows below its window";
    EXPECT_LE(high, windowHigh + 1.0f) << "the field shows above its window";
    EXPECT_LT(low, windowLow + 2.0f) << "the window's bottom row is drawn";
    EXPECT_GT(high, windowHigh - 2.0f) << "and its top row";
}

TEST(DeepWindow, WhileTheWindowMovesOnNothingOfTheFieldShowsUnderTheBars) {
    DeepLevel level;
    ASSERT_TRUE(level.start.session);
    SessionInfo& session = *level.start.session;
    // The window steps two rows on, as after a move, and the view slides after it.
    area window = session.activeArea();
    window.position.y += window.position.y >= 2 ? -2 : 2;
    session.SetActiveArea(window);
    Slot::CalculateActiveSlots();
    RuleServices::CameraFollowField(3.0f);
    const auto [areaLow, areaHigh] = DeepLevel::FieldAreaRows();
    int sliding = 0;
    for (int frame = 0; frame < 120; ++frame) {
        level.world.scene().RunFrames(1, level.clock);
        sliding += GameCamera::main()->moving();
        level.Build();
        const auto [low, high] = level.DrawnRows();
        EXPECT_GE(low, areaLow - 1.0f) << "frame " << frame << ": the field shows under the bottom bar";
        EXPECT_LE(high, areaHigh + 1.0f) << "frame " << frame << ": the field shows under the top bar";
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(sliding, 5) << "the view slid";
    // At rest the window's rows are drawn, and only they.
    level.Build();
    const auto [low, high] = level.DrawnRows();
    const auto [windowLow, windowHigh] = level.WindowRows();
    EXPECT_GE(low, windowLow - 1.0f);
    EXPECT_LE(high, windowHigh + 1.0f);
}

}  // namespace
}  // namespace cascade
