// The game's two music loops, composed and played by code: "Field" (the level, F major, 88 beats a
// minute, eight bars) and "Map" (the level map, D major, 72 a minute, calmer). Each loops seamlessly.
#pragma once

#include "platform/audio/pcm_clip.h"

namespace cascade::art {

PcmClip FieldMusic();
PcmClip MapMusic();

}  // namespace cascade::art
