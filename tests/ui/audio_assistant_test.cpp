/*
 * Checks what the game asks of its audio channels, using the silent back end, which records
 * requests instead of playing them. Each fixture test gets a world with a few tracks and sounds
 * and a memory store for the settings, then steps frames on the fixed clock and compares the
 * recorded effects, the current music and the channel volumes. Buttons, vibration and feedback
 * messages are tested in the same world, because they start from the same frame loop and mostly
 * end in a sound.
 */
#include "ui/audio_assistant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/silent_audio.h"
#include "platform/prefs/memory_store.h"
#include "platform/prefs/preferences.h"
#include "platform/render/world_text.h"
#include "platform/services/vibration.h"
#include "rules/rule_services.h"
#include "support/world_fixture.h"
#include "ui/button_sound.h"
#include "platform/render/camera_view.h"
#include "platform/window/pointer_state.h"
#include "ui/toolkit/canvas_input.h"
#include "ui/toolkit/rect_transform.h"
#include "ui/toolkit/ui_controls.h"
#include "ui/toolkit/ui_image.h"
#include "ui/vibration.h"
#include "view/feedback.h"

namespace cascade {

// A clickable part standing in for an interface button.
class TestButton : public Part, public IClickable {
    CASCADE_PART(TestButton)
public:
    Event<>& onClick() override { return click; }
    Event<> click;
};
CASCADE_REGISTER_PART(TestButton, Part, CASCADE_NO_FIELDS)

namespace {

using Kind = AudioRequest::Kind;

// The music maximum of 0.4 scales the player's setting, so the default 0.5 gives a channel volume
// of 0.2. Names with a path are known as path/name only ("UI/Click"). "Empty" has no clips on
// purpose, and "UIButton" is the sound that ButtonSound asks for.
constexpr const char* kContent = R"(<content>
  <prototype name="Project"><part class="Project" music_volume_max="0.4"/></prototype>
  <prototype name="AudioAssistant">
    <part class="AudioAssistant">
      <tracks>
        <item name="Field" track="field.clip"/>
        <item name="Map" track="map.clip"/>
        <item name="Calm" path="Menu" track="calm.clip"/>
      </tracks>
      <sounds>
        <item name="Pop"><clips><item>pop.a</item><item>pop.b</item></clips></item>
        <item name="Empty"/>
        <item name="Click" path="UI"><clips><item>click.ui</item></clips></item>
        <item name="UIButton"><clips><item>button.ui</item></clips></item>
      </sounds>
    </part>
  </prototype>
  <prototype name="Feedback">
    <part class="Feedback"/>
    <part class="ClipPlayer"><clips><item name="Show" length="0.5"/></clips></part>
    <node name="Title"><part class="WorldText"/></node>
    <node name="Score"><part class="WorldText"/></node>
  </prototype>
</content>)";

// The store is shared with the test, which can then read what the game has written or fill it
// before the game starts.
GameWorld::Options AudioWorld(std::shared_ptr<PreferenceStore> store) {
    GameWorld::Options options = testing::TestWorld(kContent);
    options.store = std::move(store);
    return options;
}

class AudioAssistantTest : public testing::WorldFixture {
protected:
    // The base class is initialized before the members, so the world gets its copy of the pointer
    // before the argument is moved into `store`.
    explicit AudioAssistantTest(std::shared_ptr<MemoryStore> s = std::make_shared<MemoryStore>())
        : WorldFixture(AudioWorld(s)), store(std::move(s)) {
        Frames(1);  // the assistant starts
    }

    AudioAssistant& audio() { return *AudioAssistant::main(); }
    SilentAudio& out() { return Audio::silent(); }
    // A running total, so tests note it first and compare the difference.
    std::size_t Effects() const { return Audio::silent().Count(Kind::Effect); }
    // The target of every fade in; the fade steps below are fractions of it.
    float Full() const { return AudioAssistant::FullMusicVolume(); }

    // The music channel's volume after each of `n` frames.
    std::vector<float> VolumesOver(int n) {
        std::vector<float> volumes;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            volumes.push_back(out().musicVolume());
        }
        return volumes;
    }

