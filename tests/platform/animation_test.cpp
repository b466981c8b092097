/*
 * Checks how clips are parsed, sampled and played on scene nodes. Clips are built from key strings
 * or read from XML, a ClipPlayer plays them while a fixed clock steps the scene, and the tests
 * compare node values after a counted number of frames. The fixture's clock steps 1/60 s, so the
 * frame counts are times: 15 frames are 0.25 s and 30 are 0.5 s. Later tests sample tracks without
 * a scene, or pass XML through ReadFields to check reading, writing and errors.
 */
#include "platform/animation/clip_player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/tintable.h"
#include "platform/scene/scene.h"
#include "test_parts.h"

namespace cascade {
namespace {

// A key string lists "time: value" pairs split by semicolons, with commas between the numbers of
// one value. "0: 1; 0.5: 2" goes from 1 at the start to 2 at half a second.
AnimationTrack Track(std::string path, TrackProperty property, std::string_view keys) {
    return AnimationTrack{std::move(path), property, ParseKeys(keys)};
}

// A length of 0 leaves the duration to the latest key, so a clip whose last key is at 0.5 lasts
// 0.5 s.
AnimationClip Clip(std::string name, std::vector<AnimationTrack> tracks, WrapMode wrap = WrapMode::Once,
                   float length = 0.0f) {
    return AnimationClip{std::move(name), length, wrap, std::move(tracks)};
}

// Reads a part's fields from its element the way the content reader does: attributes are scalar
// fields, child elements compound ones.
void ReadFields(Part& part, pugi::xml_node element) {
    const PartClass& cls = part.Class();
    const ReadContext context;
    for (pugi::xml_attribute attribute : element.attributes()) {
        // The class attribute names the part's type and is not a field, so it must not reach the
        // field lookup.
        if (std::string_view(attribute.name()) == "class") continue;
        FieldSource source;
        source.text = attribute.value();
        cls.FindField(attribute.name())->read(part, source, context);
    }
    for (pugi::xml_node child : element.children()) {
        FieldSource source;
        // A compound field gets the whole element instead of text, so that its reader can walk
        // down into the nested items.
        source.element = child;
        cls.FindField(child.name())->read(part, source, context);
    }
}

// Plays a clip from its Update on the first frame, to test the order of updates.
class PlayOnFirstUpdate : public Part {
public:
    Handle<ClipPlayer> player;

protected:
    void Update() override {
        // Frame 1 is the first frame a scene runs, so the clip starts in the middle of that
        // frame's updates. The handle is assigned after the part is added, hence the check that it
        // is set.
        if (time().frameCount == 1 && player) player->Play("Grow");
    }
};

// Gives each test the nodes Piece/Picture/Glow with a player on Piece. Track paths start at the
// player's node, so an empty path drives Piece itself and "Picture/Glow" its grandchild. Grow and
// Shrink last 30 frames, while one pass of Pulse takes 60.
class ClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        piece = scene.CreateNode("Piece");
        glow = piece->AddChild("Picture")->AddChild("Glow");
        player = piece->AddPart<ClipPlayer>();
        player->clips = {
            Clip("Grow", {Track("", TrackProperty::Scale, "0: 1; 0.5: 2")}),
            Clip("Shrink", {Track("", TrackProperty::Scale, "0: 1; 0.5: 0")}),
            Clip("Pulse", {Track("", TrackProperty::Scale, "0: 1; 0.5: 2; 1: 1")}, WrapMode::Loop),
        };
    }
    void Frames(int n) { scene.RunFrames(n, clock); }
    float ScaleX() const { return piece->localScale().x; }

    Scene scene;
    FixedClock clock;
    Node* piece = nullptr;
    Node* glow = nullptr;
    ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayerTest, InterpolatesLinearlyAndEndsExactlyOnTheLastKey) {
    player->Play("Grow");
    EXPECT_TRUE(player->IsPlaying("Grow"));
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f) << "the first keys apply as the clip starts";

    // 15 frames are 0.25 s, half of the clip, so the scale is halfway between 1 and 2.
    Frames(15);
    EXPECT_NEAR(ScaleX(), 1.5f, 1e-5f);
    EXPECT_NEAR(piece->localScale().z, 1.5f, 1e-5f) << "one number scales uniformly";

    // This makes 29 frames, one short of the end, so the clip must still be playing and below its
    // last value.
    Frames(14);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_LT(ScaleX(), 2.0f);

    Frames(1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPlaying("Grow"));
    // An exact comparison, because the end applies the last key itself and leaves no rounding from
    // the interpolation.
    EXPECT_EQ(piece->localScale(), Vector3(2, 2, 2));
}

