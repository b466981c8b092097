// Window: the SDL2 window with its OpenGL ES 3 context, and the events of a frame turned into the
// pointer state, key presses and size changes. The header names no SDL type.
//
// With the offscreen video driver (SDL_VIDEODRIVER=offscreen, Mesa's EGL) the same window renders
// without any display, which is how screenshots are taken. In the browser the window is the page's
// canvas: sized by the page (it follows rotation), touches are the pointer, and the browser's back
// button is the back key (Key::Escape).
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/window/pointer_state.h"

namespace cascade {

// SDL does not start, no window or no GLES 3 context can be made. The message says which.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A window that should be shown has no display: SDL came up only on a headless driver (offscreen or
// dummy), which shows nothing.
class NoDisplayError : public WindowError {
public:
    using WindowError::WindowError;
};

enum class Key { Escape, F1, Space, R, N, L, Other };

struct WindowOptions {
    std::string title = "Cascade";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // Renders into the offscreen driver's surface; nothing is shown.
    bool offscreen = false;

    // A fixed-size offscreen window (screenshots, tests).
    static WindowOptions Offscreen(int width, int height) {
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.offscreen = true;
        options.resizable = false;
        return options;
    }
};

// Whether a real display can be opened (SDL finds a video driver other than the offscreen and dummy
// ones); `reason` says why not.
bool HasDisplay(std::string* reason);

class Window {
public:
    // Throws WindowError; NoDisplayError when a shown window would land on a headless driver.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads the events of this frame.
    void PollEvents();
    const PointerState& pointer() const { return pointer_; }
    const std::vector<Key>& keys() const { return keys_; }
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    // The size of the drawable in pixels.
    Vector2 drawableSize() const;
    bool resized() const { return resized_; }
    // Drawable pixels to a point of the window's size (the browser's CSS pixels): 2 or 3 on a
    // phone's page or a high-density screen, else 1.
    float pixelsPerPoint() const;
    // The screen's safe area in drawable pixels (the page's env(safe-area-inset-*), which the page
    // hands over as Module.safeArea in CSS pixels); none on the desktop. A change counts as a resize.
    const Insets& safeArea() const { return safeArea_; }
    // The window was shown, uncovered or resized in this frame: what it showed must be drawn again.
    bool exposed() const { return exposed_; }

    // Waits until an event comes or `milliseconds` pass (at once in the browser, whose animation
    // frames pace the game, and for an offscreen window, which gets no input).
    void WaitForInput(int milliseconds);

    void Present();

    // Called at once, from inside the event system, when the window is hidden (minimised; in the
    // browser, the tab put away, after which a phone may end the page without another frame).
    void OnHidden(std::function<void()> callback);

    // For the debug panel's back ends: the SDL window and GL context, and a hook that sees every
    // event first and may claim the pointer or the keyboard.
    void* nativeWindow() const;
    void* nativeContext() const;
    struct EventFilter {
        virtual ~EventFilter() = default;
        // Returns whether the event was taken (the game does not see it).
        virtual bool OnEvent(const void* sdlEvent) = 0;
    };
    void SetEventFilter(EventFilter* filter) { filter_ = filter; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    PointerState pointer_;
    std::vector<Key> keys_;
    bool quit_ = false;
    bool resized_ = false;
    bool exposed_ = true;
    Insets safeArea_;
    bool offscreen_ = false;
    EventFilter* filter_ = nullptr;
};

}  // namespace cascade
