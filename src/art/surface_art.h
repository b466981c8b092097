// The looks of the blocker surfaces (ice, water, rivers, each dirt layer, the undead blocker): for each,
// a flat fill and the pieces of its rim (strips along the outline, rounded outer corners and inner
// corners), all painted from one profile across the distance to the outline so neighbouring pieces meet
// seamlessly. Pieces are named as the field's frame pieces are (picture_names.h): "surface_ice_BT" is
// the strip along the top of an ice surface, "surface_ice_oTL" its rounded top-left corner.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/render/canvas.h"

namespace cascade::art {

enum class SurfaceLook : int { Ice, Water, River, Dirt1, Dirt2, Dirt3, Undead };
enum class SurfacePiece : int { Fill, BT, BB, BL, BR, oTL, oTR, oBL, oBR, iTL, iTR, iBL, iBR };

inline constexpr std::size_t kSurfaceLooks = 7;
inline constexpr std::size_t kSurfacePieces = 13;
inline constexpr int kSurfacePieceSize = 32;  // rim pieces, square
inline constexpr int kSurfaceFillSize = 8;

#define CASCADE_SURFACE_NAMES(look)                                                                   \
    {                                                                                                  \
        look "_fill", look "_BT", look "_BB", look "_BL", look "_BR", look "_oTL", look "_oTR",       \
            look "_oBL", look "_oBR", look "_iTL", look "_iTR", look "_iBL", look "_iBR"               \
    }

inline constexpr std::array<std::array<std::string_view, kSurfacePieces>, kSurfaceLooks> kSurfaceNames{{
    CASCADE_SURFACE_NAMES("surface_ice"),
    CASCADE_SURFACE_NAMES("surface_water"),
    CASCADE_SURFACE_NAMES("surface_river"),
    CASCADE_SURFACE_NAMES("surface_dirt_1"),
    CASCADE_SURFACE_NAMES("surface_dirt_2"),
    CASCADE_SURFACE_NAMES("surface_dirt_3"),
    CASCADE_SURFACE_NAMES("surface_undead"),
}};

#undef CASCADE_SURFACE_NAMES

constexpr std::string_view SurfacePictureName(SurfaceLook look, SurfacePiece piece) {
    return kSurfaceNames[static_cast<std::size_t>(look)][static_cast<std::size_t>(piece)];
}

void PaintSurfacePiece(render::Canvas& canvas, SurfaceLook look, SurfacePiece piece);

}  // namespace cascade::art
