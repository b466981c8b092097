#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"

#include <string>
#include <thread>
#include <vector>

#include "platform/audio/silent_audio.h"
#include "platform/log.h"
#include "platform/services/vibration.h"

namespace cascade {
namespace {

using Kind = AudioRequest::Kind;

TEST(SilentAudioTest, RemembersTheLastRequestsAndCountsThemAll) {
    SilentAudio audio(3);
    audio.PlayEffect("Click", 1.0f);
    audio.PlayEffect("Click", 0.5f);
    audio.PlayMusic("Map", 0.5f);
    audio.SetMusicVolume(0.25f);
    audio.PlayEffect("Landing", 1.0f);

    // Five requests went in and the recorder holds three, so the two clicks at the front have
    // dropped out and the rest stay oldest first.
    EXPECT_EQ(audio.Recent(), (std::vector<AudioRequest>{
                                  {Kind::Music, "Map", 0.5f},
                                  {Kind::MusicVolume, "", 0.25f},
                                  {Kind::Effect, "Landing", 1.0f},
                              }));
    EXPECT_EQ(audio.Count(Kind::Effect), 3u) << "counts include requests no longer remembered";
    EXPECT_EQ(audio.Count(Kind::Music), 1u);
    EXPECT_EQ(audio.CountRecent(Kind::Effect, "Click"), 0u);
    EXPECT_EQ(audio.CountRecent(Kind::Effect, "Landing"), 1u);

    audio.Clear();
    EXPECT_TRUE(audio.Recent().empty());
    EXPECT_EQ(audio.Count(Kind::Effect), 0u);
    EXPECT_EQ(audio.currentMusic(), "");
}

TEST(SilentAudioTest, KeepsTheStateItsRequestsLeave) {
    SilentAudio audio;
    audio.PlayMusic("Map", 0.0f);
    audio.PlayMusic("Level", 1.0f);
    EXPECT_EQ(audio.currentMusic(), "Level");
    audio.StopMusic(0.5f);
    EXPECT_EQ(audio.currentMusic(), "");
    audio.PlayMusic("Map", 0.0f);
    audio.PlayMusic("", 0.3f);
    EXPECT_EQ(audio.currentMusic(), "") << "an empty track fades the music out";

    // Volumes are clamped to 0..1 when stored: -1 becomes 0 and 3 becomes 1.
    const struct {
        float asked;
        float kept;
    } volumes[] = {{0.4f, 0.4f}, {-1.0f, 0.0f}, {3.0f, 1.0f}};
    for (const auto& v : volumes) {
        audio.SetEffectsVolume(v.asked);
        audio.SetMusicVolume(v.asked);
        EXPECT_EQ(audio.effectsVolume(), v.kept) << v.asked;
        EXPECT_EQ(audio.musicVolume(), v.kept) << v.asked;
    }
    // The recorded request keeps the unclamped 3.0, although musicVolume() now answers 1.0.
    EXPECT_EQ(audio.Recent().back(), (AudioRequest{Kind::MusicVolume, "", 3.0f})) << "the request as asked";

    audio.SetMute(true);
    EXPECT_TRUE(audio.muted());
    audio.SetMute(false);
    EXPECT_FALSE(audio.muted());
    EXPECT_EQ(audio.Count(Kind::Mute), 2u);
}

TEST(SilentAudioTest, CountsEveryRequestFromParallelThreads) {
    SilentAudio audio(16);
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    std::vector<std::thread> threads;
    // Four threads of 2000 calls must give exactly 8000; an unsynchronised counter could lose
    // some. The joins come first so that the totals are read after the last call.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) audio.PlayEffect("Hit", 1.0f);
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(audio.Count(Kind::Effect), std::size_t{kThreads * kEach});
    EXPECT_EQ(audio.Recent().size(), 16u);
}

TEST(AudioTest, TheProcessOutputIsSilentUntilAnotherIsSet) {
    Scene game;  // the generators belong to a running game
    // The silent output is shared by the whole process, so requests left by earlier tests are
    // dropped before counting.
    Audio::silent().Clear();
    EXPECT_EQ(&Audio::output(), &Audio::silent());
    Audio::output().PlayEffect("Destroying", 1.0f);
    EXPECT_EQ(Audio::silent().CountRecent(Kind::Effect, "Destroying"), 1u);

    SilentAudio other;
    Audio::SetOutput(&other);
    Audio::output().PlayMusic("Map", 1.0f);
    EXPECT_EQ(other.currentMusic(), "Map");
    EXPECT_EQ(Audio::silent().Count(Kind::Music), 0u);

    // Must happen before `other` goes out of scope, or the process output would still refer to a
    // destroyed object.
    Audio::SetOutput(nullptr);
    EXPECT_EQ(&Audio::output(), &Audio::silent());
    Audio::silent().Clear();
}

TEST(VibrationTest, DesktopVibratorCountsAndLogsRequestsWithADuration) {
    DesktopVibrator vibrator;
    std::vector<std::string> lines;
    // The callback holds `lines` by reference, so it is removed again before the checks and well
    // before `lines` is destroyed.
    const int id = Log::AddCallback([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Debug) lines.emplace_back(line);
    });
    // Only positive durations count: 40 and 15 make two calls, 55 ms in total and two debug lines,
    // while 0 and -5 leave no trace.
    for (const int milliseconds : {40, 0, -5, 15}) vibrator.Vibrate(milliseconds);
    Log::RemoveCallback(id);

    EXPECT_FALSE(vibrator.hasVibrator());
    EXPECT_EQ(vibrator.callCount(), 2);
    EXPECT_EQ(vibrator.totalMilliseconds(), 55);
    EXPECT_EQ(vibrator.lastMilliseconds(), 15);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("40 ms"), std::string::npos) << lines[0];

    vibrator.Reset();
    EXPECT_EQ(vibrator.callCount(), 0);
}

TEST(VibrationTest, TheProcessVibratorIsTheDesktopOneUntilAnotherIsSet) {
    Scene game;  // the generators belong to a running game
    class Recorder final : public Vibrator {
    public:
        void Vibrate(int milliseconds) override { asked.push_back(milliseconds); }
        bool hasVibrator() const override { return true; }
        std::vector<int> asked;
    };
    EXPECT_EQ(&VibratorService::current(), &DesktopVibrator::instance());
    Recorder recorder;
    VibratorService::SetCurrent(&recorder);
    VibratorService::current().Vibrate(30);
    EXPECT_EQ(recorder.asked, std::vector<int>{30});
    // Passing nullptr selects the desktop vibrator again, and has to be done while `recorder` is
    // still alive.
    VibratorService::SetCurrent(nullptr);
    EXPECT_EQ(&VibratorService::current(), &DesktopVibrator::instance());
}

}  // namespace
}  // namespace cascade
