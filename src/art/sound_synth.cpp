/*
 * Builds a clip in three stages: the two Play overloads add tones and noise bursts into a stereo
 * Buffer, RoomJob and AddEcho run that buffer through delay lines, and Finish turns it into an
 * interleaved PcmClip. Times are given in seconds and turned into sample positions by ToSample.
 * The effects replace the buffer's contents with dry plus wet sound, so notes added after them
 * stay dry. Finish leaves the buffer alone and sets the level last, so gains before it matter only
 * relative to one another.
 */
#include "art/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cascade::art::synth {
namespace {

constexpr double kTau = 6.283185307179586;
// Must stay a power of two, because FastSine wraps its index with a mask of kTableSize - 1.
constexpr int kTableSize = 4096;

// One cycle of a sine, looked up with linear interpolation: the tones add many partials for every
// sample, and the table is several times faster than std::sin at the same audible quality.
const std::array<float, kTableSize + 1>& SineTable() {
    // The extra last entry repeats the start of the cycle, so interpolating from index 4095 can
    // read the next entry without wrapping.
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(kTau * i / kTableSize));
        return t;
    }();
    return table;
}

// sin(2π · cycles) for cycles in (-4, 4): the tones' inner loop.
inline float FastSine(float cycles) {
    // Adding 4 whole cycles makes the value positive, so the integer cast rounds down as a floor
    // would. For cycles = 0.25 this gives 4.25 × 4096 = 17408, which the mask reduces to 1024, the
    // top of the sine.
    const float at = (cycles + 4.0f) * kTableSize;
    const int i = static_cast<int>(at);
    const float f = at - static_cast<float>(i);
    const auto& t = SineTable();
    const int k = i & (kTableSize - 1);
    return t[k] + (t[k + 1] - t[k]) * f;
}

// sin(2π · cycles).
inline float Sine(double cycles) {
    // The floor brings negative and large arguments into one cycle, so this version has no ±4
    // limit: -0.25 becomes 0.75 and reads entry 3072, the bottom of the sine.
    const double frac = cycles - std::floor(cycles);
    const double at = frac * kTableSize;
    const int i = static_cast<int>(at);
    const float f = static_cast<float>(at - i);
    const auto& t = SineTable();
    return t[i] + (t[i + 1] - t[i]) * f;
}

// Equal-power panning: the angle runs from 0 to a quarter turn, so the squares of both gains sum
// to 1. The centre gives about 0.707 on each side.
void PanGains(float pan, float& l, float& r) {
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * static_cast<float>(kTau / 2);
    l = std::cos(angle);
    r = std::sin(angle);
}

// Rounds to the nearest sample; a negative time counts as 0.
std::size_t ToSample(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kRate + 0.5); }

}  // namespace

float NoteFrequency(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f); }

Buffer::Buffer(double seconds, bool wrapAround) : wrap(wrapAround) {
    const std::size_t n = ToSample(seconds);
    left.assign(n, 0.0f);
    right.assign(n, 0.0f);
}

// The attack and decay level is worked out first, and the release then multiplies it, so the
// release starts from whatever level the note has reached and does not jump.
float Envelope::At(float t, float gate) const {
    if (t < 0.0f) return 0.0f;
    float level;
    // A zero attack never enters this branch, so the division by attack is not reached.
    if (t < attack) {
        const float x = t / attack;
        level = x * x * (3.0f - 2.0f * x);  // smooth start
    } else {
        // exp(-4.6) is about 0.01, so after `decay` seconds 99% of the way to sustain is done:
        // with sustain 0.5 the level is then about 0.505.
        level = sustain + (1.0f - sustain) * std::exp(-4.6f * (t - attack) / std::max(decay, 1e-4f));
    }
    // A gate shorter than the attack still lets the attack finish. Both Play functions size their
    // sound with the same maximum, and the two must agree or the release would be cut off before
    // it reaches zero.
    const float releaseStart = std::max(gate, attack);
    if (t < releaseStart) return level;
    const float x = (t - releaseStart) / std::max(release, 1e-4f);
    if (x >= 1.0f) return 0.0f;
    // The decay goes on under an exponential fall, tapered to reach exactly zero at the end.
    const float taper = 0.5f + 0.5f * std::cos(static_cast<float>(kTau / 2) * x);
    return level * std::exp(-3.0f * x) * taper;
}

