/*
 * Runs a Dear ImGui overlay in the game's SDL window and divides input between the two. Events
 * come through OnEvent, which feeds ImGui and returns whether the panel takes them; Draw then
 * builds and renders one ImGui frame from that input. The two share the touch record and the
 * panel's rectangle: OnEvent tests a finger against the rectangle the last Draw saved, and Draw
 * turns the finger into mouse state.
 */
#include "platform/debug/debug_panel.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>

namespace cascade {
namespace {

// Events that only say where the pointer is or what is held: ImGui needs them even when another
// part of the window takes the press.
bool IsPointerOrKeyEvent(Uint32 type) {
    // Mouse motion is not listed, so OnEvent passes it to ImGui but still leaves it to the game.
    switch (type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return true;
        default:
            return false;
    }
}

}  // namespace

DebugPanel::DebugPanel(Window& window) : window_(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written next to the program
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6.0f;
    auto* sdlWindow = static_cast<SDL_Window*>(window.nativeWindow());
    // A constructor that throws gets no destructor call, so each failure below undoes by hand what
    // was already set up.
    if (!ImGui_ImplSDL2_InitForOpenGL(sdlWindow, window.nativeContext())) {
        ImGui::DestroyContext();
        throw WindowError("the debug panel's SDL back end does not start");
    }
    if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        throw WindowError("the debug panel's OpenGL ES 3 back end does not start");
    }
    // Comes last, so no event can reach OnEvent before the context and both back ends exist; the
    // destructor detaches it first for the same reason.
    window_.SetEventFilter(this);
}

DebugPanel::~DebugPanel() {
    window_.SetEventFilter(nullptr);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DebugPanel::AddFrameTime(float milliseconds) {
    times_[next_] = milliseconds;
    // After the step, next_ is the slot written longest ago, which Draw relies on to find the
    // oldest time.
    next_ = (next_ + 1) % times_.size();
}

bool DebugPanel::WantsPointer() const {
    return visible_ && (ImGui::GetIO().WantCaptureMouse || touch_.down);
}

bool DebugPanel::OnEvent(const void* sdlEvent) {
    const auto& event = *static_cast<const SDL_Event*>(sdlEvent);
    if (!visible_) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!IsPointerOrKeyEvent(event.type)) return false;
    if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP) {
        int w = 0, h = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(window_.nativeWindow()), &w, &h);
        // SDL gives finger positions as fractions of the window: 0.25 across a window 800 wide is
        // x = 200.
        const float x = event.tfinger.x * static_cast<float>(w), y = event.tfinger.y * static_cast<float>(h);
        const bool onPanel = x >= panelX_ && x <= panelX_ + panelW_ && y >= panelY_ && y <= panelY_ + panelH_;
        if (event.type == SDL_FINGERDOWN) {
            // Only a finger that lands on the panel is the panel's; the game keeps the others.
            if (!onPanel) return false;
            touch_ = {true, true, true, x, y};
            return true;
        }
        // A finger that went down off the panel stays the game's, even when it slides across the
        // panel.
        if (!touch_.down) return false;
        touch_.x = x;
        touch_.y = y;
        if (event.type == SDL_FINGERUP) touch_.down = false;
        return true;
    }
    const ImGuiIO& io = ImGui::GetIO();
    const bool key = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    // F1 and Escape always reach the game, so the panel can be closed and the game left.
    if (key && (event.key.keysym.sym == SDLK_F1 || event.key.keysym.sym == SDLK_ESCAPE)) return false;
    return key ? io.WantCaptureKeyboard : io.WantCaptureMouse;
}

void DebugPanel::Draw(const std::vector<DebugEntry>& entries, const std::vector<DebugCommand>& commands) {
    if (!visible_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    if (touch_.seen) {
        // The finger stands in for the mouse until the frame after it was lifted.
        ImGuiIO& io = ImGui::GetIO();
        // Set after the SDL back end's NewFrame, which may write the mouse position itself, and
        // before ImGui::NewFrame, which reads it.
        io.MousePos = {touch_.x, touch_.y};
        // A tap that starts and ends between two Draws has down false and began true: this frame
        // reports a press, the next a release, and then seen clears.
        io.MouseDown[0] = touch_.down || touch_.began;
        touch_.seen = touch_.down || touch_.began;
        touch_.began = false;
    }
    ImGui::NewFrame();
    ImGui::SetNextWindowPos({8.0f, 8.0f}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::Begin("Debug (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize);

    // The graph in time order, oldest first.
    std::array<float, 120> ordered{};
    // With next_ at 3 the order is slots 3 to 119, then 0 to 2; slots not yet filled show as 0.
    std::rotate_copy(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(next_), times_.end(), ordered.begin());
    const float highest = *std::max_element(ordered.begin(), ordered.end());
    ImGui::PlotLines("##frames", ordered.data(), static_cast<int>(ordered.size()), 0, "frame ms", 0.0f,
                     std::max(20.0f, highest), {240.0f, 48.0f});

    std::string category;
    for (const DebugEntry& entry : entries) {
        // Entries of one category must be adjacent, or its heading appears again.
        if (entry.category != category) {
            category = entry.category;
            ImGui::Separator();
            ImGui::TextColored({1.0f, 0.85f, 0.4f, 1.0f}, "%s", category.c_str());
        }
        ImGui::TextUnformatted(entry.label.c_str());
        ImGui::SameLine(110.0f);
        ImGui::TextUnformatted(entry.text.c_str());
    }
    if (!commands.empty()) {
        ImGui::Separator();
        ImGui::TextColored({1.0f, 0.85f, 0.4f, 1.0f}, "Commands");
    }
    // The command runs in the middle of this loop and the ImGui window, so it must not change the
    // commands list.
    for (const DebugCommand& command : commands)
        if (ImGui::Button(command.label.c_str(), {240.0f, 0.0f}) && command.run) command.run();
    // Read before End, while the panel is still ImGui's current window.
    panelX_ = ImGui::GetWindowPos().x;
    panelY_ = ImGui::GetWindowPos().y;
    panelW_ = ImGui::GetWindowSize().x;
    panelH_ = ImGui::GetWindowSize().y;
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace cascade
