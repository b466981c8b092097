/*
 * Drives MixerAudio through its public calls, with clips supplied by a callback instead of sound
 * files. WithDriver builds the options, and the driver name decides whether Open fails or reaches
 * SDL's dummy output. LogLines gathers log output so that a test can count messages. Tests that
 * need a device skip when Open returns null. One test waits for its clips with WaitForClips, while
 * another turns the worker off, so that clips appear on request or through Pump.
 */
#include "platform/audio/mixer_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"

namespace cascade {
namespace {

// Two small clips made by hand: an effect and a music loop.
std::optional<PcmClip> Make(const std::string& name) {
    PcmClip clip;
    clip.loops = name == "loop";
    // Any other name yields no clip, which is how the "missing" entry further down comes to fail.
    if (name != "blip" && name != "loop") return std::nullopt;
    // The music gets ten times as many samples as the effect, all at one constant level.
    clip.samples.assign(clip.loops ? 44100 * 2 : 4410 * 2, 0.25f);
    return clip;
}

MixerAudio::Options WithDriver(const char* driver, std::vector<std::string> clips = {"blip", "loop"}) {
    MixerAudio::Options options;
    options.clips = std::move(clips);
    options.make = Make;
    options.driver = driver;
    return options;
}

struct LogLines {
    LogLines() {
        // The callback holds this, so the object must stay in place, and the destructor has to
        // unregister it before lines is destroyed.
        id = Log::AddCallback([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Info) lines.emplace_back(line);
        });
    }
    ~LogLines() { Log::RemoveCallback(id); }
    std::size_t Containing(std::string_view part) const {
        std::size_t n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    int id = 0;
    std::vector<std::string> lines;
};

TEST(MixerAudio, WithoutAnAudioDeviceTheGameRunsSilentAndSaysSoOnce) {
    LogLines log;
    EXPECT_EQ(MixerAudio::Open(WithDriver("no-such-driver")), nullptr);
    EXPECT_EQ(log.Containing("runs silent"), 1u);
    EXPECT_EQ(log.lines.size(), 1u) << "one line, nothing more";
}

// SDL's dummy driver plays to nowhere in real time, like a sound card nobody listens to.
TEST(MixerAudio, OnADevicePlaysEffectsAndLoopsTheMusic) {
    LogLines log;
    std::unique_ptr<MixerAudio> audio = MixerAudio::Open(WithDriver("dummy", {"blip", "loop", "missing"}));
    if (!audio) GTEST_SKIP() << "this SDL has no dummy audio driver";
    audio->WaitForClips();
    // Three names were asked for and one cannot be made, so two are ready.
    EXPECT_EQ(audio->readyClips(), 2u);
    EXPECT_EQ(log.Containing("'missing'"), 1u) << "a clip that cannot be made is named";

    audio->PlayEffect("blip", 1.0f);
    EXPECT_EQ(audio->effectsPlaying(), 1);
    // An unknown name must neither fail nor add to the count of playing effects.
    audio->PlayEffect("nothing", 1.0f);
    EXPECT_EQ(audio->effectsPlaying(), 1);

    audio->PlayMusic("loop", 0.0f);
    EXPECT_EQ(audio->currentMusic(), "loop");
    // The device asks for the music as it plays: wait (at most a few seconds) for its first buffers.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline turns a device that never asks for data into a failed expectation instead of a
    // hang.
    while (audio->musicFramesPlayed() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(audio->musicFramesPlayed(), 0u);
    audio->StopMusic(0.0f);
    EXPECT_EQ(audio->currentMusic(), "");
}

TEST(MixerAudio, MusicAskedForBeforeItIsMadeStartsWhenItIsThere) {
    MixerAudio::Options options = WithDriver("dummy");
    options.worker = false;  // as in the browser: one clip a Pump
    std::unique_ptr<MixerAudio> audio = MixerAudio::Open(std::move(options));
    if (!audio) GTEST_SKIP() << "this SDL has no dummy audio driver";
    EXPECT_EQ(audio->readyClips(), 0u);
    audio->PlayEffect("blip", 1.0f);
    EXPECT_EQ(audio->readyClips(), 1u) << "an effect asked for is made at once";
    EXPECT_EQ(audio->effectsPlaying(), 1);
    audio->PlayMusic("loop", 0.0f);
    EXPECT_EQ(audio->currentMusic(), "loop") << "asked for; it plays once it is made";
    // A hundred rounds is a cap: one clip is left to make, and the loop stops as soon as both are
    // ready.
    for (int frame = 0; frame < 100 && audio->readyClips() < 2; ++frame) audio->Pump();
    EXPECT_EQ(audio->readyClips(), 2u);
    EXPECT_EQ(audio->currentMusic(), "loop");
}

}  // namespace
}  // namespace cascade
