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

void PushFinger(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.x = x / static_cast<float>(kWidth);
    event.tfinger.y = y / static_cast<float>(kHeight);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// A phone has no mouse: a finger's tap on the panel's button runs its command, and a finger that
// lands beside the panel stays the game's.
TEST(DebugPanelTest, AFingerOnThePanelPressesItsButtonsAndOneBesideItReachesTheGame) {
    Offscreen screen;
    int ran = 0;
    const auto frame = [&] {
        screen.window.PollEvents();
        screen.renderer.Render(screen.list);
        screen.panel.Draw({{"Frame", "draw calls", "3"}}, {{"Complete the level", [&ran] { ++ran; }}});
    };
    screen.panel.Toggle();
    frame();
    frame();
    PushFinger(SDL_FINGERDOWN, kWidth - 10.0f, kHeight - 10.0f);
    frame();
    EXPECT_TRUE(screen.window.pointer().began) << "a finger beside the panel reaches the game";
    PushFinger(SDL_FINGERUP, kWidth - 10.0f, kHeight - 10.0f);
    frame();
    // Down the panel's left column until a tap lands on the button.
    for (float y = 20.0f; y < kHeight && ran == 0; y += 6.0f) {
        PushFinger(SDL_FINGERDOWN, 60.0f, y);
        frame();
        if (screen.window.pointer().began) break;  // off the panel's bottom: the game's
        EXPECT_TRUE(screen.panel.WantsPointer());
        PushFinger(SDL_FINGERUP, 60.0f, y);
        frame();
        frame();
    }
    EXPECT_EQ(ran, 1) << "no tap on the panel ran its button's command";
}

}  // namespace
}  // namespace cascade::testing