TEST(ClipPlayerEndTest, EndsOnTheFrameItsClockReachesTheLength) {
    // Each frame count is the length divided by the step, as in 0.7 s at 1/30 s making 21. Steps
    // such as 0.1 have no exact binary form, so summed time can land slightly beside the length;
    // the clip must still end neither a frame early nor a frame late. Where the length is below 1
    // it also cuts the clip off before its last key.
    const struct {
        float step;
        float length;
        std::int64_t frames;
    } cases[] = {{1.0f / 60, 0.5f, 30}, {0.1f, 0.3f, 3}, {0.25f, 1.0f, 4}, {1.0f / 30, 0.7f, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " s in steps of " << c.step);
        Scene scene;
        FixedClock clock(c.step);
        auto* player = scene.CreateNode("Piece")->AddPart<ClipPlayer>();
        player->clips = {
            Clip("Grow", {Track("", TrackProperty::Scale, "0: 1; 1: 2")}, WrapMode::Once, c.length)};
        player->Play("Grow");
        // Stopping one frame short lets the test see both sides of the end: still playing here,
        // finished after one more frame.
        scene.RunFrames(c.frames - 1, clock);
        EXPECT_TRUE(player->IsPlaying());
        scene.RunFrames(1, clock);
        EXPECT_FALSE(player->IsPlaying());
    }
}

TEST_F(ClipPlayerTest, AClipStartedDuringTheUpdatesAdvancesFromTheNextFrame) {
    for (const bool triggerFirst : {true, false}) {
        SCOPED_TRACE(triggerFirst ? "trigger updates first" : "player updates first");
        // Parts update in the order they joined the scene.
        Scene local;
        // The trigger joins the scene either before or after the player, which gives both update
        // orders with otherwise equal scenes.
        PlayOnFirstUpdate* trigger =
            triggerFirst ? local.CreateNode("Trigger")->AddPart<PlayOnFirstUpdate>() : nullptr;
        auto* localPlayer = local.CreateNode("Piece")->AddPart<ClipPlayer>();
        localPlayer->clips = player->clips;
        if (!trigger) trigger = local.CreateNode("Trigger")->AddPart<PlayOnFirstUpdate>();
        trigger->player = localPlayer;

        local.RunFrames(1, clock);
        // Play has applied the first key, but the clip's time must not have moved, even when the
        // player updates after the trigger in this same frame. The 15 frames that follow then give
        // exactly 0.25 s and a scale of 1.5 in both orders.
        EXPECT_EQ(localPlayer->node()->localScale().x, 1.0f);
        local.RunFrames(15, clock);
        EXPECT_NEAR(localPlayer->node()->localScale().x, 1.5f, 1e-5f);
    }
}

TEST_F(ClipPlayerTest, StopKeepsTheCurrentValuesAndCompleteJumpsToTheEnd) {
    player->clips.push_back(Clip("Move", {
                                             Track("", TrackProperty::Position, "0: 0,0; 1: 4,2,1"),
                                             Track("", TrackProperty::Rotation, "0: 0; 1: 90"),
                                             Track("Picture", TrackProperty::Scale, "0: 1,1; 1: 3,2"),
                                         }));
    player->Play("Move");
    // A quarter of the one-second clip has passed, so x has gone a quarter of the way from 0 to 4,
    // which is 1.
    Frames(15);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    const Vector3 stoppedAt = piece->localPosition();
    EXPECT_NEAR(stoppedAt.x, 1.0f, 1e-5f);
    // Further frames show that the stopped clip leaves the position where it was.
    Frames(10);
    EXPECT_EQ(piece->localPosition(), stoppedAt);

    player->Play("Move");
    Frames(3);
    // Only 3 of 60 frames have run, so the end values checked below can come only from the jump.
    // They cover the three tracks, including the one on a child node.
    player->Complete();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(piece->localPosition(), Vector3(4, 2, 1));
    EXPECT_EQ(piece->localRotation(), 90.0f);
    // A scale key of two numbers leaves z at 1, so "3,2" becomes (3, 2, 1).
    EXPECT_EQ(piece->Find("Picture")->localScale(), Vector3(3, 2, 1));

    piece->SetLocalRotation(10);
    Frames(5);
    EXPECT_EQ(piece->localRotation(), 10.0f) << "a completed clip no longer drives its node";
}

