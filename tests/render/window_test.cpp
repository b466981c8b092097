// The window's events in an offscreen window: a hidden window is reported at once, from inside the
// event system (a phone may end a hidden page before the next frame), and a phone's back key is the
// game's Escape.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window/window.h"

namespace cascade::testing {
namespace {

void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(WindowTest, HidingIsReportedAtOnceAndOnlyHiding) {
    Window window(WindowOptions::Offscreen(64, 64));
    window.PollEvents();
    int hidden = 0;
    window.OnHidden([&hidden] { ++hidden; });
    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(hidden, 0);
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    EXPECT_EQ(hidden, 1) << "before the next PollEvents";
    window.OnHidden(nullptr);
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    EXPECT_EQ(hidden, 1) << "no callback once it is taken away";
    window.PollEvents();
}

TEST(WindowTest, ThePhonesBackKeyIsEscape) {
    Window window(WindowOptions::Offscreen(64, 64));
    window.PollEvents();
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.state = SDL_PRESSED;
    back.key.keysym.sym = SDLK_AC_BACK;
    ASSERT_EQ(SDL_PushEvent(&back), 1) << SDL_GetError();
    window.PollEvents();
    EXPECT_EQ(window.keys(), std::vector<Key>{Key::Escape});
}

// A window meant to be seen never runs on a driver that shows nothing, whichever way SDL came to it.
TEST(WindowTest, AShownWindowRefusesTheHeadlessDrivers) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = before ? before : "";
    for (const char* driver : {"offscreen", "dummy"}) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        WindowOptions shown;
        shown.width = 64;
        shown.height = 64;
        EXPECT_THROW(Window window(shown), NoDisplayError) << driver;
    }
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    Window offscreen(WindowOptions::Offscreen(64, 64));
    offscreen.PollEvents();
}

}  // namespace
}  // namespace cascade::testing
