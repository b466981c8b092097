/*
 * Measures a stereo clip's levels, packs a clip as 16-bit WAV data, and wraps a clip-making
 * function as a job that ends in one step. WriteWav puts on disk what WavBytes builds, and
 * WavBytes appends field by field through helpers that emit the low byte first, so the layout does
 * not depend on the machine's byte order.
 */
#include "platform/audio/pcm_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace cascade {

PcmLevels MeasureLevels(const PcmClip& clip) {
    PcmLevels levels;
    const std::size_t frames = clip.frames();
    if (frames == 0) return levels;
    double sumSquares = 0.0;
    double sum[2] = {0.0, 0.0};
    std::vector<float> steps;
    steps.reserve(frames > 1 ? (frames - 1) * 2 : 0);
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            const float s = clip.samples[i * 2 + c];
            levels.peak = std::max(levels.peak, std::fabs(s));
            sumSquares += static_cast<double>(s) * s;
            sum[c] += s;
            if (i > 0) steps.push_back(std::fabs(s - clip.samples[(i - 1) * 2 + c]));
        }
    }
    levels.rms = static_cast<float>(std::sqrt(sumSquares / static_cast<double>(frames * 2)));
    const double mean0 = sum[0] / frames, mean1 = sum[1] / frames;
    // Compared by size but kept with its sign: means of -0.2 and 0.1 give -0.2.
    levels.dcOffset = static_cast<float>(std::fabs(mean0) > std::fabs(mean1) ? mean0 : mean1);
    for (int c = 0; c < 2; ++c)
        levels.loopJump = std::max(levels.loopJump, std::fabs(clip.samples[c] - clip.samples[(frames - 1) * 2 + c]));
    if (!steps.empty()) {
        // 2000 steps give index 1998, the second largest, so a single outlier does not set the
        // figure; up to 1000 steps it is simply the largest.
        const std::size_t at = std::min(steps.size() - 1, steps.size() * 999 / 1000);
        // Puts only this one element in its sorted place, cheaper than a full sort; the time order
        // of the steps is lost but no longer needed.
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(at), steps.end());
        levels.largestStep = steps[at];
    }
    return levels;
}

namespace {
void Put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}
void PutTag(std::vector<unsigned char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}
}  // namespace

std::vector<unsigned char> WavBytes(const PcmClip& clip) {
    // Two channels of two bytes make 4 bytes a frame: 100 frames give 400 here, 436 in the RIFF
    // size (which leaves out the first 8 bytes of the file) and 444 bytes in all.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.frames() * 4);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 2);  // stereo
    Put32(out, static_cast<std::uint32_t>(clip.sampleRate));
    Put32(out, static_cast<std::uint32_t>(clip.sampleRate) * 4);
    Put16(out, 4);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::size_t i = 0; i < clip.frames() * 2; ++i) {
        const float s = std::clamp(clip.samples[i], -1.0f, 1.0f);
        // 1.0 becomes 32767 and -1.0 becomes -32767; going through the signed type keeps the two's
        // complement bits for Put16.
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
    }
    return out;
}

void WriteWav(const std::string& path, const PcmClip& clip) {
    const std::vector<unsigned char> bytes = WavBytes(clip);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write the sound file " + path);
}

}  // namespace cascade

#include "platform/audio/clip_job.h"

namespace cascade {
namespace {
class OneStep final : public ClipJob {
public:
    explicit OneStep(std::function<std::optional<PcmClip>()> make) : make_(std::move(make)) {}
    // Dropping make_ after the call keeps a later Step from making the clip again and frees what
    // the function captured.
    bool Step() override {
        if (make_) {
            clip_ = make_();
            make_ = nullptr;
        }
        return true;
    }
    // Steps first, so a caller that never called Step still gets the clip.
    std::optional<PcmClip> Take() override {
        Step();
        return std::move(clip_);
    }

private:
    std::function<std::optional<PcmClip>()> make_;
    std::optional<PcmClip> clip_;
};
}  // namespace

std::unique_ptr<ClipJob> OneStepJob(std::function<std::optional<PcmClip>()> make) {
    return std::make_unique<OneStep>(std::move(make));
}

}  // namespace cascade