namespace {

// What changes slowly over a tone, taken every kControl samples and ramped in between: the
// exponentials and powers per sample would cost more than the partials themselves.
constexpr std::size_t kControl = 32;

// The modulation index is held in cycles, not radians, because it is added straight to a phase
// that FastSine reads.
struct ToneControl {
    float level = 0.0f;
    float frequency = 0.0f;
    float modIndex = 0.0f;
};

ToneControl ControlAt(const Tone& tone, float t, float glideRatio) {
    ToneControl c;
    c.level = tone.envelope.At(t, tone.gate) * tone.gain;
    c.frequency = tone.frequency;
    // Equal times give equal pitch steps: from 440 to 880 Hz over 0.2 s, the tone is at about 622
    // Hz after 0.1 s. The exponent stops at 1, so the target is then held.
    if (tone.glideTo > 0.0f && tone.glideTime > 0.0f)
        c.frequency *= std::pow(glideRatio, std::min(1.0f, t / tone.glideTime));
    if (tone.vibratoDepth != 0.0f)
        c.frequency *= std::pow(2.0f, tone.vibratoDepth * Sine(tone.vibratoRate * t) / 12.0f);
    // Dividing by 2π turns radians into cycles. FastSine takes a phase below 1 plus this value and
    // needs the sum under 4, so fmIndex has to stay below about 18.8.
    if (tone.fmIndex > 0.0f) c.modIndex = tone.fmIndex * std::exp(-tone.fmDecay * t) / static_cast<float>(kTau);
    return c;
}

}  // namespace

void Play(Buffer& out, double startSeconds, const Tone& tone) {
    // A detuned tone becomes two plain ones at half gain, a quarter step of pan to either side.
    // Clearing detuneCents in the copies ends the recursion after one level.
    if (tone.detuneCents != 0.0f) {
        Tone a = tone, b = tone;
        a.detuneCents = b.detuneCents = 0.0f;
        a.gain = b.gain = tone.gain * 0.5f;
        // The square root splits the interval evenly: for 12 cents, one copy goes 6 down and the
        // other 6 up. The glide targets shift by the same ratio, so the interval holds throughout
        // the glide.
        const float ratio = std::sqrt(std::pow(2.0f, tone.detuneCents / 1200.0f));
        a.frequency /= ratio;
        b.frequency *= ratio;
        if (a.glideTo > 0.0f) a.glideTo /= ratio;
        if (b.glideTo > 0.0f) b.glideTo *= ratio;
        a.pan = std::clamp(tone.pan - 0.25f, -1.0f, 1.0f);
        b.pan = std::clamp(tone.pan + 0.25f, -1.0f, 1.0f);
        Play(out, startSeconds, a);
        Play(out, startSeconds, b);
        return;
    }
    static const std::vector<Partial> kFundamental{Partial{1.0f, 1.0f}};
    const std::vector<Partial>& partials = tone.partials.empty() ? kFundamental : tone.partials;
    float gl, gr;
    PanGains(tone.pan, gl, gr);
    const std::size_t start = ToSample(startSeconds);
    const std::size_t length = ToSample(tone.envelope.Length(std::max(tone.gate, tone.envelope.attack)));
    const double dt = 1.0 / kRate;
    const float glideRatio = tone.glideTo > 0.0f ? tone.glideTo / tone.frequency : 1.0f;
    const float nyquistGuard = 0.45f * kRate;
    std::vector<float> phases(partials.size(), 0.0f);
    std::vector<float> amp0(partials.size()), amp1(partials.size());
    float modPhase = 0.0f;
    auto amplitudes = [&](float t, std::vector<float>& amps) {
        for (std::size_t p = 0; p < partials.size(); ++p) {
            float a = partials[p].amplitude;
            // The fundamental, at ratio 1, is untouched. With brightnessDecay 2, a partial at
            // ratio 3 has fallen to exp(-1), about 0.37, after 0.25 s.
            if (tone.brightnessDecay > 0.0f) a *= std::exp(-tone.brightnessDecay * (partials[p].ratio - 1.0f) * t);
            amps[p] = a;
        }
    };
    ToneControl c0 = ControlAt(tone, 0.0f, glideRatio);
    amplitudes(0.0f, amp0);
    float modulation[kControl];
    float block[kControl];
    const float step = static_cast<float>(dt);
    for (std::size_t first = 0; first < length; first += kControl) {
        const std::size_t n = std::min(kControl, length - first);
        const float t1 = static_cast<float>((first + n) * dt);
        const ToneControl c1 = ControlAt(tone, t1, glideRatio);
        amplitudes(t1, amp1);
        // The last block can be shorter than kControl, so the ramps divide by its real length and
        // still arrive at the values taken at its end.
        const float inv = 1.0f / static_cast<float>(n);
        // Phases are kept in 0..1 as floats; the frequency moves linearly across the block.
        const float inc0 = c0.frequency * step, dInc = (c1.frequency - c0.frequency) * step * inv;
        for (std::size_t i = 0; i < n; ++i) {
            modulation[i] = 0.0f;
            block[i] = 0.0f;
        }
        // The modulator is worked out once per block and shared by the partials, so it has to be
        // filled before their loop.
        if (tone.fmIndex > 0.0f) {
            float inc = inc0 * tone.fmRatio;
            const float d = dInc * tone.fmRatio;
            const float m0 = c0.modIndex, dm = (c1.modIndex - c0.modIndex) * inv;
            for (std::size_t i = 0; i < n; ++i) {
                modulation[i] = (m0 + dm * static_cast<float>(i)) * FastSine(modPhase);
                modPhase += inc;
                inc += d;
                if (modPhase >= 1.0f) modPhase -= 1.0f;
            }
        }
        for (std::size_t p = 0; p < partials.size(); ++p) {
            const float ratio = partials[p].ratio;
            // Leaves out a partial that would come near or pass half the sample rate and fold back
            // as a false lower pitch. Its phase stands still meanwhile. The limit also keeps each
            // phase increment below 0.45, so one subtraction is enough to wrap the phase.
            if (std::max(c0.frequency, c1.frequency) * ratio >= nyquistGuard) continue;
            float phase = phases[p];
            float inc = inc0 * ratio;
            const float d = dInc * ratio;
            float a = amp0[p];
            const float da = (amp1[p] - amp0[p]) * inv;
            for (std::size_t i = 0; i < n; ++i) {
                block[i] += a * FastSine(phase + modulation[i]);
                phase += inc;
                if (phase >= 1.0f) phase -= 1.0f;
                inc += d;
                a += da;
            }
            phases[p] = phase;
        }
        const float dl = (c1.level - c0.level) * inv;
        for (std::size_t i = 0; i < n; ++i) {
            const float sample = block[i] * (c0.level + dl * static_cast<float>(i));
            out.Add(start + first + i, sample * gl, sample * gr);
        }
        // The end of this block is the start of the next, which keeps level, pitch and brightness
        // continuous. Swapping reuses the storage; amp1 is refilled before it is read again.
        c0 = c1;
        amp0.swap(amp1);
    }
}

