/*
 * Reads a size such as 1280x720 by splitting at the first x and parsing a whole integer on each
 * side.
 */
#include "app/window_size.h"

#include <charconv>

namespace cascade {

std::optional<PixelSize> ParsePixelSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    PixelSize size;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto w = std::from_chars(begin, begin + x, size.width);
    const auto h = std::from_chars(begin + x + 1, end, size.height);
    // from_chars stops quietly at a stray character, so the end pointers are compared too:
    // 12a8x720 is refused here.
    if (w.ec != std::errc() || w.ptr != begin + x || h.ec != std::errc() || h.ptr != end) return std::nullopt;
    constexpr int kMin = 16, kMax = 8192;
    if (size.width < kMin || size.height < kMin || size.width > kMax || size.height > kMax) return std::nullopt;
    return size;
}

}  // namespace cascade
