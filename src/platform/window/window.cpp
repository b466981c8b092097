/*
 * Opens an SDL window with an OpenGL ES 3 context and turns SDL's event queue into per-frame input
 * state. The constructor starts video, then makes the window, then the context, throwing at the
 * first step that fails; the Impl it fills releases whatever was made. Each PollEvents call clears
 * the previous frame's one-shot flags and drains the queue into pointer, keys and resize state, so
 * it belongs once in each frame before that state is read. The hidden callback bypasses the queue
 * through an SDL event watch.
 */
#include "platform/window/window.h"

#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>
#include <fmt/format.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/log.h"

namespace cascade {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    std::function<void()> hidden;

    // SDL calls this as the event is added to the queue, not when PollEvents gets to it, so the
    // callback runs even if no further frame does. SDL ignores a watch's return value.
    static int WatchEvent(void* self, SDL_Event* event) {
        const auto& impl = *static_cast<const Impl*>(self);
        if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_HIDDEN && impl.hidden)
            impl.hidden();
        return 0;
    }

    // Undoes the setup in reverse: the watch goes first so that no event reaches a dying Impl, the
    // context before its window, the video subsystem last. The checks matter because a constructor
    // that throws halfway leaves some of these unset.
    ~Impl() {
        if (hidden) SDL_DelEventWatch(&Impl::WatchEvent, this);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

bool IsHeadlessDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// A phone's back key and Escape become the same key, so the game handles just one. Unlisted keys
// still arrive, as Key::Other.
Key KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_F1: return Key::F1;
        case SDLK_SPACE: return Key::Space;
        case SDLK_r: return Key::R;
        case SDLK_n: return Key::N;
        case SDLK_l: return Key::L;
        default: return Key::Other;
    }
}

}  // namespace

