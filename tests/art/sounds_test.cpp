/*
 * Renders the catalogue's sounds and checks the samples themselves. Names go through
 * SynthesiseSound(), and MeasureLevels() reduces each clip to the peak, offset, rms and loop
 * figures that the limits apply to. The wrapped buffer and the WAV bytes are tested on small
 * hand-made input, so those tests depend on no recipe. The last test drives one loop through
 * StartSound(), Step() and Take() and compares it with the result of the single call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "art/sound_catalog.h"
#include "art/sound_synth.h"
#include "platform/audio/pcm_clip.h"

namespace cascade::art {
namespace {

// Full scale 1.0 is 0 dB and 0.5 is about -6. The floor of 1e-9 keeps log10 away from zero, so
// silence reads about -180.
double Decibels(float level) { return 20.0 * std::log10(std::max(level, 1e-9f)); }

// Every clip, effect or music: loud enough to hear, below clipping, centred, and (for a loop) without
// a click where it starts again.
TEST(Sounds, EveryClipIsCleanAndAtASaneLevel) {
    std::vector<std::string> names = EffectClipNames();
    for (const std::string& music : MusicClipNames()) names.push_back(music);
    std::set<std::string> seen;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(seen.insert(name).second) << "named twice";
        const std::optional<PcmClip> clip = SynthesiseSound(name);
        // The lines below dereference the clip, so a missing one has to end the test here.
        ASSERT_TRUE(clip.has_value());
        ASSERT_EQ(clip->sampleRate, PcmClip::kDefaultRate);
        // Samples alternate between the two channels, so an odd count would leave half a frame.
        ASSERT_EQ(clip->samples.size() % 2, 0u);
        EXPECT_EQ(clip->loops, IsMusicClip(name));
        const PcmLevels levels = MeasureLevels(*clip);
        EXPECT_LT(levels.peak, 0.95f) << "clips";
        // -14 dB is about 0.2, so the peak has to lie between roughly 0.2 and 0.95.
        EXPECT_GT(Decibels(levels.peak), -14.0) << "too quiet to hear";
        EXPECT_LT(std::fabs(levels.dcOffset), 1e-3f) << "off centre";
        EXPECT_GT(Decibels(levels.rms), -36.0);
        EXPECT_LT(Decibels(levels.rms), -12.0);
        for (float s : clip->samples) ASSERT_TRUE(std::isfinite(s));
        if (clip->loops) {
            EXPECT_GE(clip->seconds(), 20.0);
            EXPECT_LE(clip->seconds(), 30.0);
            // The jump is held against the clip's own largest step, not a fixed limit: one no
            // bigger than a step already in the sound does not stand out.
            EXPECT_LE(levels.loopJump, levels.largestStep) << "a click at the loop point";
        } else {
            EXPECT_GT(clip->seconds(), 0.05);
            EXPECT_LT(clip->seconds(), 3.5);
            // Starts and ends in silence, so neither end clicks.
            EXPECT_LT(std::fabs(clip->samples.front()), 0.01f);
            // This is the first frame's other channel, as size() - 2 is the last frame's.
            EXPECT_LT(std::fabs(clip->samples[1]), 0.01f);
            EXPECT_LT(std::fabs(clip->samples.back()), 0.005f);
            EXPECT_LT(std::fabs(clip->samples[clip->samples.size() - 2]), 0.005f);
        }
    }
}

TEST(Sounds, TheSameRecipeGivesTheSameSamplesAndUnknownNamesNone) {
    const std::optional<PcmClip> a = SynthesiseSound("ChipCrush.2");
    const std::optional<PcmClip> b = SynthesiseSound("ChipCrush.2");
    const std::optional<PcmClip> other = SynthesiseSound("ChipCrush.3");
    ASSERT_TRUE(a && b && other);
    // Exact equality: a recipe using unseeded randomness or state left from an earlier call would
    // fail.
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_NE(a->samples, other->samples) << "variants differ";
    EXPECT_FALSE(SynthesiseSound("NoSuchSound").has_value());
    EXPECT_FALSE(SynthesiseSound("").has_value());
}

// A held tone that crosses the end of a wrapped buffer carries on at its start; in a plain buffer
// the same tone is cut, and the loop point jumps.
TEST(Sounds, AWrappedBufferCarriesWhatSoundsPastItsEndToItsStart) {
    auto render = [](bool wrap) {
        synth::Buffer b(1.0, wrap);
        synth::Tone t;
        t.frequency = 220.0f;
        t.gate = 0.6f;
        t.gain = 0.5f;
        t.envelope = {0.01f, 0.1f, 0.8f, 0.2f};
        // Started at 0.7 in a buffer of length 1.0 with a gate of 0.6, the tone is held to about
        // 1.3 and so crosses the end.
        synth::Play(b, 0.7, t);
        synth::AddRoom(b, {0.3f, 0.8f, 0.5f});
        return MeasureLevels(synth::Finish(b, 0.8f, true));
    };
    const PcmLevels wrapped = render(true);
    const PcmLevels cut = render(false);
    EXPECT_LE(wrapped.loopJump, wrapped.largestStep);
    EXPECT_GT(cut.loopJump, 4.0f * cut.largestStep);
}

TEST(Sounds, TheWavFileHoldsEveryFrameAsSixteenBitStereo) {
    PcmClip clip;
    clip.samples = {0.0f, 0.0f, 1.0f, -1.0f, 2.0f, 0.5f};
    const std::vector<unsigned char> wav = WavBytes(clip);
    // Three frames of two channels at two bytes each follow the header: 44 + 12 = 56.
    ASSERT_EQ(wav.size(), 44u + 3 * 4);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    auto u32 = [&](std::size_t at) { return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | wav[at + 3] << 24; };
    auto s16 = [&](std::size_t at) { return static_cast<int16_t>(wav[at] | wav[at + 1] << 8); };
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(40), 12u);
    EXPECT_EQ(s16(44 + 4), 32767);
    // Both signs scale by 32767, so -1.0 does not reach -32768. Below, 0.5 gives 16383.5, which
    // has to round up to 16384.
    EXPECT_EQ(s16(44 + 6), -32767);
    EXPECT_EQ(s16(44 + 8), 32767) << "clamped";
    EXPECT_EQ(s16(44 + 10), 16384);
}

}  // namespace
}  // namespace cascade::art

namespace cascade::art {
namespace {

// Made a bar at a time (the browser) or at once, a loop is the same samples.
TEST(Sounds, MusicMadeInStepsIsTheSameAsMadeAtOnce) {
    std::unique_ptr<ClipJob> job = StartSound("Music.Map");
    ASSERT_NE(job, nullptr);
    // Starts at 1 because the loop does not count the Step() that returns true.
    int steps = 1;
    while (!job->Step()) ++steps;
    EXPECT_GT(steps, 100) << "small steps";
    const std::optional<PcmClip> stepped = job->Take();
    const std::optional<PcmClip> whole = SynthesiseSound("Music.Map");
    ASSERT_TRUE(stepped && whole);
    EXPECT_EQ(stepped->samples, whole->samples);
    EXPECT_EQ(StartSound("NoSuchSound"), nullptr);
}

}  // namespace
}  // namespace cascade::art
