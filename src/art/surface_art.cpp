#include "art/surface_art.h"

#include <algorithm>
#include <cmath>

#include "art/art_style.h"

namespace cascade::art {
namespace {

// The rim seen across it, from the outline (d = 0) to where the fill starts (d = 1).
struct Profile {
    Color outline;  // the dark edge
    Color rim;      // the raised lip inside it
    Color fill;     // the surface itself
    float outlineWidth;  // share of the rim that is the dark edge
};

Profile ProfileOf(SurfaceLook look) {
    switch (look) {
        case SurfaceLook::Ice: return {Hex(0x4C9AD6, 0.95f), Hex(0xF2FBFF, 0.92f), Hex(0xCDEEFF, 0.42f), 0.22f};
        case SurfaceLook::Water: return {Hex(0x0D4F8C, 0.9f), Hex(0x86DDF8, 0.85f), Hex(0x2B93D6, 0.62f), 0.22f};
        case SurfaceLook::River: return {Hex(0x0B356E, 0.95f), Hex(0x62B8F4, 0.9f), Hex(0x2470C4, 0.78f), 0.22f};
        case SurfaceLook::Dirt1: return {Hex(0x4A2E12, 0.95f), Hex(0xD0AA72, 0.95f), Hex(0xAE8656, 0.88f), 0.2f};
        case SurfaceLook::Dirt2: return {Hex(0x2A1706, 0.97f), Hex(0x9C703E, 0.97f), Hex(0x765028, 0.94f), 0.24f};
        case SurfaceLook::Dirt3: return {Hex(0x170C02, 1.0f), Hex(0x6E4A24, 1.0f), Hex(0x4C3016, 0.97f), 0.28f};
        case SurfaceLook::Undead: return {Hex(0x100D18, 1.0f), Hex(0x6C6690, 1.0f), Hex(0x37324C, 0.97f), 0.22f};
    }
    return {};
}

// The straight colour at depth d into the rim (d < 0: outside the surface).
Color Shade(const Profile& p, float d) {
    if (d < 0.0f) return Color::clear();
    if (d < p.outlineWidth) return p.outline;
    const float t = (d - p.outlineWidth) / (1.0f - p.outlineWidth);
    // The lip is brightest just inside the edge and melts into the fill.
    return t < 0.35f ? p.rim : Mix(p.rim, p.fill, std::min(1.0f, (t - 0.35f) / 0.65f));
}

// Depth into the rim of a point (x right, y down, both 0..1 over the piece).
float Depth(SurfacePiece piece, float x, float y) {
    const auto corner = [](float dx, float dy) { return std::sqrt(dx * dx + dy * dy); };
    switch (piece) {
        case SurfacePiece::BT: return y;
        case SurfacePiece::BB: return 1.0f - y;
        case SurfacePiece::BL: return x;
        case SurfacePiece::BR: return 1.0f - x;
        // Outer corners: a quarter disc about the corner that touches the fill.
        case SurfacePiece::oTL: return 1.0f - corner(1.0f - x, 1.0f - y);
        case SurfacePiece::oTR: return 1.0f - corner(x, 1.0f - y);
        case SurfacePiece::oBL: return 1.0f - corner(1.0f - x, y);
        case SurfacePiece::oBR: return 1.0f - corner(x, y);
        // Inner corners: the rim bends round the corner of the empty cell beyond the piece.
        case SurfacePiece::iTL: return corner(x, y);
        case SurfacePiece::iTR: return corner(1.0f - x, y);
        case SurfacePiece::iBL: return corner(x, 1.0f - y);
        case SurfacePiece::iBR: return corner(1.0f - x, 1.0f - y);
        default: return 2.0f;
    }
}

}  // namespace

void PaintSurfacePiece(render::Canvas& canvas, SurfaceLook look, SurfacePiece piece) {
    const Profile profile = ProfileOf(look);
    render::Image& image = canvas.Target();
    const int w = image.Width(), h = image.Height();
    // Four by four samples a pixel: the quarter circles come out smooth.
    constexpr int kSamples = 4;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(w);
                    const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(h);
                    const Color c = Shade(profile, std::min(Depth(piece, x, y), 1.0f));
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            constexpr float n = kSamples * kSamples;
            const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            image.At(px, py) = {byte(r / n), byte(g / n), byte(b / n), byte(a / n)};
        }
    }
}

}  // namespace cascade::art
