/*
 * Plays music and effects through SDL2_mixer, from clips made at run time. They are made on a
 * worker thread, or in small steps from Pump when there is none; Install then turns each into
 * 16-bit samples on the main thread, as a looping track or an effect chunk. Effects go to the
 * mixer's channels, while Mix fills the music on SDL's audio thread. Pump has to be called
 * regularly, since it takes in finished clips and starts a track that was asked for too early.
 * madeMutex guards the hand-over from the worker, musicMutex the music state.
 */
#include "platform/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/log.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace cascade {
namespace {

constexpr int kFrequency = PcmClip::kDefaultRate;
constexpr int kBufferFrames = 1024;
constexpr int kEffectChannels = 16;
// Without a worker, the clips are made this many milliseconds a frame.
constexpr double kStepBudgetMs = 4.0;
// Effects are made to peak near full scale one at a time; several at once need room to add up.
constexpr float kEffectHeadroom = 0.7f;

// Clamping comes first, as a value beyond full scale would not fit 16 bits and would wrap into a
// loud click. 1.0 gives 32767 and -1.0 gives -32767.
std::int16_t ToSample(float s) { return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); }

std::vector<std::int16_t> ToPcm16(const PcmClip& clip, float gain) {
    std::vector<std::int16_t> pcm(clip.samples.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = ToSample(clip.samples[i] * gain);
    return pcm;
}

// Quiets the standard error while SDL probes its audio drivers: without a sound card the ALSA
// library prints a dozen lines of its configuration errors there, and the game's one line about
// running silent is what should be read.
class QuietStandardError {
public:
    QuietStandardError() {
#ifndef __EMSCRIPTEN__
        // Flushed before the switch, so text already buffered still reaches the real standard
        // error.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the original was saved, since otherwise the destructor could not
        // bring it back.
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStandardError() {
#ifndef __EMSCRIPTEN__
        // What the probe left in the buffer must go to /dev/null, so it is flushed before the
        // original is put back.
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
#endif
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

#ifndef __EMSCRIPTEN__
private:
    int saved_ = -1;
#endif
};

// The mixer counts volume in whole steps up to MIX_MAX_VOLUME, which is 128, so 0.5 becomes 64.
int MixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The chunk borrows the samples instead of copying them, so pcm must not be resized or freed while
// the chunk exists. The destructor body runs before the members go, which frees the chunk first.
struct Effect {
    std::vector<std::int16_t> pcm;  // the chunk plays from here
    Mix_Chunk* chunk = nullptr;
    ~Effect() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

using Track = std::shared_ptr<const std::vector<std::int16_t>>;

}  // namespace

struct MixerAudio::Impl {
    Options options;

    // Made by the worker, taken in by Pump.
    std::mutex madeMutex;
    std::condition_variable madeChanged;
    std::deque<std::pair<std::string, std::optional<PcmClip>>> made;
    // Counts clips that failed as well, and is not lowered when Pump empties the queue, so it can
    // be compared with the number of clips asked for.
    std::size_t madeCount = 0;
    // Looked at between clips, so closing waits for the clip the worker is on.
    std::atomic<bool> stopping{false};
    std::thread worker;
    std::size_t nextToMake = 0;  // without a worker
    std::string making;          // without a worker: the clip whose job is under way
    std::unique_ptr<ClipJob> job;
    // How long the clips took to make, for the log (made on the worker, read under madeMutex).
    std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();
    double effectsMs = 0.0, allMs = 0.0;
    bool reported = false;

    // Main thread.
    std::map<std::string, std::unique_ptr<Effect>, std::less<>> effects;
    std::map<std::string, Track, std::less<>> tracks;
    std::string current;  // the track asked for
    std::string waiting;  // asked for before its clip was made
    float waitingFade = 0.0f;
    float effectsVolume = 1.0f;
    bool muted = false;

    // Shared with the audio thread, under musicMutex.
    std::mutex musicMutex;
    Track playing;
    // Counted in stereo frames, not samples: frame 10 is samples 20 and 21 of the track.
    std::size_t position = 0;
    float gain = 0.0f;        // applied at the end of the last buffer
    float targetGain = 1.0f;  // the channel volume asked for
    float fade = 1.0f;        // PlayMusic/StopMusic fades of their own
    float fadeRate = 0.0f;    // per second
    bool stopWhenSilent = false;
    bool musicMuted = false;
    std::atomic<std::size_t> framesPlayed{0};

    // Runs on the main thread, which alone touches the two maps. A clip that is empty, at another
    // rate or refused by the mixer is logged and left out, so Made stays false for it.
    void Install(const std::string& name, std::optional<PcmClip> clip) {
        if (!clip || clip->samples.empty()) {
            Log::Warning("audio: no sound could be made for '{}'", name);
            return;
        }
        if (clip->sampleRate != kFrequency) {
            Log::Warning("audio: '{}' is at {} Hz, not {}; left out", name, clip->sampleRate, kFrequency);
            return;
        }
        if (clip->loops) {
            tracks[name] = std::make_shared<const std::vector<std::int16_t>>(ToPcm16(*clip, 1.0f));
            return;
        }
        auto effect = std::make_unique<Effect>();
        // The headroom scales a full-scale sample to 22937, while tracks keep their full level.
        // The samples go into the Effect before the chunk is made, because the chunk points at
        // them there; moving the unique_ptr later leaves them in place.
        effect->pcm = ToPcm16(*clip, kEffectHeadroom);
        effect->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(effect->pcm.data()),
                                          static_cast<Uint32>(effect->pcm.size() * sizeof(std::int16_t)));
        if (!effect->chunk) {
            Log::Warning("audio: '{}' could not be loaded: {}", name, Mix_GetError());
            return;
        }
        effects[name] = std::move(effect);
    }

    bool Made(std::string_view name) const { return effects.count(name) || tracks.count(name); }

    std::unique_ptr<ClipJob> JobFor(const std::string& name) const {
        if (options.job) return options.job(name);
        if (!options.make) return nullptr;
        return OneStepJob([make = options.make, name] { return make(name); });
    }

    // Called on the worker as well as on the main thread, so it may read nothing but options,
    // which stay unchanged once the worker runs.
    std::optional<PcmClip> MakeWhole(const std::string& name) const {
        std::unique_ptr<ClipJob> j = JobFor(name);
        return j ? j->Take() : std::nullopt;
    }

    bool Ours(std::string_view name) const {
        return std::find(options.clips.begin(), options.clips.end(), name) != options.clips.end();
    }

    // Without a worker: steps the clip under way for about `budgetMs`, then the next one not made.
    void StepJobs(double budgetMs) {
        const auto start = std::chrono::steady_clock::now();
        auto spent = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
        // The time is checked between steps, so a single long step can overrun the budget.
        while (spent() < budgetMs) {
            if (!job) {
                // A track that PlayMusic is waiting for goes ahead of the list, though a job
                // already under way is finished first.
                if (!waiting.empty() && Ours(waiting) && !Made(waiting)) {
                    making = waiting;
                } else {
                    while (nextToMake < options.clips.size() && Made(options.clips[nextToMake])) ++nextToMake;
                    if (nextToMake >= options.clips.size()) return;
                    making = options.clips[nextToMake++];
                }
                job = JobFor(making);
                if (!job) {
                    Install(making, std::nullopt);
                    continue;
                }
            }
            if (job->Step()) {
                Install(making, job->Take());
                job.reset();
            }
        }
    }

    // Without a worker: makes the clip now if it is one of ours and not made yet.
    void MakeNow(std::string_view name) {
        // With a worker nothing is made here, so the caller never waits for a clip; without one
        // the whole clip is made within this call.
        if (options.worker || Made(name) || !Ours(name)) return;
        const std::string clip(name);
        // A half-done job for the same clip is dropped, or StepJobs would finish it and install
        // the clip a second time.
        if (making == clip) job.reset();
        Install(clip, MakeWhole(clip));
    }

    void StartTrack(const Track& track, float fadeSeconds) {
        const std::lock_guard lock(musicMutex);
        playing = track;
        position = 0;
        // With a fade the track starts silent and rises: 0.5 s gives a rate of 2 per second.
        // Without one it starts at full level, and the zero rate also avoids dividing by zero.
        fade = fadeSeconds > 0.0f ? 0.0f : 1.0f;
        fadeRate = fadeSeconds > 0.0f ? 1.0f / fadeSeconds : 0.0f;
        // Cancels a fade-out still pending from StopMusic, which would otherwise end the new track
        // at its first silent frame.
        stopWhenSilent = false;
    }

    // The music hook: the current track, looped, its volume ramped across the buffer.
    void Mix(std::int16_t* out, int frames) {
        const std::lock_guard lock(musicMutex);
        // Muting only moves the target to zero. The track goes on advancing, so it comes back
        // further along, not where it was muted.
        const float target = musicMuted ? 0.0f : targetGain;
        if (!playing || playing->empty()) {
            // A frame is two 16-bit samples, hence 4 bytes.
            std::memset(out, 0, static_cast<std::size_t>(frames) * 4);
            // With nothing playing there is nothing to ramp, so the next track begins at the
            // channel volume and just its own fade shapes it.
            gain = target;
            return;
        }
        const std::vector<std::int16_t>& pcm = *playing;
        const std::size_t length = pcm.size() / 2;
        const float start = gain;
        const float fadeStep = fadeRate / kFrequency;
        int i = 0;
        for (; i < frames; ++i) {
            fade = std::clamp(fade + fadeStep, 0.0f, 1.0f);
            if (stopWhenSilent && fade <= 0.0f) {
                // pcm refers to the samples this may free, so the loop must be left without
                // another read. The rest of the buffer is cleared below.
                playing.reset();
                break;
            }
            // The channel volume moves in a straight line over the buffer, so a change makes no
            // click. From 0 to 1 over 1024 frames, the first frame gets 1/1024 and the last gets
            // 1, where the next buffer takes over. The fade is multiplied in separately.
            const float g = (start + (target - start) * static_cast<float>(i + 1) / static_cast<float>(frames)) * fade;
            out[i * 2] = ToSample(pcm[position * 2] / 32767.0f * g);
            out[i * 2 + 1] = ToSample(pcm[position * 2 + 1] / 32767.0f * g);
            if (++position >= length) position = 0;
        }
        if (i < frames) std::memset(out + i * 2, 0, static_cast<std::size_t>(frames - i) * 4);
        if (fadeRate > 0.0f && fade >= 1.0f) fadeRate = 0.0f;
        gain = target;
        framesPlayed.fetch_add(static_cast<std::size_t>(frames));
    }

    static void Hook(void* self, Uint8* stream, int bytes) {
        // SDL gives the buffer size in bytes: 4096 bytes are 1024 stereo frames.
        static_cast<Impl*>(self)->Mix(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
    }

    void Work() {
        for (const std::string& name : options.clips) {
            if (stopping.load()) return;
            // Made before the lock is taken, so Pump does not hold up a frame while a clip is in
            // the making.
            std::optional<PcmClip> clip = MakeWhole(name);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opened).count();
            const std::lock_guard lock(madeMutex);
            // Reads clip before it is moved into the queue. The time is overwritten by each clip
            // that does not loop, so it ends as that of the last one.
            if (!clip || !clip->loops) effectsMs = ms;
            allMs = ms;
            made.emplace_back(name, std::move(clip));
            ++madeCount;
            madeChanged.notify_all();
        }
    }
};

MixerAudio::MixerAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<MixerAudio> MixerAudio::Open(Options options) {
#ifdef __EMSCRIPTEN__
    options.worker = false;  // the page has no threads
#endif
    // Kept and logged after the block below, because standard error leads nowhere inside it.
    std::string failure;
    {
        const QuietStandardError quiet;
        if (!options.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, options.driver.c_str());
        const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
        // The hint is needed just for this one start, so it is taken back whether or not the start
        // worked.
        if (!options.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (started != 0) {
            failure = SDL_GetError();
        } else if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
            failure = Mix_GetError();
            // The subsystem did start, so it is given back before the failure is reported.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!failure.empty()) {
        Log::Warning("no audio device ({}): the game runs silent", failure);
        return nullptr;
    }
    Mix_AllocateChannels(kEffectChannels);
    auto impl = std::make_unique<Impl>();
    impl->options = std::move(options);
    // Impl stays at the same address when its unique_ptr moves, so the hook and the worker can
    // keep this pointer.
    Impl* raw = impl.get();
    Mix_HookMusic(&Impl::Hook, raw);
    std::unique_ptr<MixerAudio> audio(new MixerAudio(std::move(impl)));
    // Started after options has been moved into place, as the worker reads it without a lock.
    if (raw->options.worker && (raw->options.make || raw->options.job)) raw->worker = std::thread([raw] { raw->Work(); });
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("audio: {} Hz stereo through SDL2_mixer on the '{}' driver; {} sounds to make", kFrequency,
              driver ? driver : "?", raw->options.clips.size());
    return audio;
}

// The order matters. The worker is joined and the music hook removed first, as both use Impl. The
// effects are then freed by hand while the mixer is still open, since Impl's own destruction comes
// after Mix_CloseAudio.
MixerAudio::~MixerAudio() {
    impl_->stopping.store(true);
    if (impl_->worker.joinable()) impl_->worker.join();
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    impl_->effects.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Pump() {
    Impl& s = *impl_;
    std::deque<std::pair<std::string, std::optional<PcmClip>>> made;
    bool allMade = false;
    double effectsMs = 0.0, allMs = 0.0;
    {
        const std::lock_guard lock(s.madeMutex);
        // Swapping keeps the lock short: converting the samples in Install happens after it is
        // released.
        made.swap(s.made);
        allMade = s.options.worker && s.madeCount == s.options.clips.size();
        effectsMs = s.effectsMs;
        allMs = s.allMs;
    }
    for (auto& [name, clip] : made) s.Install(name, std::move(clip));
    if (allMade && !s.reported) {
        s.reported = true;
        Log::Info("audio: {} sounds made on a worker, the effects {:.0f} ms and the music {:.0f} ms after the device opened",
                  s.options.clips.size(), effectsMs, allMs);
    }
    if (!s.options.worker) {
        s.StepJobs(kStepBudgetMs);
        if (!s.reported && !s.job && s.nextToMake >= s.options.clips.size()) {
            s.reported = true;
            Log::Info("audio: {} sounds made across frames, the last {:.0f} ms after the device opened",
                      s.options.clips.size(),
                      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s.opened).count());
        }
    }
    // Comes after the installs, so a track finished in this call also starts in it. Its fade-in
    // counts from here, not from the PlayMusic call.
    if (!s.waiting.empty()) {
        if (const auto it = s.tracks.find(s.waiting); it != s.tracks.end()) {
            s.StartTrack(it->second, s.waitingFade);
            s.waiting.clear();
        }
    }
}

void MixerAudio::PlayEffect(std::string_view soundName, float volume) {
    Impl& s = *impl_;
    s.MakeNow(soundName);
    auto it = s.effects.find(soundName);
    // A sound made in variants is found by its plain name: "Pop" falls back to "Pop.1".
    if (it == s.effects.end()) it = s.effects.find(std::string(soundName) + ".1");  // a first variant
    if (it == s.effects.end()) {
        Log::Debug("audio: '{}' is not ready or unknown", soundName);
        return;
    }
    // -1 takes a free channel. When all 16 are busy the call gives -1 and the sound is dropped.
    const int channel = Mix_PlayChannel(-1, it->second->chunk, 0);
    // A channel keeps the volume of its last sound, so it is set on each play: 0.5 at an effects
    // volume of 0.5 gives 32 of 128.
    if (channel >= 0) Mix_Volume(channel, s.muted ? 0 : MixerVolume(volume * s.effectsVolume));
}

void MixerAudio::PlayMusic(std::string_view trackName, float fadeSeconds) {
    Impl& s = *impl_;
    if (trackName.empty()) {
        StopMusic(fadeSeconds);
        return;
    }
    // Set even when the clip is not made yet, so currentMusic reports the track asked for, heard
    // or not.
    s.current = std::string(trackName);
    s.waiting.clear();
    if (const auto it = s.tracks.find(trackName); it != s.tracks.end()) {
        s.StartTrack(it->second, fadeSeconds);
        return;
    }
    // Still being made: it starts when it is there; silence meanwhile.
    s.waiting = s.current;
    s.waitingFade = fadeSeconds;
    const std::lock_guard lock(s.musicMutex);
    s.playing.reset();
}

void MixerAudio::StopMusic(float fadeSeconds) {
    Impl& s = *impl_;
    s.current.clear();
    s.waiting.clear();
    const std::lock_guard lock(s.musicMutex);
    if (fadeSeconds <= 0.0f) {
        s.playing.reset();
        return;
    }
    // The fade falls from wherever it stands: over 2 s the rate is -0.5 per second, so a track
    // still at half its fade-in is silent after 1 s. Mix then lets go of the track.
    s.fadeRate = -1.0f / fadeSeconds;
    s.stopWhenSilent = true;
}

void MixerAudio::SetEffectsVolume(float volume) {
    Impl& s = *impl_;
    s.effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    // While muted the new volume is just stored, and SetMute applies it when the sound comes back.
    if (!s.muted) Mix_Volume(-1, MixerVolume(s.effectsVolume));
}

void MixerAudio::SetMusicVolume(float volume) {
    const std::lock_guard lock(impl_->musicMutex);
    // Takes effect in the next buffer, where Mix ramps to it.
    impl_->targetGain = std::clamp(volume, 0.0f, 1.0f);
}

void MixerAudio::SetMute(bool muted) {
    Impl& s = *impl_;
    s.muted = muted;
    Mix_Volume(-1, muted ? 0 : MixerVolume(s.effectsVolume));
    const std::lock_guard lock(s.musicMutex);
    s.musicMuted = muted;
}

std::string MixerAudio::currentMusic() const { return impl_->current; }

// Counts installed clips, so those still queued by the worker are left out until Pump runs.
std::size_t MixerAudio::readyClips() const { return impl_->effects.size() + impl_->tracks.size(); }

int MixerAudio::effectsPlaying() const { return Mix_Playing(-1); }

std::size_t MixerAudio::musicFramesPlayed() const { return impl_->framesPlayed.load(); }

void MixerAudio::WaitForClips() {
    Impl& s = *impl_;
    if (s.options.worker && s.worker.joinable()) {
        std::unique_lock lock(s.madeMutex);
        // Waits until the clips are made, not installed; the Pump at the end installs them.
        s.madeChanged.wait(lock, [&] { return s.madeCount >= s.options.clips.size(); });
    } else {
        for (const std::string& name : s.options.clips)
            if (!s.Made(name)) s.StepJobs(1e9);
    }
    Pump();
}

}  // namespace cascade
