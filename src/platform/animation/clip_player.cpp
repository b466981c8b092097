/*
 * Plays animation clips on a node tree: each frame it samples the tracks of the running clip and
 * writes the values to their nodes. StartClip picks the clip, resolves one target per track and
 * applies time zero; Update then moves time_ on and calls Apply, or Finish once a clip that does
 * not loop reaches its end. Setting a value can run code that starts another clip, so run_ numbers
 * the starts, and Apply, Finish and the waiting routine compare it to see whether their run is
 * still the current one.
 */
#include "platform/animation/clip_player.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/tintable.h"
#include "platform/log.h"

namespace cascade {
namespace {

// Absorbs the rounding of summed frame steps, so 30 frames of 1/60 s end a 0.5 s clip on the 30th.
constexpr double kEndTolerance = 1e-6;

void ApplyValue(Node& target, TrackProperty property, const TrackValue& v) {
    switch (property) {
        case TrackProperty::Position:
            target.SetLocalPosition({v[0], v[1], v[2]});
            break;
        case TrackProperty::Scale:
            target.SetLocalScale({v[0], v[1], v[2]});
            break;
        case TrackProperty::Rotation:
            target.SetLocalRotation(v[0]);
            break;
        case TrackProperty::Tint:
            for (ITintable* tintable : target.GetParts<ITintable>())
                tintable->SetTint({v[0], v[1], v[2], v[3]});
            break;
        case TrackProperty::Active:
            // The sampled number becomes a switch at the halfway mark: 0.4 turns the node off, 0.5
            // turns it on.
            target.SetActive(v[0] >= 0.5f);
            break;
    }
}

}  // namespace

CASCADE_REGISTER_PART(ClipPlayer, Part, [](auto& fields) {
    fields.Add("clips", &ClipPlayer::clips).Add("ignoreTimeScale", &ClipPlayer::ignoreTimeScale);
})

const AnimationClip* ClipPlayer::FindClip(std::string_view clipName) const {
    const auto it = std::find_if(clips.begin(), clips.end(),
                                 [&](const AnimationClip& clip) { return clip.name == clipName; });
    return it == clips.end() ? nullptr : &*it;
}

bool ClipPlayer::HasClip(std::string_view clipName) const {
    return FindClip(clipName) != nullptr;
}

const AnimationClip* ClipPlayer::currentClip() const {
    // The index is checked as well as the flag, because clips is a public field and may have been
    // replaced by a shorter list.
    return playing_ && current_ < clips.size() ? &clips[current_] : nullptr;
}

bool ClipPlayer::IsPlaying(std::string_view clipName) const {
    const AnimationClip* clip = currentClip();
    return clip && clip->name == clipName;
}

void ClipPlayer::Play(std::string_view clipName) {
    StartClip(clipName);
}

void ClipPlayer::Stop() {
    playing_ = false;
}

void ClipPlayer::Complete() {
    if (const AnimationClip* clip = currentClip()) Finish(*clip);
}

void ClipPlayer::CompleteAndPlay(std::string_view clipName) {
    Complete();
    Play(clipName);
}

// The name is taken by value so that the routine owns it, as the caller's string may be gone by
// the first step.
Routine ClipPlayer::PlayAndWait(std::string clipName) {
    return WaitForRun(Handle<ClipPlayer>(this), std::move(clipName));
}

// Static, holding a handle: the routine may outlive the player.
Routine ClipPlayer::WaitForRun(Handle<ClipPlayer> player, std::string clipName) {
    if (!player) co_return;
    const std::uint64_t run = player->StartClip(clipName);
    if (run == 0) co_return;
    while (player && player->IsRunPlaying(run)) co_yield NextFrame{};
}

std::uint64_t ClipPlayer::StartClip(std::string_view clipName) {
    const AnimationClip* clip = FindClip(clipName);
    if (!clip) return 0;
    current_ = static_cast<std::size_t>(clip - clips.data());
    playing_ = true;
    SetUpdating(true);
    time_ = 0.0;
    // Advancing starts next frame whatever the update order, so a clip always gets whole frames.
    startFrame_ = time().frameCount;
    // Counting up before use makes the first run 1, which leaves 0 free to mean an unknown name.
    // Restarting the same clip gets a new number too, so a routine waiting on the earlier run
    // ends.
    const std::uint64_t run = ++run_;
    ResolveTargets(*clip);
    // A "once" clip with no length ends here with playing_ already false, so PlayAndWait finishes
    // without waiting a frame.
    if (clip->wrap == WrapMode::Once && clip->Duration() <= kEndTolerance)
        Finish(*clip);
    else
        Apply(*clip, 0.0f);
    return run;
}

void ClipPlayer::Update() {
    // Idle players leave the frame's pass until the next clip starts.
    if (!playing_) {
        SetUpdating(false);
        return;
    }
    const Time& t = time();
    if (t.frameCount == startFrame_) return;
    if (current_ >= clips.size()) {
        playing_ = false;  // the clip list was replaced under it
        return;
    }
    time_ += ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
    const AnimationClip& clip = clips[current_];
    const double duration = clip.Duration();
    if (clip.wrap == WrapMode::Loop) {
        // fmod brings the time back into the clip: 1.2 s into a 0.5 s loop samples at 0.2 s. A
        // loop with no length stays at 0, as fmod by zero gives NaN.
        Apply(clip, duration > 0.0 ? static_cast<float>(std::fmod(time_, duration)) : 0.0f);
    } else if (time_ + kEndTolerance >= duration) {
        Finish(clip);
    } else {
        Apply(clip, static_cast<float>(time_));
    }
}

void ClipPlayer::ResolveTargets(const AnimationClip& clip) {
    targets_.clear();
    for (const AnimationTrack& track : clip.tracks) {
        Node* target = nullptr;
        if (node()) target = track.path.empty() ? node() : node()->Find(track.path);
        if (!target)
            Log::Warning("ClipPlayer on \"{}\": clip \"{}\" animates \"{}\", which is not under it", name(),
                         clip.name, track.path);
        // A missing node still takes a slot, so targets_[i] keeps matching tracks[i] in Apply.
        targets_.emplace_back(target);
    }
}

void ClipPlayer::Apply(const AnimationClip& clip, float clipTime) {
    const std::uint64_t run = run_;
    for (std::size_t i = 0; i < clip.tracks.size() && i < targets_.size(); ++i) {
        Node* target = targets_[i].get();
        if (!target) continue;
        const AnimationTrack& track = clip.tracks[i];
        ApplyValue(*target, track.property, track.Sample(clipTime));
        // Activating a node runs its hooks, which may have started another clip: this run is over.
        if (run_ != run) return;
    }
}

void ClipPlayer::Finish(const AnimationClip& clip) {
    const std::uint64_t run = run_;
    Apply(clip, clip.Duration());
    // A hook run by Apply may have started a new clip, whose playing_ must stay true.
    if (run_ == run) playing_ = false;
}

}  // namespace cascade
