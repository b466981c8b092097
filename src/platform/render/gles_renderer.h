// GlesRenderer: draws a DrawList with OpenGL ES 3 (libepoxy on the desktop, WebGL 2 in the browser)
// into the current context's framebuffer. Everything is premultiplied alpha: the atlas is uploaded as
// painted, once, and blended with (1, 1 - source alpha). Texts are laid out by SDL2_ttf into textures
// kept while they are used. The header names no GL or SDL type, so the game's code may hold one.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/atlas.h"
#include "platform/render/draw_list.h"
#include "platform/render/image.h"
#include "platform/render/text_measure.h"

namespace cascade::render {

// A context without GLES 3, a shader that does not compile or link, a font that cannot be opened, or
// a GL error while drawing. The message says which.
class RendererError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RendererOptions {
    // Tried in order; the first that opens is the font.
    std::vector<std::string> fonts;
    // The two field cell pictures the surface shader tiles in a checkerboard.
    AtlasRegion surfaceTile;
    AtlasRegion surfaceTileAlt;
    // The screen's backdrop, a vertical gradient (straight colours).
    Color backdropTop{0.16f, 0.20f, 0.42f, 1.0f};
    Color backdropBottom{0.30f, 0.16f, 0.38f, 1.0f};
};

// The fonts the game looks for: the rounded display face, then a plain sans face.
std::vector<std::string> DefaultFonts();

class GlesRenderer : public TextMeasure {
public:
    // Needs a current GLES 3 context; uploads the atlas. Throws RendererError.
    GlesRenderer(const Image& atlas, RendererOptions options);
    ~GlesRenderer();
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // Draws the backdrop and the list over the whole viewport of list.view.pixels. Throws
    // RendererError when GL reports an error (a lost context among them).
    void Render(const DrawList& list);
    // Waits until GL has carried out every call made so far: a frame's drawing timed to its end.
    void Finish();
    // The framebuffer's pixels, rows top to bottom.
    Image ReadPixels(int width, int height) const;

    // GL calls of the last frame: the backdrop and the list's calls (a text call draws the shadows and
    // faces of all its texts at once).
    int lastDrawCalls() const { return lastDrawCalls_; }
    const std::string& fontPath() const;
    // The width in pixels of a line laid out by the renderer's font at this pixel height.
    float TextWidth(const std::string& text, float pixelHeight) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int lastDrawCalls_ = 0;
};

}  // namespace cascade::render