void Play(Buffer& out, double startSeconds, const Noise& noise) {
    float gl, gr;
    PanGains(noise.pan, gl, gr);
    const std::size_t start = ToSample(startSeconds);
    const std::size_t length = ToSample(noise.envelope.Length(std::max(noise.gate, noise.envelope.attack)));
    // The xorshift generator below would stay at zero for ever if started there, so a zero seed
    // becomes 1. The same seed gives the same noise.
    std::uint32_t state = noise.seed ? noise.seed : 1u;
    float low = 0.0f, band = 0.0f;
    // A state-variable filter run twice a sample, which keeps it stable up to high centres.
    float f = 0.0f;
    const float damping = 1.0f / std::max(noise.q, 0.5f);
    const float total = std::max(static_cast<float>(length) / kRate, 1e-4f);
    for (std::size_t i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / kRate;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        if (i % kControl == 0) {
            // The sweep is even in pitch: from 200 to 3200 Hz it passes 800 Hz halfway. It spans
            // the whole sound, release included, and `from` must not be zero, as it divides.
            const float centre = std::clamp(noise.from * std::pow(noise.to / noise.from, t / total), 20.0f, 12000.0f);
            // A quarter turn is used instead of a half because the filter runs at twice the sample
            // rate.
            f = 2.0f * std::sin(static_cast<float>(kTau / 4) * centre / kRate);
        }
        for (int pass = 0; pass < 2; ++pass) {
            low += f * band;
            const float high = white - low - damping * band;
            band += f * high;
        }
        // The band output peaks at about 1 / damping, so multiplying by damping keeps the loudness
        // at the centre much the same whatever q is.
        const float filtered = noise.lowPass ? low : band * damping;
        const float sample = filtered * noise.envelope.At(t, noise.gate) * noise.gain;
        out.Add(start + i, sample * gl, sample * gr);
    }
}

