// MixerAudio: the AudioOutput of the window, on SDL2_mixer. Effects play as one-shots on sixteen
// mixer channels; the music is the mixer's music hook, which loops the current track and ramps its
// volume smoothly over each buffer, so the game's frame-by-frame fades never click. The clips come
// from `make` (the game's synthesiser) by name: on the desktop a worker thread makes them all once,
// effects first, as soon as the device is open; in the browser (no threads) Pump works a few
// milliseconds a frame through them (a music loop a bar at a time), an effect asked for before its
// turn is made at once and a track asked for goes first.
//
//   auto audio = MixerAudio::Open(options);      // null when there is no audio device
//   if (audio) Audio::SetOutput(audio.get());    // in each game's world
//   audio->Pump();                               // once a frame, on the main thread
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/clip_job.h"
#include "platform/audio/pcm_clip.h"

namespace cascade {

class MixerAudio final : public AudioOutput {
public:
    struct Options {
        // Every clip, in the order they are made (effects first: they are needed first).
        std::vector<std::string> clips;
        std::function<std::optional<PcmClip>(const std::string& name)> make;
        // Or, in its place, a job per clip that can be made in steps (null: no such clip).
        std::function<std::unique_ptr<ClipJob>(const std::string& name)> job;
        // Make the clips on a worker thread (the desktop) or in Pump (the browser).
        bool worker = true;
        // SDL's audio driver by name (SDL_AUDIODRIVER's role), for tests; empty: SDL's choice.
        std::string driver;
    };

    // Opens the audio device. Without one (no sound card, no driver, a server) it returns null and
    // says once in the log that the game runs silent, and why.
    static std::unique_ptr<MixerAudio> Open(Options options);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Takes in the clips made so far and starts music that was waiting for its clip. Main thread.
    void Pump();

    void PlayEffect(std::string_view soundName, float volume) override;
    void PlayMusic(std::string_view trackName, float fadeSeconds) override;
    void StopMusic(float fadeSeconds) override;
    void SetEffectsVolume(float volume) override;
    void SetMusicVolume(float volume) override;
    void SetMute(bool muted) override;
    std::string currentMusic() const override;

    // Diagnostics: clips ready to play, effects sounding now, music frames sent to the device.
    std::size_t readyClips() const;
    int effectsPlaying() const;
    std::size_t musicFramesPlayed() const;
    // Blocks until every clip is made (tests, tools).
    void WaitForClips();

    struct Impl;

private:
    explicit MixerAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace cascade