// Starts video only to see which driver SDL picks, then stops it again. SDL counts subsystem
// starts, so a window that is already open keeps its video.
bool HasDisplay(std::string* reason) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (reason) *reason = fmt::format("no video driver starts ({})", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real = !IsHeadlessDriver(driver);
    if (!real && reason) *reason = fmt::format("only SDL's {} video driver is available", driver ? driver : "?");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

Window::Window(const WindowOptions& options) : impl_(std::make_unique<Impl>()) {
    if (options.offscreen) {
        // Must be set before video starts, since SDL picks its driver then. The last argument
        // overwrites a value the user's environment may hold.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // SDL turns SIGINT and SIGTERM into a quit event, which only a window's frame loop reads: a
        // picture made offscreen would play on to its end. Without its handlers they stop the program.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    // Otherwise SDL would also send made-up mouse events for each touch, and PollEvents, which
    // handles fingers itself, would see every press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_EXTERNAL_CONTEXT, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(fmt::format("SDL video does not start: {}", SDL_GetError()));
    // Set right after the start succeeds, so that the throws below still shut video down through
    // Impl's destructor.
    impl_->videoStarted = true;
    offscreen_ = options.offscreen;
    // When the display's driver fails to start (an X server that refused this one connection), SDL
    // goes on down its list to the offscreen driver, which would run the game with no window at all.
    if (const char* driver = SDL_GetCurrentVideoDriver(); !options.offscreen && IsHeadlessDriver(driver))
        throw NoDisplayError(
            fmt::format("only SDL's {} video driver started, which shows no window", driver));
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    // Width and height are in window points; with high-DPI allowed the drawable may have more
    // pixels, which is why drawableSize asks separately.
    impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (!impl_->window) throw WindowError(fmt::format("no window can be made: {}", SDL_GetError()));
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context)
        throw WindowError(fmt::format("no OpenGL ES 3 context can be made: {} (Mesa's EGL and llvmpipe come with "
                                      "libegl-mesa0 and libgl1-mesa-dri; scripts/setup installs them)",
                                      SDL_GetError()));
    if (SDL_GL_MakeCurrent(impl_->window, impl_->context) != 0)
        throw WindowError(fmt::format("the GL context cannot be made current: {}", SDL_GetError()));
    // Missing vsync is only worth a warning: RunFrameLoop has its own limit on the desktop.
    // Offscreen there is no display to wait for.
    if (options.vsync && !options.offscreen && SDL_GL_SetSwapInterval(1) != 0)
        Log::Warning("no vsync: {}", SDL_GetError());
    Log::Info("window: {} video driver, {}x{}", SDL_GetCurrentVideoDriver(), options.width, options.height);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Window::~Window() = default;

Vector2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Drawable pixels per window point: a 2560-pixel drawable in a 1280-point window gives 2. Falls
// back to 1 when either width is zero, so callers can multiply by it without a check.
float Window::pixelsPerPoint() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    const Vector2 drawable = drawableSize();
    return w > 0 && drawable.x > 0.0f ? drawable.x / static_cast<float>(w) : 1.0f;
}

// Only the one-frame state is cleared here. `pressed` and the position carry over, so a held
// pointer stays held through frames without events, and a quit request is not taken back.
void Window::PollEvents() {
    pointer_.began = false;
    pointer_.released = false;
    keys_.clear();
    resized_ = false;
    exposed_ = false;
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(impl_->window, &windowW, &windowH);
    const Vector2 drawable = drawableSize();
    // Window points (top-left origin) to drawable pixels from the lower-left corner.
    const auto place = [&](float x, float y) {
        // With an 800x600 window and a 1600x1200 drawable, point (100, 150) becomes (200, 900).
        // The max keeps a window of zero size from dividing by zero.
        return Vector2{x * drawable.x / static_cast<float>(std::max(windowW, 1)),
                       drawable.y - y * drawable.y / static_cast<float>(std::max(windowH, 1))};
    };
#ifdef __EMSCRIPTEN__
    // The page keeps Module.safeArea up to date as the phone turns (web/index.html).
    const float perPoint = pixelsPerPoint();
    const auto inset = [perPoint](int side) {
        // No commas inside: the macro would split the script at them.
        return static_cast<float>(EM_ASM_DOUBLE(
                   {
                       var a = Module["safeArea"];
                       if (!a) return 0;
                       if ($0 == 0) return a["left"] || 0;
                       if ($0 == 1) return a["right"] || 0;
                       if ($0 == 2) return a["top"] || 0;
                       return a["bottom"] || 0;
                   },
                   side)) *
               perPoint;
    };
    const Insets safe{inset(0), inset(1), inset(2), inset(3)};
    // Only a real change counts as a resize, so the layout is not redone each frame. The flags
    // were cleared above, so this has to come after that.
    if (!(safe == safeArea_)) {
        safeArea_ = safe;
        resized_ = exposed_ = true;
    }
#endif
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The filter sees events first, and what it takes never reaches the game, not even a quit.
        if (filter_ && filter_->OnEvent(&event)) continue;
        switch (event.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized_ = exposed_ = true;
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SHOWN ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED)
                    exposed_ = true;
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is dropped, so holding a key counts as one press.
                if (!event.key.repeat) keys_.push_back(KeyOf(event.key.keysym.sym));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                pointer_.began = pointer_.pressed = true;
                pointer_.position = place(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                break;
            // A click shorter than a frame leaves `began` and `released` both true and `pressed`
            // false, so readers must not expect a held frame in between.
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                pointer_.pressed = false;
                pointer_.released = true;
                pointer_.position = place(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                break;
            case SDL_MOUSEMOTION:
                pointer_.position = place(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touch coordinates are 0..1 over the window.
                pointer_.position = {event.tfinger.x * drawable.x, (1.0f - event.tfinger.y) * drawable.y};
                if (event.type == SDL_FINGERDOWN) pointer_.began = pointer_.pressed = true;
                if (event.type == SDL_FINGERUP) {
                    pointer_.pressed = false;
                    pointer_.released = true;
                }
                break;
            }
            default: break;
        }
    }
}

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

// Lets an idle loop sleep until input comes or the time is up. Offscreen, and in the browser, it
// returns at once.
void Window::WaitForInput(int milliseconds) {
#ifdef __EMSCRIPTEN__
    (void)milliseconds;
#else
    // A null event leaves the one that came in the queue for PollEvents.
    if (!offscreen_ && milliseconds > 0) SDL_WaitEventTimeout(nullptr, milliseconds);
#endif
}

void Window::OnHidden(std::function<void()> callback) {
    // The old watch is removed before the callback changes, since adding the same one again would
    // run the callback twice per event. An empty callback just ends the watching.
    if (impl_->hidden) SDL_DelEventWatch(&Impl::WatchEvent, impl_.get());
    impl_->hidden = std::move(callback);
    if (impl_->hidden) SDL_AddEventWatch(&Impl::WatchEvent, impl_.get());
}

// Both handles stay owned by this Window and are invalid once it is destroyed.
void* Window::nativeWindow() const { return impl_->window; }
void* Window::nativeContext() const { return impl_->context; }

}  // namespace cascade

#ifdef __EMSCRIPTEN__
// The page calls this when the browser's back button is pressed: the game reads it as its back key
// in the next frame, as a phone's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void cascade_back() {
    // Going through SDL's queue lets PollEvents treat this like a real key press, which KeyOf
    // turns into Key::Escape. The zeroed event leaves `repeat` at 0; otherwise the press would be
    // dropped as auto-repeat.
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
}
#endif
