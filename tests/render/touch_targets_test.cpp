// A phone player can hit what they see: on a 390 x 844 page held upright and sideways (one pixel a
// CSS pixel), every button, slider and toggle of every page takes presses over at least 44 x 44
// pixels around its centre (upright, a press anywhere in that square reaches that control and no
// other), and every level button of the map takes taps as far as 22 pixels from its centre.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "field/slot.h"
#include "map/level_map.h"
#include "map/map_shot.h"
#include "map/map_view.h"
#include "platform/scene/node.h"
#include "ui/toolkit/canvas_input.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/toolkit/ui_controls.h"
#include "view/game_view.h"
#include "view/interface_view.h"
#include "view/level_shot.h"

namespace cascade {
namespace {

constexpr float kLeast = 44.0f;

struct Size {
    int width, height;
};
const Size kPhone[] = {{390, 844}, {844, 390}};

bool IsControl(const Node& node) {
    return node.GetPart<UiButton>() || node.GetPart<UiSlider>() || node.GetPart<UiToggle>();
}

// The control a press on `node` reaches: the nearest one at or above it.
const Node* ControlOf(const Node* node) {
    for (; node; node = node->parent())
        if (IsControl(*node)) return node;
    return nullptr;
}

// Checks every control shown under the canvas; returns how many there were. `apart`: the square of
// each reaches it alone (the controls of a page held sideways, laid out as upright and shrunk to the
// height, stand closer than a finger's width: only their hit boxes are held to the size there).
int ExpectControlsEasyToHit(const UiCanvas& canvas, const std::string& where, bool apart) {
    int controls = 0;
    std::vector<const Node*> all;
    for (const Part* part : canvas.node()->GetPartsInChildren<Part>())
        if (IsControl(*part->node()) && part->node()->activeInHierarchy() &&
            (all.empty() || all.back() != part->node()))
            all.push_back(part->node());
    for (const Node* node : all) {
        const RectTransform* rt = node->GetPart<RectTransform>();
        if (!rt || rt->rect.width <= 0.0f || rt->rect.height <= 0.0f) continue;
        // Under a page on top (its veil takes the presses): not to be hit now.
        const Vector2 middle{rt->rect.x + rt->rect.width * 0.5f, rt->rect.y + rt->rect.height * 0.5f};
        if (ControlOf(CanvasInput::HitTest(canvas, middle)) != node) continue;
        ++controls;
        SCOPED_TRACE(where + ": " + node->name());
        const Rect hit = canvas.HitRect(rt->rect);
        EXPECT_GE(hit.width * canvas.scale(), kLeast);
        EXPECT_GE(hit.height * canvas.scale(), kLeast);
        if (!apart) continue;
        // The square of 44 pixels about the control's centre, corners and edges, reaches it.
        const Vector2 centre = canvas.ToScreen(middle);
        const float h = kLeast * 0.5f - 0.5f;
        for (const Vector2 offset :
             {Vector2{-h, -h}, Vector2{h, -h}, Vector2{-h, h}, Vector2{h, h}, Vector2{0.0f, h},
              Vector2{0.0f, -h}, Vector2{h, 0.0f}, Vector2{-h, 0.0f}}) {
            const Vector2 pixel = centre + offset;
            // Off the screen is no place a finger reaches.
            if (pixel.x < 0.0f || pixel.y < 0.0f || pixel.x > canvas.pixels().x ||
                pixel.y > canvas.pixels().y)
                continue;
            const Node* reached = ControlOf(CanvasInput::HitTest(canvas, canvas.ToCanvas(pixel)));
            EXPECT_EQ(reached, node) << "a press " << offset.x << "," << offset.y
                                     << " px from the centre reaches "
                                     << (reached ? reached->name() : std::string("nothing"));
        }
    }
    return controls;
}

TEST(TouchTargets, EveryControlOfTheMapsPagesTakesAFingerUprightAndSideways) {
    for (const Size size : kPhone) {
        MapShotOptions options;
        options.width = size.width;
        options.height = size.height;
        MapShot shot(options);
        for (const char* page :
             {"LevelList", "Settings", "LevelSelectedPopup", "NotEnoughLifes", "MoreLevels"}) {
            const std::string where =
                std::to_string(size.width) + "x" + std::to_string(size.height) + " " + page;
            std::string error;
            ASSERT_TRUE(shot.ShowPage(page, 1, error)) << where << ": " << error;
            shot.Render();
            EXPECT_GE(ExpectControlsEasyToHit(*shot.pages().canvas(), where, size.height > size.width), 1)
                << where;
        }
    }
}

TEST(TouchTargets, EveryControlOfTheLevelsPagesTakesAFingerUprightAndSideways) {
    for (const Size size : kPhone) {
        ShotOptions options;
        options.level = 3;
        options.width = size.width;
        options.height = size.height;
        LevelShot shot(options);
        std::string error;
        ASSERT_TRUE(shot.PlayToRest(error)) << error;
        for (const char* page : {"Field", "Pause", "Question", "YouWin", "YouLose"}) {
            const std::string where =
                std::to_string(size.width) + "x" + std::to_string(size.height) + " " + page;
            ASSERT_TRUE(shot.ShowPage(page, error)) << where << ": " << error;
            shot.Render();
            EXPECT_GE(ExpectControlsEasyToHit(*shot.pages().canvas(), where, size.height > size.width), 1)
                << where;
        }
    }
}

TEST(TouchTargets, EveryLevelButtonOfTheMapTakesTapsAFingersWidthAround) {
    for (const Size size : kPhone) {
        MapShotOptions options;
        options.width = size.width;
        options.height = size.height;
        MapShot shot(options);
        std::string error;
        ASSERT_TRUE(shot.ShowPage("LevelList", 1, error)) << error;
        shot.Render();
        LevelMapDisplayer& map = *shot.view().displayer();
        int buttons = 0;
        for (const IMapButton* button : map.content->GetPartsInChildren<IMapButton>()) {
            ++buttons;
            EXPECT_GE(map.TapRadius(*button), kLeast * 0.5f) << size.width << "x" << size.height;
        }
        EXPECT_GT(buttons, 5);
    }
}

}  // namespace
}  // namespace cascade