namespace {

// A delay line that feeds back through a one-pole low-pass, so each trip round loses more of the
// highs. With damping 1 nothing is fed back at all.
class Comb {
public:
    explicit Comb(std::size_t length) : buffer_(length, 0.0f) {}
    float Process(float input, float feedback, float damping) {
        const float output = buffer_[index_];
        store_ = output * (1.0f - damping) + store_ * damping;
        buffer_[index_] = input + store_ * feedback;
        if (++index_ == buffer_.size()) index_ = 0;
        return output;
    }

private:
    std::vector<float> buffer_;
    std::size_t index_ = 0;
    float store_ = 0.0f;
};

class AllPass {
public:
    explicit AllPass(std::size_t length) : buffer_(length, 0.0f) {}
    float Process(float input) {
        const float delayed = buffer_[index_];
        buffer_[index_] = input + delayed * 0.5f;
        if (++index_ == buffer_.size()) index_ = 0;
        return delayed - input;
    }

private:
    std::vector<float> buffer_;
    std::size_t index_ = 0;
};

// Runs `process(i, left, right)` over every sample; a looping buffer is run once first to fill the
// processor with the end of the loop, and the second run is kept.
template <typename Process>
void Run(Buffer& buffer, Process&& process) {
    const int runs = buffer.wrap ? 2 : 1;
    // Results go to separate vectors so that a second run still reads the dry input; only the
    // processor's own state carries over from the first.
    std::vector<float> outL(buffer.size()), outR(buffer.size());
    for (int run = 0; run < runs; ++run)
        for (std::size_t i = 0; i < buffer.size(); ++i) process(buffer.left[i], buffer.right[i], outL[i], outR[i]);
    buffer.left = std::move(outL);
    buffer.right = std::move(outR);
}

}  // namespace

struct RoomJob::Filters {
    std::vector<Comb> combsL, combsR;
    std::vector<AllPass> passesL, passesR;
};

// Keeps a reference to the buffer, which must outlive the job and keep its size until the job is
// done. The right side's delay lines are 23 samples longer, so the two sides differ although they
// are fed the same input.
RoomJob::RoomJob(Buffer& buffer, const Room& room)
    : buffer_(buffer), room_(room), filters_(std::make_unique<Filters>()), outL_(buffer.size()), outR_(buffer.size()) {
    static constexpr std::size_t kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::size_t kAllPasses[4] = {556, 441, 341, 225};
    constexpr std::size_t kSpread = 23;
    for (std::size_t n : kCombs) {
        filters_->combsL.emplace_back(n);
        filters_->combsR.emplace_back(n + kSpread);
    }
    for (std::size_t n : kAllPasses) {
        filters_->passesL.emplace_back(n);
        filters_->passesR.emplace_back(n + kSpread);
    }
    // Feedback below 1 makes the reverb die away instead of growing.
    room_.size = std::clamp(room.size, 0.0f, 0.97f);
    room_.damping = std::clamp(room.damping, 0.0f, 1.0f);
}

// Defined here, where Filters is complete, because the unique_ptr must be able to delete it.
RoomJob::~RoomJob() = default;

// Position, pass and filter state live in members, so the slice size does not alter the result. A
// looping buffer of 1000 samples with slices of 600 needs four calls, as 2000 samples are
// processed. The buffer stays dry until the final call.
bool RoomJob::Step(std::size_t samples) {
    if (done_) return true;
    // A looping buffer is run once first to fill the room with the end of the loop; the second run
    // is kept.
    const int passes = buffer_.wrap ? 2 : 1;
    Filters& f = *filters_;
    const float wet = room_.wet * 3.0f;
    if (buffer_.size() == 0) done_ = true;
    for (std::size_t n = 0; n < samples && !done_; ++n) {
        const float l = buffer_.left[at_], r = buffer_.right[at_];
        // Both sides are mixed to mono and scaled far down, because eight resonating combs are
        // summed for each side.
        const float input = (l + r) * 0.015f;
        float wl = 0.0f, wr = 0.0f;
        for (std::size_t c = 0; c < f.combsL.size(); ++c) {
            wl += f.combsL[c].Process(input, room_.size, room_.damping);
            wr += f.combsR[c].Process(input, room_.size, room_.damping);
        }
        for (std::size_t a = 0; a < f.passesL.size(); ++a) {
            wl = f.passesL[a].Process(wl);
            wr = f.passesR[a].Process(wr);
        }
        outL_[at_] = l + wl * wet;
        outR_[at_] = r + wr * wet;
        if (++at_ == buffer_.size()) {
            at_ = 0;
            if (++pass_ == passes) {
                buffer_.left = std::move(outL_);
                buffer_.right = std::move(outR_);
                done_ = true;
            }
        }
    }
    return done_;
}

