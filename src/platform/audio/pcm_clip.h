// PcmClip: a sound as samples, the form the game's synthesised sounds take and the audio back end
// plays: interleaved stereo floats (left, right, left, …) in -1..1 at `sampleRate`.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cascade {

struct PcmClip {
    static constexpr int kDefaultRate = 44100;

    int sampleRate = kDefaultRate;
    std::vector<float> samples;  // interleaved stereo
    // Music loops from its last frame back to its first; effects play once.
    bool loops = false;

    std::size_t frames() const { return samples.size() / 2; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

// Level figures of a clip, over both channels.
struct PcmLevels {
    float peak = 0.0f;          // largest absolute sample
    float rms = 0.0f;           // root mean square
    float dcOffset = 0.0f;      // mean sample (the larger of the two channels' means, by size)
    float loopJump = 0.0f;      // |first frame − last frame|, the larger channel
    float largestStep = 0.0f;   // the 99.9th percentile of |sample − previous sample| within the clip
};
PcmLevels MeasureLevels(const PcmClip& clip);

// Writes the clip as a 16-bit PCM stereo WAV file; throws std::runtime_error naming the path when
// it cannot be written. Samples outside -1..1 are clamped.
void WriteWav(const std::string& path, const PcmClip& clip);
// The same file's bytes (what WriteWav writes).
std::vector<unsigned char> WavBytes(const PcmClip& clip);

}  // namespace cascade