TEST_F(ClipPlayerTest, CompleteAndPlayFinishesTheCurrentClipBeforeTheNext) {
    // Slide moves Picture while Grow scales Piece, so starting Grow cannot hide the end value that
    // Slide leaves behind.
    player->clips.push_back(Clip("Slide", {Track("Picture", TrackProperty::Position, "0: 0,0; 1: 5,0")}));
    player->Play("Slide");
    Frames(2);
    player->CompleteAndPlay("Grow");
    // After 2 of 60 frames Slide would be near x = 0.17; finding 5 shows that it was completed and
    // not just replaced.
    EXPECT_EQ(piece->Find("Picture")->localPosition(), Vector3(5, 0, 0));
    EXPECT_TRUE(player->IsPlaying("Grow"));
}

TEST_F(ClipPlayerTest, PlayAndWaitResumesOnTheFrameTheClipEnds) {
    std::int64_t resumedAt = -1;
    float scaleAtResume = 0.0f;
    // The captures live in the lambda object and not in the coroutine, so waiter must be a named
    // variable that outlives the routine's last resumption.
    auto waiter = [&]() -> Routine {
        co_yield player->PlayAndWait("Grow");
        resumedAt = scene.time().frameCount;
        scaleAtResume = ScaleX();
    };
    scene.CreateNode("Rule")->AddPart<test::HookRecorder>()->StartRoutine(waiter());
    EXPECT_TRUE(player->IsPlaying("Grow")) << "the clip starts on the routine's first step";

    // Frame 29 is the last one before the end; the wait must still be pending there and resume on
    // frame 30.
    Frames(29);
    EXPECT_EQ(resumedAt, -1);
    Frames(1);
    EXPECT_EQ(resumedAt, 30);
    // The scale is read inside the routine, so an exact 2 shows that the last key was applied
    // before the waiter resumed.
    EXPECT_EQ(scaleAtResume, 2.0f);
}

