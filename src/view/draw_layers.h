// The sorting layers the game draws in, back to front.
#pragma once

namespace cascade::layers {

inline constexpr int kFieldBackground = 0;
inline constexpr int kHighlight = 1;
inline constexpr int kChips = 2;
inline constexpr int kWalls = 3;
inline constexpr int kMarkers = 4;
inline constexpr int kEffects = 5;
inline constexpr int kInterface = 10;
inline constexpr int kOverlay = 20;

}  // namespace cascade::layers
