/*
 * Answers audio requests by bookkeeping alone: each call updates the state it would leave, if any,
 * and goes through Record, which counts it and keeps it in a bounded queue. One mutex guards
 * queue, counts and state together, so a reader never sees a change without its request. The
 * readers return copies, which stay valid once the lock is released.
 */
#include "platform/audio/silent_audio.h"

#include <algorithm>

namespace cascade {

// At least one request is kept, even when 0 is asked for.
SilentAudio::SilentAudio(std::size_t remembered) : remembered_(std::max<std::size_t>(remembered, 1)) {}

// The caller must hold mutex_; it is not recursive, so this must not lock it again. Counts outlast
// the queue: with room for 2, a third effect drops the first from recent_ but its count still
// reaches 3.
void SilentAudio::Record(AudioRequest request) {
    ++counts_[static_cast<std::size_t>(request.kind)];
    recent_.push_back(std::move(request));
    while (recent_.size() > remembered_) recent_.pop_front();
}

void SilentAudio::PlayEffect(std::string_view soundName, float volume) {
    const std::lock_guard lock(mutex_);
    Record({AudioRequest::Kind::Effect, std::string(soundName), volume});
}

void SilentAudio::PlayMusic(std::string_view trackName, float fadeSeconds) {
    const std::lock_guard lock(mutex_);
    music_ = std::string(trackName);
    Record({AudioRequest::Kind::Music, std::string(trackName), fadeSeconds});
}

void SilentAudio::StopMusic(float fadeSeconds) {
    const std::lock_guard lock(mutex_);
    music_.clear();
    Record({AudioRequest::Kind::StopMusic, {}, fadeSeconds});
}

void SilentAudio::SetEffectsVolume(float volume) {
    const std::lock_guard lock(mutex_);
    // The state is clamped but the request keeps the value as asked: 1.5 is recorded as 1.5 and
    // leaves the volume at 1.0.
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Record({AudioRequest::Kind::EffectsVolume, {}, volume});
}

void SilentAudio::SetMusicVolume(float volume) {
    const std::lock_guard lock(mutex_);
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Record({AudioRequest::Kind::MusicVolume, {}, volume});
}

void SilentAudio::SetMute(bool muted) {
    const std::lock_guard lock(mutex_);
    muted_ = muted;
    Record({AudioRequest::Kind::Mute, {}, muted ? 1.0f : 0.0f});
}

std::vector<AudioRequest> SilentAudio::Recent() const {
    const std::lock_guard lock(mutex_);
    return {recent_.begin(), recent_.end()};
}

std::size_t SilentAudio::Count(AudioRequest::Kind kind) const {
    const std::lock_guard lock(mutex_);
    return counts_[static_cast<std::size_t>(kind)];
}

std::size_t SilentAudio::CountRecent(AudioRequest::Kind kind, std::string_view name) const {
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(recent_.begin(), recent_.end(), [&](const AudioRequest& r) {
        return r.kind == kind && r.name == name;
    }));
}

std::string SilentAudio::currentMusic() const {
    const std::lock_guard lock(mutex_);
    return music_;
}

float SilentAudio::effectsVolume() const {
    const std::lock_guard lock(mutex_);
    return effectsVolume_;
}

float SilentAudio::musicVolume() const {
    const std::lock_guard lock(mutex_);
    return musicVolume_;
}

bool SilentAudio::muted() const {
    const std::lock_guard lock(mutex_);
    return muted_;
}

// The queue's limit, remembered_, stays as constructed.
void SilentAudio::Clear() {
    const std::lock_guard lock(mutex_);
    recent_.clear();
    std::fill(std::begin(counts_), std::end(counts_), std::size_t{0});
    music_.clear();
    effectsVolume_ = 1.0f;
    musicVolume_ = 1.0f;
    muted_ = false;
}

}  // namespace cascade
