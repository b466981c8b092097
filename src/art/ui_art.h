// The interface's pictures: a rounded panel frame and a button for nine-slicing, the slider's track,
// fill and knob, the toggle's pill, stars lit and unlit, a heart, the score gauge's ring and fill and
// its notch. Buttons, fills and knobs are painted light and neutral so that an element's colour tints
// them; the panel carries the game's own deep violet.
#pragma once

#include "platform/render/canvas.h"

namespace cascade::art {

// Sizes and the border each nine-slice picture keeps (pixels).
inline constexpr int kUiFrameSize = 96;
inline constexpr int kUiFrameBorder = 40;
inline constexpr int kUiTrackWidth = 64;
inline constexpr int kUiTrackHeight = 32;
inline constexpr int kUiTrackBorder = 15;
inline constexpr int kUiKnobSize = 64;
inline constexpr int kUiPillWidth = 128;
inline constexpr int kUiPillHeight = 64;
inline constexpr int kUiPillBorder = 31;
inline constexpr int kUiIconSize = 96;
inline constexpr int kUiGaugeSize = 256;
inline constexpr int kUiNotchSize = 32;

void PaintUiPanel(render::Canvas& canvas);
void PaintUiButton(render::Canvas& canvas);
void PaintUiTrack(render::Canvas& canvas);
void PaintUiTrackFill(render::Canvas& canvas);
void PaintUiKnob(render::Canvas& canvas);
void PaintUiPill(render::Canvas& canvas);
void PaintUiStar(render::Canvas& canvas);
void PaintUiStarEmpty(render::Canvas& canvas);
void PaintUiHeart(render::Canvas& canvas);
void PaintUiGaugeRing(render::Canvas& canvas);
void PaintUiGaugeFill(render::Canvas& canvas);
void PaintUiNotch(render::Canvas& canvas);
void PaintUiCheck(render::Canvas& canvas);
void PaintUiPause(render::Canvas& canvas);
void PaintUiGear(render::Canvas& canvas);
void PaintUiClose(render::Canvas& canvas);

}  // namespace cascade::art
