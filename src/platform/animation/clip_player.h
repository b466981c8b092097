// ClipPlayer: plays a node's named animation clips (see animation_clip.h for the clip format).
//
//   player->Play("Press");
//   co_yield player->PlayAndWait("Destroying");   // in a routine: resumes the frame the clip ends
//
// One clip plays at a time; starting a clip replaces the current one. The playing clip advances in
// Update by the frame's game time (its unscaled time with ignoreTimeScale) and is applied to the
// node tree at once on Play and then every frame. A "once" clip ends at its duration with its last
// keys applied exactly; a "loop" clip wraps and never ends by itself. While the part is not active
// and enabled it gets no Update, so its clip pauses where it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/routine/routine.h"
#include "platform/scene/handle.h"
#include "platform/scene/node.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class ClipPlayer : public Part {
    CASCADE_PART(ClipPlayer)
public:
    // Authored; shared by the copies of a prototype.
    ClipList clips;
    bool ignoreTimeScale = false;

    // Starts the clip from its beginning; an unknown name does nothing (the current clip plays on).
    void Play(std::string_view clipName);
    // Stops where it is: the properties keep their current values.
    void Stop();
    // Applies the end of the playing clip (its last keys) and stops; nothing when none plays.
    void Complete();
    void CompleteAndPlay(std::string_view clipName);

    bool IsPlaying() const { return playing_; }
    bool IsPlaying(std::string_view clipName) const;
    bool HasClip(std::string_view clipName) const;
    const AnimationClip* FindClip(std::string_view clipName) const;
    // The playing clip, or nullptr.
    const AnimationClip* currentClip() const;
    // Seconds since the playing clip started (before wrapping).
    double playbackTime() const { return time_; }

    // Plays the clip and lasts until it ends, is stopped or replaced, or the player is destroyed.
    // The clip starts on the routine's first step; an unknown name ends the routine at once.
    Routine PlayAndWait(std::string clipName);

protected:
    void Update() override;

private:
    // Starts a clip and returns the number of this run, or 0 for an unknown name.
    std::uint64_t StartClip(std::string_view clipName);
    bool IsRunPlaying(std::uint64_t run) const { return playing_ && run_ == run; }
    void ResolveTargets(const AnimationClip& clip);
    void Apply(const AnimationClip& clip, float clipTime);
    void Finish(const AnimationClip& clip);
    static Routine WaitForRun(Handle<ClipPlayer> player, std::string clipName);

    bool playing_ = false;
    std::size_t current_ = 0;
    double time_ = 0.0;
    std::int64_t startFrame_ = -1;
    std::uint64_t run_ = 0;
    std::vector<Handle<Node>> targets_;  // one per track of the playing clip; absent when not found
};

}  // namespace cascade
