// "WxH" on the command line: a window or picture size in pixels.
#pragma once

#include <optional>
#include <string>

namespace cascade {

struct PixelSize {
    int width = 0;
    int height = 0;
};

// Both sides from 16 to 8192; nullopt for anything else.
std::optional<PixelSize> ParsePixelSize(const std::string& text);

}  // namespace cascade
