/*
 * Gathers the units into one string, reserving one per byte, which always suffices.
 */
#include "core/utf16.h"

namespace cascade {

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    ForEachUtf16Unit(utf8, [&](char16_t unit) { out += unit; });
    return out;
}

}  // namespace cascade
