// The level map's pictures: a background for each location (meadow, beach, snow), the scenery set on
// them, the level buttons in their four looks, the star rows and the path's cross-section.
#pragma once

#include <string_view>

#include "platform/render/canvas.h"

namespace cascade::art {

// A location's background, stretched over the location (12 x 20 world units).
inline constexpr int kMapBackgroundWidth = 240;
inline constexpr int kMapBackgroundHeight = 400;
inline constexpr int kMapScenerySize = 128;
inline constexpr int kMapButtonSize = 128;
inline constexpr int kMapStarsWidth = 192;
inline constexpr int kMapStarsHeight = 72;
inline constexpr int kMapPathSize = 32;

namespace names {
inline constexpr std::string_view kMapMeadow = "map_meadow";
inline constexpr std::string_view kMapBeach = "map_beach";
inline constexpr std::string_view kMapSnow = "map_snow";
inline constexpr std::string_view kMapTree = "map_tree";
inline constexpr std::string_view kMapBush = "map_bush";
inline constexpr std::string_view kMapFlowers = "map_flowers";
inline constexpr std::string_view kMapPalm = "map_palm";
inline constexpr std::string_view kMapShell = "map_shell";
inline constexpr std::string_view kMapPine = "map_pine";
inline constexpr std::string_view kMapSnowman = "map_snowman";
inline constexpr std::string_view kMapButton = "map_button";
inline constexpr std::string_view kMapButtonCurrent = "map_button_current";
inline constexpr std::string_view kMapButtonLocked = "map_button_locked";
inline constexpr std::string_view kMapButtonWip = "map_button_wip";
inline constexpr std::string_view kMapStars1 = "map_stars_1";
inline constexpr std::string_view kMapStars2 = "map_stars_2";
inline constexpr std::string_view kMapStars3 = "map_stars_3";
inline constexpr std::string_view kMapPath = "map_path";
}  // namespace names

enum class MapGround { Meadow, Beach, Snow };
enum class MapButtonLook { Open, Current, Locked, InPreparation };

void PaintMapBackground(render::Canvas& canvas, MapGround ground);
void PaintMapTree(render::Canvas& canvas);
void PaintMapBush(render::Canvas& canvas);
void PaintMapFlowers(render::Canvas& canvas);
void PaintMapPalm(render::Canvas& canvas);
void PaintMapShell(render::Canvas& canvas);
void PaintMapPine(render::Canvas& canvas);
void PaintMapSnowman(render::Canvas& canvas);
void PaintMapButton(render::Canvas& canvas, MapButtonLook look);
// `lit` of the three stars of a row shine, the others show as empty outlines.
void PaintMapStars(render::Canvas& canvas, int lit);
void PaintMapPath(render::Canvas& canvas);

}  // namespace cascade::art
