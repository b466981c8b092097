// The debug panel in an offscreen window: hidden it draws nothing and takes no event; shown it draws
// its window over the frame, and F1 and Escape still reach the game.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include "platform/debug/debug_panel.h"
#include "platform/render/gles_renderer.h"
#include "platform/window/window.h"

namespace cascade::testing {
namespace {

constexpr int kWidth = 400, kHeight = 300;

struct Offscreen {
    Offscreen()
        : window(WindowOptions::Offscreen(kWidth, kHeight)),
          renderer(render::Image(4, 4, {255, 255, 255, 255}), [] {
              render::RendererOptions options;
              options.fonts = render::DefaultFonts();
              return options;
          }()),
          panel(window) {
        list.view.pixels = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
    }
    // The frame with the panel drawn over it, as pixels.
    render::Image Frame() {
        renderer.Render(list);
        panel.Draw({{"Frame", "draw calls", "3"}, {"Session", "mode", "Wait"}}, {{"Complete the level", [] {}}});
        return renderer.ReadPixels(kWidth, kHeight);
    }
    int ChangedPixels(const render::Image& a, const render::Image& b) const {
        int changed = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const render::Rgba8 p = a.At(x, y), q = b.At(x, y);
                changed += p.r != q.r || p.g != q.g || p.b != q.b;
            }
        return changed;
    }

    Window window;
    render::GlesRenderer renderer;
    DebugPanel panel;
    render::DrawList list;
};

TEST(DebugPanelTest, HiddenItDrawsNothingShownItDrawsItsWindow) {
    Offscreen screen;
    screen.renderer.Render(screen.list);
    const render::Image backdrop = screen.renderer.ReadPixels(kWidth, kHeight);
    EXPECT_EQ(screen.ChangedPixels(backdrop, screen.Frame()), 0);
    screen.panel.Toggle();
    ASSERT_TRUE(screen.panel.visible());
    screen.Frame();  // ImGui lays a new window out on its first frame and draws it from the second
    const int changed = screen.ChangedPixels(backdrop, screen.Frame());
    EXPECT_GT(changed, 5000) << "the panel's window with its entries and button";
    // Its window sits at the top left, and the lower right of the screen is left alone.
    const render::Image shown = screen.Frame();
    EXPECT_EQ(shown.At(kWidth - 2, kHeight - 2).r, backdrop.At(kWidth - 2, kHeight - 2).r);
    EXPECT_NE(shown.At(20, 20).r, backdrop.At(20, 20).r);
}

TEST(DebugPanelTest, EventsReachTheGameWhileHiddenAndTheClosingKeysAlways) {
    Offscreen screen;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    EXPECT_FALSE(screen.panel.OnEvent(&key)) << "hidden, the panel takes nothing";
    EXPECT_FALSE(screen.panel.WantsPointer());
    screen.panel.Toggle();
    screen.Frame();
    for (SDL_Keycode closing : {SDLK_F1, SDLK_ESCAPE}) {
        key.key.keysym.sym = closing;
        EXPECT_FALSE(screen.panel.OnEvent(&key));
    }
}

}  // namespace
}  // namespace cascade::testing