TEST_F(ClipPlayerTest, PlayAndWaitEndsWhenItsClipIsReplacedOrStopped) {
    struct Case {
        const char* what;
        std::function<void(ClipPlayer&)> interrupt;
    };
    // Each action takes Grow away from the player in a different way; the waiter must resume after
    // any of them.
    const Case cases[] = {
        {"replaced", [](ClipPlayer& p) { p.Play("Shrink"); }},
        {"stopped", [](ClipPlayer& p) { p.Stop(); }},
        {"completed", [](ClipPlayer& p) { p.Complete(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool resumed = false;
        // The routine uses this pass's waiter and resumed by reference, so it has to finish before
        // the pass ends.
        auto waiter = [&]() -> Routine {
            co_yield player->PlayAndWait("Grow");
            resumed = true;
        };
        scene.CreateNode("Waiter")->AddPart<test::HookRecorder>()->StartRoutine(waiter());
        // With 5 of 30 frames played, Grow cannot end by itself on the next frame, so a resumption
        // there comes from the interruption. The waiter resumes during that frame, not inside the
        // interrupting call.
        Frames(5);
        c.interrupt(*player);
        EXPECT_FALSE(resumed);
        Frames(1);
        EXPECT_TRUE(resumed);
    }
}

TEST_F(ClipPlayerTest, LoopingClipWrapsAndNeverFinishes) {
    bool resumed = false;
    auto waiter = [&]() -> Routine {
        co_yield player->PlayAndWait("Pulse");
        resumed = true;
    };
    scene.CreateNode("Waiter")->AddPart<test::HookRecorder>()->StartRoutine(waiter());
    // Pulse peaks at 2 in the middle of its one-second pass, which is 30 frames in.
    Frames(30);
    EXPECT_NEAR(ScaleX(), 2.0f, 1e-4f);
    Frames(45);  // 1.25 s: a quarter into the second pass
    EXPECT_NEAR(ScaleX(), 1.5f, 1e-4f);
    // Ten more full passes go by, and a wait on a looping clip still has not ended.
    Frames(600);
    EXPECT_TRUE(player->IsPlaying("Pulse"));
    EXPECT_FALSE(resumed);
}

TEST_F(ClipPlayerTest, IgnoreTimeScaleAdvancesWhileGameTimeIsPaused) {
    // With game time stopped, the clip either runs on real frame time to 1.5 or stays on its first
    // key at 1. The second case starts from the 1.5 the first one left, so its 1 also shows that
    // Play applies the first key again.
    const struct {
        bool ignoreTimeScale;
        float expected;
    } cases[] = {{true, 1.5f}, {false, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ignoreTimeScale);
        scene.time().timeScale = 0.0f;
        player->ignoreTimeScale = c.ignoreTimeScale;
        player->Play("Grow");
        Frames(15);
        EXPECT_NEAR(ScaleX(), c.expected, 1e-5f);
        EXPECT_TRUE(player->IsPlaying("Grow"));
    }
}

TEST_F(ClipPlayerTest, UnknownNamesDoNothing) {
    player->Play("Grow");
    Frames(15);
    // Grow is halfway, at 1.5, and the unknown name must leave it current. That is why
    // CompleteAndPlay still has a clip to finish and the scale reaches 2.
    player->Play("Missing");
    player->CompleteAndPlay("");
    EXPECT_EQ(ScaleX(), 2.0f) << "CompleteAndPlay still completes";

    player->Play("Grow");
    Frames(15);
    player->Play("Missing");
    EXPECT_TRUE(player->IsPlaying("Grow"));
    EXPECT_FALSE(player->IsPlaying("Missing"));
    EXPECT_FALSE(player->HasClip("Missing"));
    EXPECT_TRUE(player->HasClip("Grow"));

    bool ended = false;
    auto waiter = [&]() -> Routine {
        co_yield player->PlayAndWait("Missing");
        ended = true;
    };
    scene.CreateNode("Waiter")->AddPart<test::HookRecorder>()->StartRoutine(waiter());
    // No frame has run since StartRoutine, so the routine must have passed its wait within that
    // call.
    EXPECT_TRUE(ended) << "waiting on an unknown clip ends at once";
    EXPECT_TRUE(player->IsPlaying("Grow"));
    // Together with the 15 frames before the failed requests this makes 30, so Grow ends on time
    // only if those requests neither restarted nor paused it.
    Frames(15);
    EXPECT_EQ(ScaleX(), 2.0f);
}

TEST_F(ClipPlayerTest, TintTrackTintsEveryTintablePartOfItsTarget) {
    auto* first = glow->AddPart<TintState>();
    // Two tintable parts on one node check that the track does not stop at the first one it finds.
    auto* second = glow->AddPart<TintState>();
    glow->AddPart<test::HookRecorder>();
    auto* own = piece->AddPart<TintState>();
    player->clips.push_back(
        Clip("Fade", {
                         Track("Picture/Glow", TrackProperty::Tint, "0: 1,1,1; 1: 0,0.5,1,0"),
                         Track("Picture/Glow", TrackProperty::Active, "0: 1; 0.75: 0"),
                     }));
    player->Play("Fade");
    // At 0.5 s red has gone from 1 to 0.5 and green from 1 to 0.75, while blue stays at 1. Alpha
    // starts at 1, because the first key leaves it out, and is halfway to 0.
    Frames(30);
    for (const TintState* tint : {first, second}) {
        EXPECT_NEAR(tint->tint().r, 0.5f, 1e-5f);
        EXPECT_NEAR(tint->tint().g, 0.75f, 1e-5f);
        EXPECT_NEAR(tint->tint().b, 1.0f, 1e-5f);
        EXPECT_NEAR(tint->tint().a, 0.5f, 1e-5f) << "three numbers mean opaque";
    }
    EXPECT_EQ(own->tint(), Color::white()) << "only the target node is tinted";
    EXPECT_TRUE(glow->activeSelf());
    // This reaches 0.75 s, the time of the second Active key; until then the node keeps the
    // earlier key's state.
    Frames(15);
    EXPECT_FALSE(glow->activeSelf());
    // Glow is inactive by now, yet its tint still runs to the last key, since the player sits on
    // Piece.
    Frames(15);
    EXPECT_EQ(first->tint(), Color(0, 0.5f, 1, 0));
}

TEST(AnimationTrackTest, SamplesEachPropertyInItsFullForm) {
    // Expected values are in full form: a position of two numbers has z = 0, one scale number
    // fills x, y and z, and two leave z at 1. Rotation at 0.75 is halfway from 90 back to 0, so
    // 45. Where two keys share a time, the later one wins. Active does not blend: it holds 1 at
    // 0.49, turns 0 at 0.5 and is still 0 at 0.99.
    const struct {
        TrackProperty property;
        const char* keys;
        float time;
        TrackValue expected;
    } cases[] = {
        {TrackProperty::Position, "0: 1,2; 1: 3,4", 0.5f, {2, 3, 0, 0}},
        {TrackProperty::Position, "0.2: 1,2,3; 1: 3,4,5", 0.0f, {1, 2, 3, 0}},  // holds the first key
        {TrackProperty::Position, "0: 1,2; 1: 3,4", 7.0f, {3, 4, 0, 0}},        // holds the last key
        {TrackProperty::Scale, "0: 2", 0.3f, {2, 2, 2, 0}},
        {TrackProperty::Scale, "0: 2,3; 1: 4,5", 0.5f, {3, 4, 1, 0}},
        {TrackProperty::Rotation, "0: 0; 0.5: 90; 1: 0", 0.75f, {45, 0, 0, 0}},
        {TrackProperty::Rotation, "0: 0; 0.5: 10; 0.5: 20; 1: 20", 0.5f, {20, 0, 0, 0}},  // a jump
        {TrackProperty::Tint, "0: 1,0,0; 1: 0,0,1,0", 0.25f, {0.75f, 0, 0.25f, 0.75f}},
        {TrackProperty::Active, "0: 1; 0.5: 0; 1: 1", 0.49f, {1, 0, 0, 0}},
        {TrackProperty::Active, "0: 1; 0.5: 0; 1: 1", 0.5f, {0, 0, 0, 0}},
        {TrackProperty::Active, "0: 1; 0.5: 0; 1: 1", 0.99f, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << PropertyName(c.property) << " \"" << c.keys << "\" at " << c.time);
        const TrackValue value = Track("", c.property, c.keys).Sample(c.time);
        // All four numbers are compared, so those a property does not use must be 0.
        for (std::size_t i = 0; i < value.size(); ++i) EXPECT_NEAR(value[i], c.expected[i], 1e-5f) << i;
    }
}

TEST(AnimationClipTest, DurationIsTheLengthOrTheLastKey) {
    // The tracks end at 0.25 and 0.4, and the later end counts for the whole clip. A length above
    // 0 then takes over from the keys.
    AnimationClip clip = Clip("A", {Track("", TrackProperty::Scale, "0: 1; 0.25: 2"),
                                    Track("x", TrackProperty::Rotation, "0.1: 0; 0.4: 9")});
    EXPECT_FLOAT_EQ(clip.Duration(), 0.4f);
    clip.length = 2.0f;
    EXPECT_FLOAT_EQ(clip.Duration(), 2.0f);
}

// The tint keys have uneven spaces and a closing semicolon on purpose, to show that the parser
// accepts both. Idle gives no length, so its duration comes from its last key, at 2 s.
constexpr const char* kAuthoredPlayer = R"(
<part class="ClipPlayer" ignoreTimeScale="1">
  <clips>
    <item name="Destroying" length="0.3">
      <tracks>
        <item path="" property="scale" keys="0: 1; 0.15: 1.3; 0.3: 0"/>
        <item path="Picture/Glow" property="tint" keys=" 0:1,1,1,1 ;0.3: 1, 1, 1, 0; "/>
      </tracks>
    </item>
    <item name="Idle" wrap="loop">
      <tracks>
        <item path="Picture" property="position" keys="0: 0,0; 1: 0,0.1,0; 2: 0,0"/>
      </tracks>
    </item>
  </clips>
</part>)";

TEST(ClipPlayerFieldsTest, ReadsClipsFromTheirAuthoredForm) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(kAuthoredPlayer));
    ClipPlayer player;
    ReadFields(player, document.first_child());

    EXPECT_TRUE(player.ignoreTimeScale);
    // The same clips with evenly spaced keys; equality compares the parsed values, not the text.
    const std::vector<AnimationClip> expected = {
        Clip("Destroying",
             {Track("", TrackProperty::Scale, "0: 1; 0.15: 1.3; 0.3: 0"),
              Track("Picture/Glow", TrackProperty::Tint, "0: 1,1,1,1; 0.3: 1,1,1,0")},
             WrapMode::Once, 0.3f),
        Clip("Idle", {Track("Picture", TrackProperty::Position, "0: 0,0; 1: 0,0.1,0; 2: 0,0")},
             WrapMode::Loop),
    };
    EXPECT_EQ(player.clips.all(), expected);
    ASSERT_EQ(player.clips[0].tracks[0].keys.size(), 3u);
    EXPECT_EQ(player.clips[0].tracks[0].keys[1], (Keyframe{0.15f, KeyValue::Of({1.3f})}));

    // Written back out and read again, the clips are the same.
    pugi::xml_document written;
    pugi::xml_node element = written.append_child("part");
    // The sink writes under the part element with the field's name, which gives the layout
    // ReadFields expects. Only the clips are written, so only they are compared after rereading.
    FieldSink sink{element, "clips"};
    player.Class().FindField("clips")->write(player, sink);
    ClipPlayer reread;
    ReadFields(reread, element);
    EXPECT_EQ(reread.clips.all(), expected);
}

