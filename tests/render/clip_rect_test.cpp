// Clip rectangles: interface quads and texts appended with a clip keep it on their call (a new call
// when it changes), clips inside clips meet, and the GLES back end draws nothing outside one.
#include <gtest/gtest.h>

#include "platform/render/draw_list.h"
#include "platform/render/gles_renderer.h"
#include "platform/window/window.h"

namespace cascade::testing {
namespace {

using render::ClipRect;

ClipRect Clip(int x, int y, int w, int h) { return {true, x, y, w, h}; }

TEST(ClipRect, CallsSplitByClipAndNestedClipsMeet) {
    render::DrawList list;
    render::AtlasRegion region;
    region.u1 = region.v1 = 1.0f;
    const Vector2 quad[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(region, quad, 0xffffffffu, {});
    list.AddQuad(region, quad, 0xffffffffu, {});
    list.AddQuad(region, quad, 0xffffffffu, Clip(10, 10, 50, 50));
    list.AddQuad(region, quad, 0xffffffffu, Clip(10, 10, 50, 50));
    list.AddText({"a", {0, 0}, 1.0f, {}, Color::white(), true}, Clip(10, 10, 50, 50));
    list.AddText({"b", {0, 0}, 1.0f, {}, Color::white(), true}, Clip(10, 10, 50, 50));
    list.AddQuad(region, quad, 0xffffffffu, {});
    ASSERT_EQ(list.calls.size(), 4u);
    EXPECT_EQ(list.calls[0].indexCount, 12u);
    EXPECT_FALSE(list.calls[0].clip.enabled);
    EXPECT_EQ(list.calls[1].indexCount, 12u);
    EXPECT_EQ(list.calls[1].clip, Clip(10, 10, 50, 50));
    EXPECT_EQ(list.calls[2].textCount, 2);
    EXPECT_FALSE(list.calls[3].clip.enabled);

    EXPECT_EQ(Clip(0, 0, 100, 100).Intersect(Clip(50, 60, 100, 100)), Clip(50, 60, 50, 40));
    EXPECT_EQ(ClipRect{}.Intersect(Clip(1, 2, 3, 4)), Clip(1, 2, 3, 4));
    const ClipRect apart = Clip(0, 0, 10, 10).Intersect(Clip(20, 20, 5, 5));
    EXPECT_TRUE(apart.enabled);
    EXPECT_EQ(apart.width, 0);
    // Nothing is appended under an empty clip.
    const std::size_t calls = list.calls.size();
    list.AddQuad(region, quad, 0xffffffffu, apart);
    EXPECT_EQ(list.calls.size(), calls);
}

TEST(ClipRect, TheBackEndDrawsNothingOutsideTheClip) {
    constexpr int kWidth = 200, kHeight = 200;
    Window window(WindowOptions::Offscreen(kWidth, kHeight));
    render::RendererOptions options;
    options.fonts = render::DefaultFonts();
    options.backdropTop = options.backdropBottom = {0, 0, 0, 1};
    render::GlesRenderer renderer(render::Image(4, 4, {255, 255, 255, 255}), options);
    render::DrawList list;
    list.view = {{0.0f, 0.0f}, 1.0f, {static_cast<float>(kWidth), static_cast<float>(kHeight)}};
    render::AtlasRegion region;
    region.u0 = region.v0 = 0.25f;
    region.u1 = region.v1 = 0.75f;
    // A white quad over the whole screen, clipped to the square from (50, 50) to (100, 120) in pixels.
    const Vector2 quad[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    list.AddQuad(region, quad, 0xffffffffu, Clip(50, 50, 50, 70));
    renderer.Render(list);
    const render::Image image = renderer.ReadPixels(kWidth, kHeight);
    // Rows of the image run top to bottom; the clip counts from the bottom.
    const auto lit = [&](int x, int yFromBottom) { return image.At(x, kHeight - 1 - yFromBottom).r > 200; };
    EXPECT_TRUE(lit(75, 85));
    EXPECT_TRUE(lit(50, 50));
    EXPECT_TRUE(lit(99, 119));
    EXPECT_FALSE(lit(49, 85));
    EXPECT_FALSE(lit(100, 85));
    EXPECT_FALSE(lit(75, 49));
    EXPECT_FALSE(lit(75, 120));
    EXPECT_FALSE(lit(10, 10));
}

}  // namespace
}  // namespace cascade::testing