// The largest size_t serves as "no limit", so the job runs to its end without slicing.
void AddRoom(Buffer& buffer, const Room& room) {
    RoomJob job(buffer, room);
    while (!job.Step(static_cast<std::size_t>(-1))) {}
}

void AddEcho(Buffer& buffer, const Echo& echo) {
    // At least one sample, since the lines are read and written at index 0 even for a zero delay.
    const std::size_t delay = std::max<std::size_t>(1, ToSample(echo.seconds));
    std::vector<float> lineL(delay, 0.0f), lineR(delay, 0.0f);
    std::size_t at = 0;
    Run(buffer, [&](float l, float r, float& outL, float& outR) {
        const float dl = lineL[at], dr = lineR[at];
        // Ping-pong: each side's echo feeds the other's line.
        lineL[at] = (l + r) * 0.5f + dr * echo.feedback;
        // With 0.3 s, the first echo is on the left at 0.3 s, the next on the right at 0.6 s times
        // feedback, then left again at 0.9 s times feedback squared.
        lineR[at] = dl * echo.feedback;
        if (++at == delay) at = 0;
        outL = l + dl * echo.wet;
        outR = r + dr * echo.wet;
    });
}

PcmClip Finish(const Buffer& buffer, float peak, bool loops) {
    PcmClip clip;
    clip.loops = loops;
    std::vector<float> l = buffer.left, r = buffer.right;
    const std::size_t n = l.size();
    // A filter starting from silence would treat the two ends of a loop differently and leave a
    // step at the join, so loops have their mean subtracted instead.
    if (loops) {
        // A constant offset leaves the loop point as it was.
        double meanL = 0.0, meanR = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            meanL += l[i];
            meanR += r[i];
        }
        meanL /= std::max<std::size_t>(n, 1);
        meanR /= std::max<std::size_t>(n, 1);
        for (std::size_t i = 0; i < n; ++i) {
            l[i] -= static_cast<float>(meanL);
            r[i] -= static_cast<float>(meanR);
        }
    } else {
        // A gentle high-pass (about 10 Hz) takes out any offset without moving the silent start.
        const float k = 1.0f - static_cast<float>(kTau * 10.0 / kRate);
        float xl = 0.0f, yl = 0.0f, xr = 0.0f, yr = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            yl = l[i] - xl + k * yl;
            xl = l[i];
            l[i] = yl;
            yr = r[i] - xr + k * yr;
            xr = r[i];
            r[i] = yr;
        }
    }
    float largest = 0.0f;
    // One peak is taken over both sides, after the offset is gone, so a single scale keeps the
    // stereo balance. A silent buffer gets scale 0 and avoids a division by zero.
    for (std::size_t i = 0; i < n; ++i) largest = std::max({largest, std::fabs(l[i]), std::fabs(r[i])});
    const float scale = largest > 0.0f ? peak / largest : 0.0f;
    std::size_t length = n;
    // Loops keep their full length, because trimming or fading would break the join and the
    // timing.
    if (!loops && largest > 0.0f) {
        // Drop the tail below -60 dB of the peak, then fade the last 10 ms.
        const float floor = largest * 0.001f;
        while (length > 0 && std::fabs(l[length - 1]) < floor && std::fabs(r[length - 1]) < floor) --length;
        const std::size_t fade = std::min<std::size_t>(length, kRate / 100);
        for (std::size_t i = 0; i < fade; ++i) {
            // Counts back from the end: the last frame is multiplied by 0 and the gain rises
            // towards 1 further in. A clip shorter than the fade is faded over its whole length.
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            l[length - 1 - i] *= g;
            r[length - 1 - i] *= g;
        }
    }
    clip.samples.resize(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        clip.samples[i * 2] = l[i] * scale;
        clip.samples[i * 2 + 1] = r[i] * scale;
    }
    return clip;
}

}  // namespace cascade::art::synth
