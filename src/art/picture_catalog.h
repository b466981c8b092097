// Every picture of the game, painted by code at start-up: a name (picture_names.h), a size in pixels at
// scale 1, and the function that paints it into a transparent canvas of that size.
#pragma once

#include <span>
#include <string_view>

#include "platform/render/canvas.h"
#include "platform/render/image.h"

namespace cascade::art {

using PaintFunction = void (*)(render::Canvas& canvas);

struct PictureSpec {
    std::string_view name;
    int width = 0;
    int height = 0;
    PaintFunction paint = nullptr;
};

std::span<const PictureSpec> Pictures();
const PictureSpec* FindPicture(std::string_view name);

// The picture at `scale` times its size (1 for the atlas; previews and small screens use others).
// Throws std::invalid_argument for a scale outside (0, 16].
render::Image PaintPicture(const PictureSpec& spec, float scale = 1.0f);

}  // namespace cascade::art
