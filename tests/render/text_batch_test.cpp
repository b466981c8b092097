// Texts through the GLES back end: neighbouring texts are one draw call, and a text texture that
// fills up starts afresh rather than failing, frame after frame.
#include <string>

#include <gtest/gtest.h>

#include "platform/render/gles_renderer.h"
#include "platform/window/window.h"

namespace cascade::testing {
namespace {

constexpr int kWidth = 320, kHeight = 480;

WindowOptions OffscreenWindow() { return WindowOptions::Offscreen(kWidth, kHeight); }

render::RendererOptions Fonts() {
    render::RendererOptions options;
    options.fonts = render::DefaultFonts();
    return options;
}

// A list of `count` texts in one call, each `height` world units tall, their texts starting at `first`.
render::DrawList Texts(int count, float height, int first) {
    render::DrawList list;
    list.view = {{0.0f, 0.0f}, 5.0f, {static_cast<float>(kWidth), static_cast<float>(kHeight)}};
    for (int i = 0; i < count; ++i)
        list.texts.push_back({"text " + std::to_string(first + i), {0.0f, 4.0f - 0.5f * static_cast<float>(i % 16)},
                              height, {0.5f, 0.5f}, Color::white(), true});
    render::DrawCall call;
    call.shader = render::Shader::Text;
    call.text = 0;
    call.textCount = count;
    list.calls.push_back(call);
    return list;
}

TEST(TextBatchTest, NeighbouringTextsAreOneCallAndTheirPixelsShow) {
    Window window(OffscreenWindow());
    render::GlesRenderer renderer(render::Image(4, 4, {255, 255, 255, 255}), Fonts());
    renderer.Render(Texts(0, 0.4f, 0));
    const render::Image empty = renderer.ReadPixels(kWidth, kHeight);
    renderer.Render(Texts(12, 0.4f, 0));
    EXPECT_EQ(renderer.lastDrawCalls(), 2) << "the backdrop and the twelve texts";
    const render::Image drawn = renderer.ReadPixels(kWidth, kHeight);
    int bright = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) bright += drawn.At(x, y).r > empty.At(x, y).r + 100;
    EXPECT_GT(bright, 500);
}

TEST(TextBatchTest, AFullTextTextureStartsAfreshAndTheFramesGoOn) {
    Window window(OffscreenWindow());
    render::GlesRenderer renderer(render::Image(4, 4, {255, 255, 255, 255}), Fonts());
    // Texts of 256 px lines, new ones every frame: a few frames fill the texture.
    for (int frame = 0; frame < 8; ++frame) {
        ASSERT_NO_THROW(renderer.Render(Texts(16, 2.7f, frame * 16)));
        EXPECT_EQ(renderer.lastDrawCalls(), 2) << "frame " << frame;
    }
}

}  // namespace
}  // namespace cascade::testing
