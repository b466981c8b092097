// DebugPanel: the development overlay over the game in the window, drawn with Dear ImGui (its SDL2 and
// OpenGL ES 3 back ends): labelled entries by category, a graph of the frame times and command
// buttons. The game hands it plain entries and commands each frame; the panel knows nothing of the
// game. Hidden, it costs nothing and takes no input; shown, it takes the presses that land on it.
// The header names no ImGui, SDL or GL type.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/window.h"

namespace cascade {

struct DebugEntry {
    std::string category;
    std::string label;
    std::string text;
};

struct DebugCommand {
    std::string label;
    std::function<void()> run;
};

class DebugPanel final : public Window::EventFilter {
public:
    // Makes the ImGui context and both back ends on the window's context. Throws WindowError.
    explicit DebugPanel(Window& window);
    ~DebugPanel() override;
    DebugPanel(const DebugPanel&) = delete;
    DebugPanel& operator=(const DebugPanel&) = delete;

    void Toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }
    // The pointer is over the panel (or dragging on it): the game leaves the press alone.
    bool WantsPointer() const;

    // One frame's time, in milliseconds, for the graph (kept while hidden too).
    void AddFrameTime(float milliseconds);

    // Draws the panel over what the frame has drawn so far; a command whose button was pressed runs
    // inside. Nothing while hidden.
    void Draw(const std::vector<DebugEntry>& entries, const std::vector<DebugCommand>& commands);

    // The window's events, before the game sees them.
    bool OnEvent(const void* sdlEvent) override;

private:
    Window& window_;
    bool visible_ = false;
    std::array<float, 120> times_{};
    std::size_t next_ = 0;
    // A finger on the panel (the SDL back end of ImGui reads only the mouse): where it is in window
    // points, whether it is down, and whether it went down since the last frame (a tap shorter than
    // a frame still clicks).
    struct Touch {
        bool seen = false;
        bool down = false;
        bool began = false;
        float x = 0.0f, y = 0.0f;
    } touch_;
    // The panel's window in window points, as last drawn.
    float panelX_ = 0.0f, panelY_ = 0.0f, panelW_ = 0.0f, panelH_ = 0.0f;
};

}  // namespace cascade
