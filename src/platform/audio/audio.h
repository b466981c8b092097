// AudioOutput: where the game's sounds go. Two channels: music (one track at a time, with fades)
// and effects (one-shots that overlap). Sounds and tracks are named; the output finds them.
//
//   Audio::output().PlayEffect("Destroying", 1.0f);
//   Audio::output().PlayMusic("Map", 0.5f);
//
// Each game's output is its own SilentAudio until a back end sets another, so headless runs and
// tests are silent and can check what was asked. SilentAudio locks its record, so any thread may
// call it.
#pragma once

#include <string>
#include <string_view>

namespace cascade {

class SilentAudio;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Plays the named sound once at `volume` (0..1, times the effects volume).
    virtual void PlayEffect(std::string_view soundName, float volume) = 0;
    // Fades the current track out and `trackName` in over `fadeSeconds`; an empty name fades out.
    virtual void PlayMusic(std::string_view trackName, float fadeSeconds) = 0;
    virtual void StopMusic(float fadeSeconds) = 0;
    // Channel volumes, 0..1 (values outside are clamped).
    virtual void SetEffectsVolume(float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // Silences both channels without forgetting their volumes or the current track.
    virtual void SetMute(bool muted) = 0;
    // The track on the music channel (empty when it is stopped).
    virtual std::string currentMusic() const = 0;
};

class Audio {
public:
    // The current output; the built-in SilentAudio unless another was set.
    static AudioOutput& output();
    // The caller keeps `output` alive while it is current; nullptr restores the silent one.
    static void SetOutput(AudioOutput* output);
    // The built-in silent output (what output() is by default).
    static SilentAudio& silent();
};

}  // namespace cascade
