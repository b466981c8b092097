// The game's two music loops, composed and played by code: "Field" (the level, F major, 88 beats a
// minute, eight bars) and "Map" (the level map, D major, 72 a minute, calmer). Each loops seamlessly.
#pragma once

#include <memory>

#include "platform/audio/clip_job.h"
#include "platform/audio/pcm_clip.h"

namespace cascade::art {

PcmClip FieldMusic();
PcmClip MapMusic();
// The same, made a bar or a slice of the room at a time.
std::unique_ptr<ClipJob> FieldMusicJob();
std::unique_ptr<ClipJob> MapMusicJob();

}  // namespace cascade::art
