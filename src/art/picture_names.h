// The names under which the painted pictures are found in the atlas.
//
// Field border pieces are 64 x 64, half a cell (a cell is 128), and lie outside the field on a grid of
// half cells: every empty half-cell square that touches the field, sideways or only diagonally, takes
// one piece, chosen by where the field is around it:
//   field on one side: a strip, named for the side of the field it runs along; uniform along the edge.
//     BT above the field (field below the piece)     BB below the field (field above)
//     BL left of the field (field to the right)      BR right of the field (field to the left)
//   field on two sides: an inner corner, named for the piece's place around the corner point it fills
//     (iTL: field to the right and below, as in the square up-left of a concave corner point).
//   field only diagonally: an outer corner, named for its place around the field's convex corner point
//     (oTL: field only down-right, the square up-left of the field's top-left corner).
//     oTL BT  BT  BT  BT  oTR            iTL | field field
//     BL  +-- field ---+  BR            ----+
//     BL  |            |  BR            field field field
// So an empty cell inside the field shows iBR iBL in its top half and iTR iTL in its bottom half.
#pragma once

#include <string_view>

#include "content/item_color.h"

namespace cascade::art::names {

inline constexpr std::string_view kChipRed = "chip_red";
inline constexpr std::string_view kChipGreen = "chip_green";
inline constexpr std::string_view kChipBlue = "chip_blue";
inline constexpr std::string_view kChipYellow = "chip_yellow";
inline constexpr std::string_view kChipPurple = "chip_purple";
inline constexpr std::string_view kChipOrange = "chip_orange";

inline constexpr std::string_view kGenerator = "generator";  // above a column that refills, arrow down
inline constexpr std::string_view kWallBar = "wall_bar";     // horizontal, 128 x 24: along a cell edge
inline constexpr std::string_view kWallBarVertical = "wall_bar_vertical";
inline constexpr std::string_view kWallCap = "wall_cap";  // 32 x 32, over the ends of wall bars

inline constexpr std::string_view kFieldCell = "field_cell";         // 128 x 128, repeats across the surface
inline constexpr std::string_view kFieldCellAlt = "field_cell_alt";  // a shade lighter, for a checkerboard
inline constexpr std::string_view kBorderTop = "field_border_BT";
inline constexpr std::string_view kBorderBottom = "field_border_BB";
inline constexpr std::string_view kBorderLeft = "field_border_BL";
inline constexpr std::string_view kBorderRight = "field_border_BR";
inline constexpr std::string_view kOuterTopLeft = "field_corner_oTL";
inline constexpr std::string_view kOuterTopRight = "field_corner_oTR";
inline constexpr std::string_view kOuterBottomLeft = "field_corner_oBL";
inline constexpr std::string_view kOuterBottomRight = "field_corner_oBR";
inline constexpr std::string_view kInnerTopLeft = "field_corner_iTL";
inline constexpr std::string_view kInnerTopRight = "field_corner_iTR";
inline constexpr std::string_view kInnerBottomLeft = "field_corner_iBL";
inline constexpr std::string_view kInnerBottomRight = "field_corner_iBR";

inline constexpr std::string_view kHint = "hint_ring";     // soft glowing ring around a chip
inline constexpr std::string_view kWhite = "white";        // opaque white, for untextured fills
inline constexpr std::string_view kParticle = "particle";  // soft white dot

// The interface (ui_art.h): nine-slice frames, controls and indicators.
inline constexpr std::string_view kUiPanel = "ui_panel";
inline constexpr std::string_view kUiButton = "ui_button";
inline constexpr std::string_view kUiTrack = "ui_track";
inline constexpr std::string_view kUiTrackFill = "ui_track_fill";
inline constexpr std::string_view kUiKnob = "ui_knob";
inline constexpr std::string_view kUiPill = "ui_pill";
inline constexpr std::string_view kUiStar = "ui_star";
inline constexpr std::string_view kUiStarEmpty = "ui_star_empty";
inline constexpr std::string_view kUiHeart = "ui_heart";
inline constexpr std::string_view kUiGaugeRing = "ui_gauge_ring";
inline constexpr std::string_view kUiGaugeFill = "ui_gauge_fill";
inline constexpr std::string_view kUiNotch = "ui_notch";
inline constexpr std::string_view kUiCheck = "ui_check";
inline constexpr std::string_view kUiPause = "ui_pause";
inline constexpr std::string_view kUiGear = "ui_gear";
inline constexpr std::string_view kUiClose = "ui_close";

// Marks of the bombs over their chip picture, and the special chips (128 x 128, see bomb_art.h).
inline constexpr std::string_view kBlastMark = "bomb_blast";      // round bomb with a lit fuse
inline constexpr std::string_view kRayMark = "bomb_ray";          // double arrow, along +x
inline constexpr std::string_view kRocketMark = "bomb_rocket";    // rocket pointing up
inline constexpr std::string_view kNodeOrb = "bomb_node";         // rainbow orb
inline constexpr std::string_view kDynamiteStick = "dynamite";    // two bound sticks and a fuse
inline constexpr std::string_view kPearl = "pearl";
inline constexpr std::string_view kLifeBuoy = "life_buoy";

// Blockers, modifiers and big objects (see blocker_art.h). Layered pieces have one picture per layer
// count, named with the count after an underscore ("glass_2"), which LayerSprite picks.
inline constexpr std::string_view kStone = "stone";
inline constexpr std::string_view kLava = "lava";
inline constexpr std::string_view kIngredient = "ingredient";
inline constexpr std::string_view kIngredientHolder = "ingredient_holder";
inline constexpr std::string_view kIce = "ice";
inline constexpr std::string_view kIceIcon = "ice_icon";  // the goal panel's ice
inline constexpr std::string_view kLock = "lock";                      // white, tinted with the lock's colour
inline constexpr std::string_view kSandwichLayer = "sandwich_layer";  // one layer object of a sandwich
inline constexpr std::string_view kUndead = "undead";
inline constexpr std::string_view kDirt1 = "dirt_1";
inline constexpr std::string_view kDirt2 = "dirt_2";
inline constexpr std::string_view kDirt3 = "dirt_3";
inline constexpr std::string_view kGlass1 = "glass_1";
inline constexpr std::string_view kGlass2 = "glass_2";
inline constexpr std::string_view kGlass3 = "glass_3";
inline constexpr std::string_view kRiver = "river";  // flows along +x; the piece turns it
inline constexpr std::string_view kBoat = "boat";
inline constexpr std::string_view kWater = "water";
inline constexpr std::string_view kTeleportEnter = "teleport_enter";
inline constexpr std::string_view kTeleportExit = "teleport_exit";
inline constexpr std::string_view kShell = "shell";            // 2 x 2 cells
inline constexpr std::string_view kGummyBear = "gummy_bear";  // 2 x 3 cells

// The chip picture of a physical colour; empty for any other colour.
constexpr std::string_view ChipPictureName(ItemColor color) {
    switch (color) {
        case ItemColor::Red:
            return kChipRed;
        case ItemColor::Green:
            return kChipGreen;
        case ItemColor::Blue:
            return kChipBlue;
        case ItemColor::Yellow:
            return kChipYellow;
        case ItemColor::Purple:
            return kChipPurple;
        case ItemColor::Orange:
            return kChipOrange;
        default:
            return {};
    }
}

}  // namespace cascade::art::names
