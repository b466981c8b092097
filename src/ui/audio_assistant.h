// AudioAssistant: the game's music and sound effects. One music channel cross-fades between named
// tracks as pages change; named effects are fired as one-shots, each at most once per mixing window
// (mixBufferClearDelay of unscaled time), so twenty chips landing in one frame make one sound. The
// volumes and the music switch are the player's settings in the preference store.
//
//   AudioAssistant::Shot("ChipCrush");        // any code; straight to the output when none exists
//   AudioAssistant::main()->PlayMusic("Field");
//
// Tracks and sounds are authored on the prototype (data/content/audio.xml); their clips name the
// synthesised clips the audio output plays. The channels are the running game's AudioOutput: the
// fades are driven from here, frame by frame on the unscaled clock, so a paused game (time scale 0)
// fades exactly as a running one.
#pragma once

#include <string>
#include <vector>

#include "core/singleton_assistant.h"
#include "platform/random.h"
#include "platform/routine/routine.h"
#include "platform/scene/field_traits.h"

namespace cascade {

class AudioAssistant : public SingletonAssistant<AudioAssistant> {
    CASCADE_PART(AudioAssistant)
public:
    static constexpr float mixBufferClearDelay = 0.02f;
    static constexpr const char* kMusicVolumeKey = "Music Volume";
    static constexpr const char* kSfxVolumeKey = "SFX Volume";
    static constexpr const char* kMuteKey = "Mute";
    static constexpr float kDefaultMusicVolume = 0.5f;
    static constexpr float kDefaultSfxVolume = 1.0f;
    // The fade-out starts from this factor of the full volume and the fade-in rises to kFadeIn of it
    // before stepping to full; both run at one unit of the factor per second.
    static constexpr float kFadeOut = 0.1f;
    static constexpr float kFadeIn = 0.3f;

    struct MusicTrack {
        std::string name;
        std::string path;
        std::string track;  // the clip
        int id = 0;
        std::string fullName;  // computed at start: path + "/" + name, or name
        static void Describe(StructFields<MusicTrack>& fields);
    };
    struct Sound {
        std::string name;
        std::string path;
        std::vector<std::string> clips;  // variants; one is chosen at random for each shot
        int id = 0;
        std::string fullName;
        static void Describe(StructFields<Sound>& fields);
    };

    // Authored.
    std::vector<MusicTrack> tracks;
    std::vector<Sound> sounds;
    // Run-time.
    bool mute = false;
    std::string currentTrack;

    // Fires the effect of that full name (see Fire); with no assistant in the game, the name goes to
    // the output as it is.
    static void Shot(const std::string& name);
    // Once per window: unknown names, names already fired in this window and sounds without clips
    // do nothing. Mute does not silence effects.
    void Fire(const std::string& name);

    // Switches the music to the track of that full name, cross-fading; the current track is not
    // restarted; an empty name fades out and keeps currentTrack; an unknown one fades to silence.
    void PlayMusic(const std::string& trackName);
    // The settings' controls: store the value (clamped to 0..1) and apply it.
    void ChangeMusicVolume(float volume);
    void ChangeSFXVolume(float volume);
    // The music switch: flips mute, stores it at once, fades out or brings the current track back.
    void MuteButton();

    // The stored volumes (defaults 0.5 and 1.0; a stored value outside 0..1 reads clamped).
    static float musicVolume();
    static float sfxVolume();
    // The music channel at full setting: musicVolume × the project's music_volume_max.
    static float FullMusicVolume();

    const std::vector<std::string>& mixBuffer() const { return mixBuffer_; }
    const Sound* FindSound(const std::string& fullName) const;
    const MusicTrack* FindTrack(const std::string& fullName) const;

protected:
    void Start() override;

private:
    Routine MixingWindow();
    Routine CrossFade(std::string clip);
    float UnscaledDelta() const;

    std::vector<std::string> mixBuffer_;
    // The choice of variants, apart from the game's generators (sounds never change a game).
    Random random_{0xa0d10};
};

}  // namespace cascade