    std::shared_ptr<MemoryStore> store;
};

TEST_F(AudioAssistantTest, StartsFromTheDefaultVolumesAndStoresThem) {
    ASSERT_NE(AudioAssistant::main(), nullptr);
    EXPECT_FLOAT_EQ(*store->GetFloat("Music Volume"), 0.5f);
    EXPECT_FLOAT_EQ(*store->GetFloat("SFX Volume"), 1.0f);
    // The volumes are written at the start, but the mute switch has no entry until it is used.
    EXPECT_FALSE(store->HasKey("Mute"));
    EXPECT_FLOAT_EQ(out().musicVolume(), 0.5f * 0.4f);
    EXPECT_FLOAT_EQ(out().effectsVolume(), 1.0f);
    EXPECT_FALSE(audio().mute);
    EXPECT_EQ(audio().FindTrack("Menu/Calm")->track, "calm.clip") << "full names are path/name";
}

// One pair of shots of the same sound, with the number of them that should be heard.
struct WindowCase {
    const char* name;
    int framesBetween;    // frames of 1/60 s between the two shots
    float timeScale;
    std::size_t played;   // of the two shots
};

class MixingWindow : public AudioAssistantTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(MixingWindow, TheSameSoundPlaysOncePerWindowOfUnscaledTime) {
    const WindowCase& c = GetParam();
    // Only scaled time follows this. At 0 the game stands still, yet the window must still run
    // out.
    scene.time().timeScale = c.timeScale;
    const std::size_t before = Effects();
    AudioAssistant::Shot(c.name);
    // With 0 frames both shots fall in the same frame and the second is dropped.
    Frames(c.framesBetween);
    AudioAssistant::Shot(c.name);
    EXPECT_EQ(Effects() - before, c.played);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixingWindow,
                         ::testing::Values(WindowCase{"Pop", 0, 1.0f, 1},      // one frame: once
                                           WindowCase{"Pop", 2, 1.0f, 2},      // 0.033 s: a new window
                                           WindowCase{"Pop", 2, 0.0f, 2},      // paused: the window still ends
                                           WindowCase{"UI/Click", 0, 1.0f, 1}, // by full name
                                           WindowCase{"Click", 2, 1.0f, 0},    // not its full name
                                           WindowCase{"Empty", 2, 1.0f, 0},    // no clips
                                           WindowCase{"Nothing", 2, 1.0f, 0}));

// At 60 frames a second a window (0.02 s) ends every second frame: a sound asked for in every frame
// plays in every other one, also while the game is paused.
TEST_F(AudioAssistantTest, ASoundAskedForEveryFramePlaysEveryOtherFrame) {
    for (float scale : {1.0f, 0.0f}) {
        scene.time().timeScale = scale;
        // Two frames are 0.033 s, longer than the 0.02 s window, so the first shot of this round
        // is not swallowed by the round before.
        Frames(2);  // out of the window of the last shot
        const std::size_t before = Effects();
        AudioAssistant::Shot("Pop");
        for (int frame = 0; frame < 12; ++frame) {
            Frames(1);
            AudioAssistant::Shot("Pop");
        }
        // One shot before the loop and one after frames 2, 4, 6, 8, 10 and 12. After an odd frame
        // only 0.017 s have passed since the last one played.
        EXPECT_EQ(Effects() - before, 7u) << "time scale " << scale;
    }
}

TEST_F(AudioAssistantTest, ShotsOfDifferentSoundsInOneWindowAllPlayAVariantEach) {
    AudioAssistant::Shot("Pop");
    AudioAssistant::Shot("UI/Click");
    // Still in the window of the first "Pop", so it adds no request. That is why the last two
    // requests below are the pop and the click.
    AudioAssistant::Shot("Pop");
    const std::vector<AudioRequest> recent = out().Recent();
    ASSERT_GE(recent.size(), 2u);
    const AudioRequest& pop = recent[recent.size() - 2];
    EXPECT_EQ(pop.kind, Kind::Effect);
    // Either clip of "Pop" may be chosen, so the test accepts both.
    EXPECT_TRUE(pop.name == "pop.a" || pop.name == "pop.b") << pop.name;
    EXPECT_EQ(recent.back().name, "click.ui");
    // The buffer keeps the full name of each sound played in this window, and the repeated "Pop"
    // is not entered again.
    EXPECT_EQ(audio().mixBuffer(), (std::vector<std::string>{"Pop", "UI/Click"}));
}

