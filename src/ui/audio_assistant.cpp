/*
 * Plays music on one channel and fires effects as one-shots, both through Audio::output(). Start
 * writes the settings back, builds the full names that the lookups compare against, and launches
 * the MixingWindow routine. PlayMusic and MuteButton both hand a clip to CrossFade, a routine that
 * moves the channel's volume one step per frame. Fire passes a name on only if it is not in
 * mixBuffer_, which MixingWindow empties at intervals. Until Start has run, tracks and sounds have
 * no full names, so lookups by name find nothing.
 */
#include "ui/audio_assistant.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "platform/scene/scene.h"
#include "session/project.h"

namespace cascade {

CASCADE_REGISTER_PART(AudioAssistant, Part, [](auto& f) {
    f.Add("tracks", &AudioAssistant::tracks).Add("sounds", &AudioAssistant::sounds);
})

void AudioAssistant::MusicTrack::Describe(StructFields<MusicTrack>& fields) {
    fields.Add("name", &MusicTrack::name)
        .Add("path", &MusicTrack::path)
        .Add("track", &MusicTrack::track)
        .Add("id", &MusicTrack::id);
}

void AudioAssistant::Sound::Describe(StructFields<Sound>& fields) {
    fields.Add("name", &Sound::name).Add("path", &Sound::path).Add("clips", &Sound::clips).Add("id", &Sound::id);
}

namespace {

std::string FullName(const std::string& path, const std::string& name) { return path.empty() ? name : path + "/" + name; }

float StoredVolume(const char* key, float fallback) {
    // The finite test comes before the clamp because std::clamp would let a NaN through. An
    // infinite value also reads as the fallback, while a stored 1.7 reads as 1.0.
    const float v = Preferences::store().GetFloat(key, fallback);
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback;
}

}  // namespace

float AudioAssistant::musicVolume() { return StoredVolume(kMusicVolumeKey, kDefaultMusicVolume); }
float AudioAssistant::sfxVolume() { return StoredVolume(kSfxVolumeKey, kDefaultSfxVolume); }

float AudioAssistant::FullMusicVolume() {
    const Project* project = Project::main();
    // Without a project the ceiling is 0.4, so the default setting of 0.5 gives a channel volume
    // of 0.2.
    return musicVolume() * (project ? project->music_volume_max : 0.4f);
}

void AudioAssistant::Start() {
    PreferenceStore& store = Preferences::store();
    // Writing back what was just read leaves the store with finite values in range, or with the
    // defaults where nothing was stored.
    store.SetFloat(kSfxVolumeKey, sfxVolume());
    store.SetFloat(kMusicVolumeKey, musicVolume());
    ChangeMusicVolume(musicVolume());
    ChangeSFXVolume(sfxVolume());
    // These must be built before the loop over the playing clip below, which copies fullName into
    // currentTrack.
    for (MusicTrack& t : tracks) t.fullName = FullName(t.path, t.name);
    for (Sound& s : sounds) s.fullName = FullName(s.path, s.name);
    StartRoutine(MixingWindow());
    mute = store.GetInt(kMuteKey, 0) == 1;
    // A game made after another (the window's next level, a retry) finds the music the last one
    // left playing on the channel, and does not restart it.
    const std::string playing = Audio::output().currentMusic();
    // Matches by clip, not by name; if several tracks share the clip, the last one wins. Setting
    // currentTrack is what makes a later PlayMusic of the same name return early.
    for (const MusicTrack& t : tracks)
        if (!playing.empty() && t.track == playing) currentTrack = t.fullName;
}

// With no scene the delta is 0, so the fades and the mixing window stand still.
float AudioAssistant::UnscaledDelta() const { return scene() ? scene()->time().unscaledDeltaTime : 0.0f; }

void AudioAssistant::Shot(const std::string& name) {
    if (AudioAssistant* audio = main()) audio->Fire(name);
    else Audio::output().PlayEffect(name, 1.0f);
}

// The first match wins here, unlike in FindTrack. The pointer leads into the sounds vector, so it
// must not be kept across a change to that vector.
const AudioAssistant::Sound* AudioAssistant::FindSound(const std::string& fullName) const {
    for (const Sound& s : sounds)
        if (s.fullName == fullName) return &s;
    return nullptr;
}

const AudioAssistant::MusicTrack* AudioAssistant::FindTrack(const std::string& fullName) const {
    const MusicTrack* found = nullptr;
    for (const MusicTrack& t : tracks)
        if (t.fullName == fullName) found = &t;  // the last of that name
    return found;
}

void AudioAssistant::Fire(const std::string& name) {
    const Sound* sound = FindSound(name);
    if (!sound || sound->clips.empty()) return;
    // The sound's full name is recorded, not the chosen clip, so two variants of one sound still
    // count as the same effect within a window.
    if (std::find(mixBuffer_.begin(), mixBuffer_.end(), name) != mixBuffer_.end()) return;
    mixBuffer_.push_back(name);
    // The pick indexes clips directly, so this relies on Range leaving out its upper bound.
    const int pick = random_.Range(0, static_cast<int>(sound->clips.size()));
    Audio::output().PlayEffect(sound->clips[static_cast<std::size_t>(pick)], 1.0f);
}

// The window is one clock shared by all sounds and does not start with a shot: a name fired just
// before the clear can sound again right after it. At 0.0167 s per frame the counter reads 0.0167,
// then 0.0333, so the buffer empties every second frame.
Routine AudioAssistant::MixingWindow() {
    float counter = 0.0f;
    while (true) {
        co_yield NextFrame{};
        counter += UnscaledDelta();
        // The small tolerance lets a sum that rounding leaves just under the delay, such as two
        // frames of 0.01, still close the window.
        if (counter >= mixBufferClearDelay - 1e-6f) {
            mixBuffer_.clear();
            counter = 0.0f;
        }
    }
}

void AudioAssistant::PlayMusic(const std::string& trackName) {
    if (trackName == currentTrack) return;
    // An empty name must not overwrite currentTrack, because MuteButton looks it up to bring the
    // music back.
    if (!trackName.empty()) currentTrack = trackName;
    const MusicTrack* target = FindTrack(trackName);
    Log::Debug("music: {}", target ? target->track : "(fades out)");
    StartRoutine(CrossFade(target ? target->track : std::string()));
}

// The clip is taken by value because the routine outlives the call that starts it; a reference to
// the caller's temporary string would dangle after the first yield.
Routine AudioAssistant::CrossFade(std::string clip) {
    if (!Audio::output().currentMusic().empty()) {
        // The factor is t itself: the fade-out starts at a tenth of the full volume.
        for (float t = kFadeOut; t > 0.0f; t -= UnscaledDelta()) {
            // FullMusicVolume is read anew on each step, so a settings change during a fade shows
            // in the next frame. With a full volume of 0.2 the first step sets 0.02, and the fade
            // lasts about 0.1 s.
            Audio::output().SetMusicVolume(t * FullMusicVolume());
            co_yield NextFrame{};
        }
    }
    // mute is tested after the fade-out, so switching the music off while it runs still ends in
    // silence.
    if (clip.empty() || mute) {
        Audio::output().StopMusic(0.0f);
        co_return;
    }
    Audio::output().SetMusicVolume(0.0f);
    // A clip that is already on the channel is not restarted; it only rises again from zero.
    if (Audio::output().currentMusic() != clip) Audio::output().PlayMusic(clip, 0.0f);
    for (float t = 0.0f; t < kFadeIn; t += UnscaledDelta()) {
        Audio::output().SetMusicVolume(t * FullMusicVolume());
        co_yield NextFrame{};
    }
    Audio::output().SetMusicVolume(FullMusicVolume());
}

void AudioAssistant::ChangeMusicVolume(float volume) {
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : kDefaultMusicVolume;
    // The store must be written before the output is set, because FullMusicVolume reads the
    // setting back from it.
    Preferences::store().SetFloat(kMusicVolumeKey, v);
    Audio::output().SetMusicVolume(FullMusicVolume());
}

void AudioAssistant::ChangeSFXVolume(float volume) {
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : kDefaultSfxVolume;
    Preferences::store().SetFloat(kSfxVolumeKey, v);
    // Effects take the setting as it is; the project's maximum applies to music only.
    Audio::output().SetEffectsVolume(v);
}

void AudioAssistant::MuteButton() {
    mute = !mute;
    PreferenceStore& store = Preferences::store();
    store.SetInt(kMuteKey, mute ? 1 : 0);
    store.Flush();
    if (mute) {
        // mute is already true here, so the fade that this starts stops the channel whatever clip
        // it was given.
        PlayMusic("");
        return;
    }
    // Goes to CrossFade directly because PlayMusic would return at once for a name equal to
    // currentTrack. Tracks requested while muted still updated currentTrack, so the latest one
    // comes in; a name with no track gives silence.
    const MusicTrack* track = FindTrack(currentTrack);
    StartRoutine(CrossFade(track ? track->track : std::string()));
}

}  // namespace cascade
