// The means the game's sounds are made with: a stereo buffer that notes are added into, tones built
// from partials with optional frequency modulation and pitch glides, filtered noise bursts, envelopes,
// and the room around them (reverb, echo). A music loop renders with `wrap`, so what sounds past its
// end lands at its start, and runs its room twice so the reverb at the start already holds the tail
// of the end: the loop point is seamless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/pcm_clip.h"

namespace cascade::art::synth {

inline constexpr int kRate = PcmClip::kDefaultRate;

// Equal temperament, A4 (note 69) = 440 Hz.
float NoteFrequency(float midiNote);

struct Buffer {
    std::vector<float> left, right;
    bool wrap = false;

    explicit Buffer(double seconds, bool wrapAround = false);
    std::size_t size() const { return left.size(); }
    void Add(std::size_t i, float l, float r) {
        if (i >= left.size()) {
            if (!wrap || left.empty()) return;
            i %= left.size();
        }
        left[i] += l;
        right[i] += r;
    }
};

// Attack, decay to sustain, held for the note's gate, then release; each stage a smooth curve, so
// nothing starts or stops with a click.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.2f;
    float sustain = 0.0f;
    float release = 0.08f;

    // Level at `t` seconds after the start of a note held for `gate` seconds.
    float At(float t, float gate) const;
    // How long the note sounds in all.
    float Length(float gate) const { return gate + release; }
};

struct Partial {
    float ratio = 1.0f;
    float amplitude = 1.0f;
};

struct Tone {
    float frequency = 440.0f;
    float gate = 0.2f;  // seconds held
    float gain = 0.2f;
    float pan = 0.0f;   // -1 left … 1 right
    Envelope envelope;
    std::vector<Partial> partials;  // none: the fundamental alone
    // Higher partials fade faster: partial amplitude × exp(−brightnessDecay × (ratio − 1) × t).
    float brightnessDecay = 0.0f;
    // Frequency modulation of every partial: modulator at frequency × fmRatio, index fmIndex falling
    // by exp(−fmDecay × t).
    float fmRatio = 0.0f;
    float fmIndex = 0.0f;
    float fmDecay = 0.0f;
    // A glide to this frequency over `glideTime` seconds (0: none), exponential in pitch.
    float glideTo = 0.0f;
    float glideTime = 0.0f;
    float vibratoDepth = 0.0f;  // in semitones
    float vibratoRate = 5.0f;
    float detuneCents = 0.0f;   // a second copy this far apart, for a chorus
};
void Play(Buffer& out, double startSeconds, const Tone& tone);

// Noise through a resonant band-pass whose centre sweeps from `from` to `to` Hz over the sound.
struct Noise {
    float gate = 0.1f;
    float gain = 0.2f;
    float pan = 0.0f;
    Envelope envelope;
    float from = 1000.0f;
    float to = 1000.0f;
    float q = 1.0f;      // resonance; higher is narrower
    bool lowPass = false;  // take the low-pass output of the filter instead
    std::uint32_t seed = 1;
};
void Play(Buffer& out, double startSeconds, const Noise& noise);

// A plate-like stereo reverb (eight damped combs and four all-passes per side).
struct Room {
    float wet = 0.25f;
    float size = 0.8f;     // feedback of the combs, 0..~0.95
    float damping = 0.4f;  // high frequencies lost per pass, 0..1
};
void AddRoom(Buffer& buffer, const Room& room);

// The same room as work in slices (a music loop made across frames).
class RoomJob {
public:
    RoomJob(Buffer& buffer, const Room& room);
    ~RoomJob();
    RoomJob(const RoomJob&) = delete;
    RoomJob& operator=(const RoomJob&) = delete;
    // Processes up to `samples` more samples; true once the whole buffer has its room.
    bool Step(std::size_t samples);

private:
    struct Filters;
    Buffer& buffer_;
    Room room_;
    std::unique_ptr<Filters> filters_;
    std::vector<float> outL_, outR_;
    std::size_t at_ = 0;
    int pass_ = 0;
    bool done_ = false;
};

// A ping-pong echo.
struct Echo {
    float seconds = 0.3f;
    float feedback = 0.35f;
    float wet = 0.25f;
};
void AddEcho(Buffer& buffer, const Echo& echo);

// Scales the buffer so its largest sample is `peak`, removes any constant offset, and (for a clip that
// plays once) fades the last few milliseconds to silence.
PcmClip Finish(const Buffer& buffer, float peak, bool loops);

}  // namespace cascade::art::synth