class CrossFade : public AudioAssistantTest, public ::testing::WithParamInterface<float> {};

// The fades run on the unscaled clock: at any time scale the channel follows the same volumes frame
// by frame. In: from 0 up by a frame's time each frame while below 0.3, then full. Out: from 0.1 down
// to 0, then the next track.
TEST_P(CrossFade, FadesFrameByFrameOnTheUnscaledClockAtAnyTimeScale) {
    scene.time().timeScale = GetParam();
    const float step = 1.0f / 60.0f;
    audio().PlayMusic("Field");
    EXPECT_EQ(out().currentMusic(), "field.clip") << "an empty channel starts at once";
    EXPECT_FLOAT_EQ(out().musicVolume(), 0.0f);
    // The frame that reaches 0.3 is the 18th, and rounding decides whether it still counts as
    // below. So only the first 17 steps (up to 17/60 = 0.283) are compared one by one, and full
    // volume is expected by the 20th.
    const std::vector<float> in = VolumesOver(20);
    for (int k = 0; k < 17; ++k) EXPECT_NEAR(in[k], (k + 1) * step * Full(), 1e-4f) << "frame " << k;
    EXPECT_FLOAT_EQ(in[19], Full());

    audio().PlayMusic("Map");
    // The fade out does not begin at full volume: the call itself drops the channel to a tenth of
    // it, here 0.02, before a frame has run.
    EXPECT_NEAR(out().musicVolume(), 0.1f * Full(), 1e-6f);
    EXPECT_EQ(out().currentMusic(), "field.clip");
    // Five steps leave 0.1 - 5/60 = 0.017 of the full volume, so the old track must still be on
    // the channel.
    const std::vector<float> out6 = VolumesOver(5);
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(out6[k], (0.1f - (k + 1) * step) * Full(), 1e-4f) << "frame " << k;
    EXPECT_EQ(out().currentMusic(), "field.clip") << "still fading out";
    Frames(2);  // the sixth step reaches 0 (or a rounding above it, and one more)
    EXPECT_EQ(out().currentMusic(), "map.clip");
    Frames(20);
    EXPECT_FLOAT_EQ(out().musicVolume(), Full());
    EXPECT_EQ(audio().currentTrack, "Map");
}

INSTANTIATE_TEST_SUITE_P(TimeScales, CrossFade, ::testing::Values(1.0f, 0.0f, 0.25f));

TEST_F(AudioAssistantTest, TheCurrentTrackIsNotRestartedAndAnUnknownOneFadesToSilence) {
    audio().PlayMusic("Field");
    Frames(30);
    // Counts the music requests so far; an equal count later proves that asking for the same track
    // did not start it again.
    const std::size_t starts = out().Count(Kind::Music);
    audio().PlayMusic("Field");
    Frames(30);
    EXPECT_EQ(out().Count(Kind::Music), starts);
    EXPECT_EQ(out().currentMusic(), "field.clip");

    audio().PlayMusic("NoSuchTrack");
    // Thirty frames are well over the six or seven that a fade out takes.
    Frames(30);
    EXPECT_EQ(out().currentMusic(), "");
    // The name asked for is kept even though no track carries it.
    EXPECT_EQ(audio().currentTrack, "NoSuchTrack");
}