TEST(ClipPlayerFieldsTest, AnInstantiatedPrototypePlaysItsAuthoredClips) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(kAuthoredPlayer));
    Node prototype("Chip");
    prototype.AddChild("Picture")->AddChild("Glow")->AddPart<TintState>();
    ReadFields(*prototype.AddPart<ClipPlayer>(), document.first_child());

    Scene scene;
    FixedClock clock;
    Node* chip = scene.Instantiate(prototype);
    chip->GetPart<ClipPlayer>()->Play("Destroying");
    scene.time().timeScale = 0.0f;  // the authored ignoreTimeScale keeps it going
    // 18 frames are 0.3 s, the authored length, so both tracks must be on their last keys although
    // game time stands still.
    scene.RunFrames(18, clock);
    EXPECT_FALSE(chip->GetPart<ClipPlayer>()->IsPlaying());
    EXPECT_EQ(chip->localScale(), Vector3(0, 0, 0));
    EXPECT_EQ(chip->Find("Picture/Glow")->GetPart<TintState>()->tint(), Color(1, 1, 1, 0));

    // Copies share the prototype's clips; a copy given one more has a list of its own.
    const ClipPlayer& authored = *prototype.GetPart<ClipPlayer>();
    Node* other = scene.Instantiate(prototype);
    EXPECT_TRUE(other->GetPart<ClipPlayer>()->clips.SharesWith(authored.clips));
    // Changing the list is what separates it from the prototype's. Written into the shared list,
    // Extra would also turn up in the prototype and in the other copy.
    chip->GetPart<ClipPlayer>()->clips.push_back(Clip("Extra", {Track("", TrackProperty::Scale, "0: 1; 1: 2")}));
    EXPECT_FALSE(chip->GetPart<ClipPlayer>()->clips.SharesWith(authored.clips));
    EXPECT_EQ(chip->GetPart<ClipPlayer>()->clips.size(), 3u);
    EXPECT_EQ(authored.clips.size(), 2u);
    EXPECT_FALSE(other->GetPart<ClipPlayer>()->HasClip("Extra"));
    EXPECT_TRUE(chip->GetPart<ClipPlayer>()->HasClip("Extra"));
}

