#include "platform/render/text_measure.h"

namespace cascade::render {

float EstimatedTextWidth(const std::string& utf8, float pixelHeight) {
    float width = 0.0f;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xc0u) == 0x80u) continue;  // a continuation byte of the same code point
        width += c == ' ' ? 0.3f : 0.62f;
    }
    return width * pixelHeight;
}

}  // namespace cascade::render
