// The game's sounds, synthesised by its own code: every effect the content names and the music of
// the field and the map. Each clip is made from its recipe when asked (a few milliseconds for an
// effect, a few hundred for a music loop), the same samples every time.
//
//   std::optional<PcmClip> crush = art::SynthesiseSound("ChipCrush.2");
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/clip_job.h"
#include "platform/audio/pcm_clip.h"

namespace cascade::art {

// The names of the one-shot clips, variants included ("ChipCrush.1", "ChipCrush.2", …).
const std::vector<std::string>& EffectClipNames();
// The names of the music loops ("Music.Field", "Music.Map").
const std::vector<std::string>& MusicClipNames();
bool IsMusicClip(std::string_view name);

// The clip of that name; none for a name no recipe has.
std::optional<PcmClip> SynthesiseSound(std::string_view name);
// The same as a job: music is made a bar at a time, an effect in one step; null for an unknown name.
std::unique_ptr<ClipJob> StartSound(std::string_view name);

}  // namespace cascade::art