TEST(ClipPlayerFieldsTest, MalformedClipsAreFieldErrorsThatSayWhy) {
    // Each row gives a track with a mistake and a piece of the message it must cause, so a field
    // error raised for another reason does not pass.
    const struct {
        const char* track;
        const char* because;
    } cases[] = {
        {R"(<item property="size" keys="0: 1"/>)", "not a property"},
        {R"(<item property="scale" keys="0 1"/>)", "no time"},
        {R"(<item property="scale" keys="0.5: 1; 0.2: 2"/>)", "ascending"},
        {R"(<item property="scale" keys="-1: 1"/>)", "negative"},
        {R"(<item property="scale" keys="0: one"/>)", "not a number"},
        {R"(<item property="scale" keys="0: 1,1,1,1,1"/>)", "more than 4"},
        {R"(<item property="position" keys="0: 1"/>)", "position takes 2 or 3"},
        {R"(<item property="tint" keys="0: 1,1"/>)", "tint takes 3 or 4"},
        {R"(<item property="rotation"/>)", "no keys"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.track);
        const std::string xml = std::string(R"(<part><clips><item name="A"><tracks>)") + c.track +
                                "</tracks></item></clips></part>";
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(xml.c_str()));
        ClipPlayer player;
        try {
            ReadFields(player, document.first_child());
            // Reached only when reading succeeds, which for these rows is itself the failure.
            ADD_FAILURE() << "no error";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.because), std::string::npos) << e.what();
        }
    }

    pugi::xml_document document;
    // A wrap mode with an unknown name must raise an error and not fall back to playing once; here
    // only the error's type is checked.
    ASSERT_TRUE(document.load_string(R"(<part><clips><item name="A" wrap="pingpong"/></clips></part>)"));
    ClipPlayer player;
    EXPECT_THROW(ReadFields(player, document.first_child()), FieldError);
}

}  // namespace
}  // namespace cascade