TEST_F(AudioAssistantTest, TheMusicSwitchFadesOutKeepsEffectsAndBringsTheTrackBack) {
    audio().PlayMusic("Field");
    Frames(30);
    audio().MuteButton();
    EXPECT_TRUE(audio().mute);
    // The fallback of -1 differs from both stored states, so a missing entry cannot pass for a
    // written one.
    EXPECT_EQ(store->GetInt("Mute", -1), 1);
    Frames(30);
    EXPECT_EQ(out().currentMusic(), "");
    // Muting empties the channel but keeps the chosen track, which is what the second press brings
    // back.
    EXPECT_EQ(audio().currentTrack, "Field");
    const std::size_t before = Effects();
    AudioAssistant::Shot("Pop");
    EXPECT_EQ(Effects(), before + 1) << "mute is the music's switch only";

    audio().MuteButton();
    EXPECT_EQ(store->GetInt("Mute", -1), 0);
    Frames(30);
    EXPECT_EQ(out().currentMusic(), "field.clip");
    EXPECT_FLOAT_EQ(out().musicVolume(), Full());
}

TEST_F(AudioAssistantTest, VolumesAreClampedStoredAndApplied) {
    struct Case {
        float asked, stored;
    };
    // The cases run one after the other on the same assistant. NaN follows a stored 0, so the 0.5
    // it gives is the default and not the previous value left in place.
    for (const Case& c : {Case{0.8f, 0.8f}, Case{1.7f, 1.0f}, Case{-2.0f, 0.0f}, Case{NAN, 0.5f}}) {
        audio().ChangeMusicVolume(c.asked);
        EXPECT_FLOAT_EQ(*store->GetFloat("Music Volume"), c.stored) << c.asked;
        // The channel gets the setting times the maximum from the content: 0.8 is stored as 0.8
        // and played at 0.32.
        EXPECT_FLOAT_EQ(out().musicVolume(), c.stored * 0.4f) << c.asked;
    }
    // Effects have no such maximum, so the channel volume equals the stored one. NaN again comes
    // after a 0 and falls back to the default, here 1.
    for (const Case& c : {Case{0.3f, 0.3f}, Case{4.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{NAN, 1.0f}}) {
        audio().ChangeSFXVolume(c.asked);
        EXPECT_FLOAT_EQ(*store->GetFloat("SFX Volume"), c.stored) << c.asked;
        EXPECT_FLOAT_EQ(out().effectsVolume(), c.stored) << c.asked;
    }
}

// The player's settings outlive the game: the next game (the window's next level, the next launch)
// starts with them on its channels.
TEST(AudioSettings, ANewGameAppliesTheStoredSettings) {
    // Filled before the world exists, as if an earlier game had left these values.
    auto store = std::make_shared<MemoryStore>();
    store->SetFloat("Music Volume", 0.25f);
    store->SetFloat("SFX Volume", 7.0f);  // damaged: read clamped
    store->SetInt("Mute", 1);
    GameWorld world(AudioWorld(store));
    FixedClock clock;
    // The settings reach the channels when the assistant starts, which takes a frame.
    world.scene().RunFrames(1, clock);
    AudioAssistant* audio = AudioAssistant::main();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->mute);
    EXPECT_FLOAT_EQ(Audio::silent().musicVolume(), 0.25f * 0.4f);
    EXPECT_FLOAT_EQ(Audio::silent().effectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(*store->GetFloat("SFX Volume"), 1.0f) << "stored back as read";
    audio->PlayMusic("Field");
    // Long enough for a fade in to finish, so the empty channel is due to the mute and not to an
    // early look.
    world.scene().RunFrames(30, clock);
    EXPECT_EQ(Audio::silent().currentMusic(), "") << "muted: the track is chosen but not played";
    EXPECT_EQ(audio->currentTrack, "Field");
}

TEST_F(AudioAssistantTest, AButtonWithButtonSoundClicks) {
    Node* node = scene.CreateNode("Button");
    TestButton* button = node->AddPart<TestButton>();
    node->AddPart<ButtonSound>();
    // Gives the new parts their start before the click, so that ButtonSound can be listening by
    // then.
    Frames(3);
    button->click.Invoke();
    // The event is invoked directly here; the next test goes the whole way from the pointer.
    EXPECT_EQ(out().Recent().back(), (AudioRequest{Kind::Effect, "button.ui", 1.0f}));
}

TEST_F(AudioAssistantTest, AnInterfaceButtonPressedAndLetGoOnItClicksOnce) {
    Node* root = scene.CreateNode("Canvas");
    // The canvas holds a real button of 300 by 120, laid out by hand because no window draws it.
    auto* canvas = root->AddPart<UiCanvas>();
    Node* node = root->AddChild("Button");
    node->AddPart<RectTransform>()->sizeDelta = {300.0f, 120.0f};
    node->AddPart<UiImage>()->picture = "ui_button";
    node->AddPart<UiButton>();
    node->AddPart<ButtonSound>();
    Frames(3);
    render::CameraView view;
    view.pixels = {540.0f, 960.0f};
    // Routing needs the rectangles of a finished layout, so this comes before any pointer state is
    // passed in.
    canvas->LayOut(view);
    CanvasInput input;
    const std::size_t before = out().Recent().size();
    PointerState p;
    // The middle of the 540 by 960 view, where the button stands.
    p.position = {270.0f, 480.0f};
    // First frame of a press: `began` marks the moment, `pressed` that the pointer is down.
    p.began = p.pressed = true;
    input.Route(*canvas, p);
    EXPECT_EQ(out().Recent().size(), before) << "no click while held";
    // The release at the same place completes the click. Had the sound been tied to the press, the
    // check above would have seen it.
    p.began = p.pressed = false;
    p.released = true;
    input.Route(*canvas, p);
    ASSERT_EQ(out().Recent().size(), before + 1);
    EXPECT_EQ(out().Recent().back(), (AudioRequest{Kind::Effect, "button.ui", 1.0f}));
}

TEST_F(AudioAssistantTest, VibrationSendsOneRequestAFrameTheLongest) {
    DesktopVibrator& device = DesktopVibrator::instance();
    // Three requests in one frame, the longest in the middle: neither the first nor the last may
    // win, and the 0 must not cancel the others.
    Vibration::Vibrate(30);
    Vibration::Vibrate(50);
    Vibration::Vibrate(0);
    EXPECT_EQ(device.callCount(), 0) << "waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(device.callCount(), 1);
    EXPECT_EQ(device.lastMilliseconds(), 50);
    // Nothing is left waiting after the send, so later frames do not repeat it.
    Frames(3);
    EXPECT_EQ(device.callCount(), 1);
}

TEST_F(AudioAssistantTest, FeedbackShowsOneMessageAtATimeWithItsSound) {
    // The message object is made by the test, and ShowFeedback finds it in the world.
    Node* node = Content::GetItem("Feedback");
    ASSERT_NE(node, nullptr);
    auto text = [&](const char* child) { return node->Find(child)->GetPart<WorldText>()->text; };
    RuleServices::ShowFeedback("2combo", "Great", 40, "Pop");
    EXPECT_EQ(text("Title"), "Great");
    EXPECT_EQ(text("Score"), "+40");
    const std::size_t afterFirst = Effects();
    // 0.05 s into a message whose clip lasts 0.5 s.
    Frames(3);
    RuleServices::ShowFeedback("combo", "Good", 20, "UI/Click");
    EXPECT_EQ(text("Title"), "Great") << "the first message still plays";
    EXPECT_EQ(Effects(), afterFirst) << "and the second's sound is not played";
    // Together with the three frames above this makes 43 frames, about 0.72 s, so the first
    // message is over.
    Frames(40);
    // The same request as the refused one, now shown: a refused message is dropped, not kept for
    // later.
    RuleServices::ShowFeedback("combo", "Good", 20, "UI/Click");
    EXPECT_EQ(text("Title"), "Good");
    EXPECT_EQ(out().Recent().back().name, "click.ui");

    node->Destroy();
    // The removal takes effect with the frame, so the next call meets a world without a message
    // object.
    Frames(1);
    const std::size_t before = Effects();
    RuleServices::ShowFeedback("combo", "Good", 20, "Pop");
    EXPECT_EQ(Effects(), before + 1) << "without the message its sound still plays";
}

}  // namespace
}  // namespace cascade
