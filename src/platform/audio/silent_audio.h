// SilentAudio: an AudioOutput that plays nothing but keeps what it was asked: the last requests,
// a count per kind of request, and the state they leave (current track, volumes, mute).
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"

namespace cascade {

struct AudioRequest {
    enum class Kind { Effect, Music, StopMusic, EffectsVolume, MusicVolume, Mute };
    static constexpr std::size_t kKindCount = static_cast<std::size_t>(Kind::Mute) + 1;

    Kind kind = Kind::Effect;
    std::string name;    // the sound or track; empty for the others
    float value = 0.0f;  // the volume, the fade in seconds, or 1/0 for mute, as asked

    bool operator==(const AudioRequest&) const = default;
};

class SilentAudio final : public AudioOutput {
public:
    static constexpr std::size_t kDefaultRemembered = 64;
    explicit SilentAudio(std::size_t remembered = kDefaultRemembered);

    void PlayEffect(std::string_view soundName, float volume) override;
    void PlayMusic(std::string_view trackName, float fadeSeconds) override;
    void StopMusic(float fadeSeconds) override;
    void SetEffectsVolume(float volume) override;
    void SetMusicVolume(float volume) override;
    void SetMute(bool muted) override;

    // The last requests, oldest first (at most `remembered`).
    std::vector<AudioRequest> Recent() const;
    // Requests of a kind since construction or Clear, remembered or not.
    std::size_t Count(AudioRequest::Kind kind) const;
    // Among the remembered requests: how many were of `kind` for `name`.
    std::size_t CountRecent(AudioRequest::Kind kind, std::string_view name) const;

    // The track that would be playing (empty when none), and the channel settings.
    std::string currentMusic() const override;
    float effectsVolume() const;
    float musicVolume() const;
    bool muted() const;

    // Forgets the requests and counts, and returns to the initial state.
    void Clear();

private:
    void Record(AudioRequest request);

    mutable std::mutex mutex_;
    std::size_t remembered_;
    std::deque<AudioRequest> recent_;
    std::size_t counts_[AudioRequest::kKindCount] = {};
    std::string music_;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool muted_ = false;
};

}  // namespace cascade