namespace cascade {
namespace {

Rect ScreenRectOf(InterfaceView& pages, const char* path) {
    const Node* node = pages.root()->Find(path);
    return node ? node->GetPart<RectTransform>()->screenRect : Rect{};
}

// A phone's notch and home bar (the page's safe-area insets, here in pixels of a 1x page): the pages'
// buttons and the field keep inside the safe area, a page's veil still covers the whole screen.
TEST(SafeArea, ThePagesAndTheFieldKeepInsideTheSafeAreaAndVeilsCoverTheScreen) {
    const Insets insets{12.0f, 20.0f, 47.0f, 34.0f};
    ShotOptions options;
    options.level = 3;
    options.width = 390;
    options.height = 844;
    LevelShot shot(options);
    std::string error;
    ASSERT_TRUE(shot.PlayToRest(error)) << error;
    shot.pages().canvas()->safeArea = insets;
    shot.view().SetSafeArea(insets);
    const auto inside = [&](const Rect& r, const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_GT(r.width, 0.0f);
        EXPECT_GE(r.x, insets.left);
        EXPECT_GE(r.y, insets.bottom);
        EXPECT_LE(r.x + r.width, 390.0f - insets.right);
        EXPECT_LE(r.y + r.height, 844.0f - insets.top);
    };
    ASSERT_TRUE(shot.ShowPage("Field", error)) << error;
    shot.Render();
    inside(ScreenRectOf(shot.pages(), "Field/Pause"), "the pause button");
    ASSERT_TRUE(shot.ShowPage("Pause", error)) << error;
    shot.Render();
    inside(ScreenRectOf(shot.pages(), "Pause/Box"), "the pause page's box");
    const Rect veil = ScreenRectOf(shot.pages(), "Pause/Veil");
    EXPECT_NEAR(veil.x, 0.0f, 0.01f);
    EXPECT_NEAR(veil.y, 0.0f, 0.01f);
    EXPECT_NEAR(veil.width, 390.0f, 0.01f);
    EXPECT_NEAR(veil.height, 844.0f, 0.01f);
    // The field's own framing leaves the insets out.
    const render::CameraView view = shot.view().Camera();
    for (const Slot* slot : Slot::all()) {
        const Vector2 at = view.WorldToScreen(slot->node()->position().xy());
        EXPECT_GE(at.x, insets.left);
        EXPECT_LE(at.x, 390.0f - insets.right);
        EXPECT_GE(at.y, insets.bottom);
        EXPECT_LE(at.y, 844.0f - insets.top);
    }
}

TEST(SafeArea, TheMapsTopButtonsKeepBelowTheNotch) {
    const Insets insets{0.0f, 0.0f, 47.0f, 34.0f};
    MapShotOptions options;
    options.width = 390;
    options.height = 844;
    MapShot shot(options);
    shot.pages().canvas()->safeArea = insets;
    std::string error;
    ASSERT_TRUE(shot.ShowPage("LevelList", 1, error)) << error;
    shot.Render();
    for (const char* path : {"LevelList/Lives", "LevelList/Settings"}) {
        const Rect r = ScreenRectOf(shot.pages(), path);
        EXPECT_GT(r.width, 0.0f) << path;
        EXPECT_LE(r.y + r.height, 844.0f - insets.top) << path;
    }
}

// Held sideways the field takes the screen's height beside the top bar and the lives, which keep the
// size they have upright, instead of a shrunk upright page in the middle.
TEST(Sideways, TheFieldTakesTheHeightBesideTheBar) {
    const auto cellAndBar = [](int width, int height, float& cell, Rect& bar, float& fieldLeft) {
        ShotOptions options;
        options.level = 3;
        options.width = width;
        options.height = height;
        LevelShot shot(options);
        std::string error;
        ASSERT_TRUE(shot.PlayToRest(error)) << error;
        shot.Render();
        const render::CameraView view = shot.view().Camera();
        // A cell: the screen distance between two neighbouring slots of a row.
        cell = 0.0f;
        for (const Slot* a : Slot::all())
            for (const Slot* b : Slot::all())
                if (cell == 0.0f && b->y() == a->y() && b->x() == a->x() + 1)
                    cell = view.WorldToScreen(b->node()->position().xy()).x -
                           view.WorldToScreen(a->node()->position().xy()).x;
        fieldLeft = static_cast<float>(width);
        for (const Slot* slot : Slot::all())
            fieldLeft =
                std::min(fieldLeft, view.WorldToScreen(slot->node()->position().xy()).x - cell * 0.5f);
        const Node* node = shot.view().canvas()->node()->Find("Bar");
        ASSERT_NE(node, nullptr);
        bar = node->GetPart<RectTransform>()->screenRect;
    };
    float uprightCell = 0.0f, sidewaysCell = 0.0f, uprightLeft = 0.0f, sidewaysLeft = 0.0f;
    Rect uprightBar, sidewaysBar;
    cellAndBar(390, 844, uprightCell, uprightBar, uprightLeft);
    cellAndBar(844, 390, sidewaysCell, sidewaysBar, sidewaysLeft);
    EXPECT_GE(sidewaysCell, 34.0f) << "a cell held sideways";
    EXPECT_NEAR(sidewaysBar.width, uprightBar.width, 1.0f) << "the bar keeps its upright size";
    EXPECT_LE(sidewaysBar.x + sidewaysBar.width, sidewaysLeft) << "the bar is beside the field, not over it";
    EXPECT_GE(sidewaysBar.y + sidewaysBar.height, 390.0f - 20.0f) << "the bar at the top";
}

}  // namespace
}  // namespace cascade
