// Effects: score numbers (through the view's pop-ups or a score effect of the content), line
// explosions with one line per ray, particle effects living as long as their emitters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bombs/animation_effect.h"
#include "bombs/particle_effect.h"
#include "bombs/strike_effect.h"
#include "content/simple_chip.h"
#include "platform/render/sprite.h"
#include "field/slot.h"
#include "platform/render/particle_system.h"
#include "platform/render/world_text.h"
#include "support/world_fixture.h"

namespace cascade::testing {
namespace {

// The strikes differ in kind and speed for the flight tests. The "Effector" child starts inactive,
// so the active ones found later are the lines made from it. In "Sparks" the child emitter
// outlasts its parent, and the icon sizes of "Collect" and "Piece" have different shapes so that
// fitting one into the other changes the size.
constexpr const char* kEffectContent = R"x(<content>
  <prototype name="Line">
    <part class="LineExplosionEffect"/>
    <part class="ParticleSystem" duration="0.2" startLifetime="0.3"/>
    <node name="Effector" active="0">
      <part class="ParticleEffect"/>
      <part class="ParticleSystem" duration="0.1" startLifetime="0.1"/>
    </node>
  </prototype>
  <prototype name="Node"><part class="NodeEffect" speed="(4,4)" offsetDistace="(1,1)" offsetAngle="(90,90)"/></prototype>
  <prototype name="Rocket"><part class="RocketEffect" speed="(6,6)" offsetDistace="(1,1)" offsetAngle="(90,90)"/></prototype>
  <prototype name="Still"><part class="RocketEffect" speed="(0,0)"/></prototype>
  <prototype name="Collect">
    <part class="CollectionEffect" icon="#Icon"/>
    <node name="Icon"><part class="Sprite" picture="white" size="0.4,0.4" sortingOrder="2"/></node>
  </prototype>
  <prototype name="Piece">
    <part class="SimpleChip"/>
    <node name="Icon"><part class="Sprite" picture="chip_face" size="0.8,0.4"/><part class="ItemColorTint"/></node>
  </prototype>
  <prototype name="Sparks">
    <part class="ParticleEffect"/>
    <part class="ParticleSystem" duration="0.2" startLifetime="0.2"/>
    <node name="Late"><part class="ParticleSystem" duration="0.5" startLifetime="0.5"/></node>
  </prototype>
</content>)x";

// Having a score effect in the content is what sends ShowScore past the view's callback. The clip
// scales the label, not the effect's own node, so it does not disturb the scale given by the
// caller.
constexpr const char* kScoreContent = R"x(<content>
  <prototype name="Score">
    <part class="ScoreEffect"/>
    <part class="ContentAnimator">
      <clips><item name="Effect" length="0.5"><tracks><item path="Label" property="scale" keys="0: 1; 0.5: 2"/></tracks></item></clips>
    </part>
    <node name="Label"><part class="WorldText"/></node>
  </prototype>
</content>)x";

// Score effects with the view's pop-ups ------------------------------------------------------------

struct ScoreCase {
    const char* name;
    int score;
    // Whether the view's callback is expected to be called.
    bool shown;
};

class ScoreShownTest : public WorldFixture, public ::testing::WithParamInterface<ScoreCase> {
protected:
    // This content has no score effect, so the scores go to the view's callback.
    ScoreShownTest() : WorldFixture(TestWorld(kEffectContent, 1, "effects.xml")) {}
};

TEST_P(ScoreShownTest, OnlyAScoreAboveZeroIsShown) {
    std::vector<std::string> shown;
    std::vector<float> scales;
    // Text and scale go into lists, so that a second call for one score would fail the comparison
    // as well.
    Slot::showScore() = [&](Vector3, const std::string& text, ItemColor, float scale) {
        shown.push_back(text);
        scales.push_back(scale);
    };
    ScoreEffect::ShowScore(Vector3{1.0f, 2.0f}, GetParam().score, ItemColor::Red, 2.0f);
    if (GetParam().shown) {
        // The number is shown as plain digits, and the scale reaches the view unchanged.
        EXPECT_EQ(shown, std::vector<std::string>{std::to_string(GetParam().score)});
        EXPECT_EQ(scales, std::vector<float>{2.0f});
    } else {
        EXPECT_TRUE(shown.empty());
    }
    Slot::showScore() = nullptr;
}

// Zero is the edge of the rule: it counts as nothing to show, just like a negative score.
INSTANTIATE_TEST_SUITE_P(Scores, ScoreShownTest,
                         ::testing::Values(ScoreCase{"positive", 30, true}, ScoreCase{"zero", 0, false},
                                           ScoreCase{"negative", -10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Score effects of the content ---------------------------------------------------------------------

class ScoreEffectTest : public WorldFixture {
protected:
    ScoreEffectTest() : WorldFixture(TestWorld(kScoreContent, 1, "score.xml")) {}
};

TEST_F(ScoreEffectTest, AScoreEffectOfTheContentShowsTheTextAndGoesWhenItsClipEnds) {
    bool viewAsked = false;
    // The callback is set only to prove that it is not used while the content has an effect of its
    // own.
    Slot::showScore() = [&](Vector3, const std::string&, ItemColor, float) { viewAsked = true; };
    ScoreEffect::ShowScore(Vector3{1.0f, 2.0f}, 0, ItemColor::Red);
    ScoreEffect::ShowScore(Vector3{1.0f, 2.0f}, -5, ItemColor::Red);
    // Scores of zero and below must not even create an effect, so the single one found further
    // down belongs to the score of 40.
    EXPECT_EQ(ILiveContent::Count<ScoreEffect>(), 0);
    ScoreEffect::ShowScore(Vector3{1.0f, 2.0f}, 40, ItemColor::Red, 2.0f);
    const auto effects = ILiveContent::GetAll<ScoreEffect>();
    ASSERT_EQ(effects.size(), 1u);
    // The handle lets the test see the effect go without touching a destroyed object.
    const Handle<ScoreEffect> effect(effects.front());
    EXPECT_FALSE(viewAsked) << "the content's own score effect is used instead";
    ASSERT_NE(effect->label.get(), nullptr);
    EXPECT_EQ(effect->label->text, "40");
    // The scale of 2 is set on the effect's node, while the clip grows the label from 1 to 2 below
    // it.
    EXPECT_EQ(effect->node()->localScale(), Vector3::one() * 2.0f);
    EXPECT_EQ(effect->node()->position(), (Vector3{1.0f, 2.0f}));
    // Ten frames are about 0.17 s, inside the clip's 0.5 s. The 40 that follow bring it to about
    // 0.83 s, well past the end.
    Frames(10);
    EXPECT_TRUE(effect) << "it lives while its clip plays";
    Frames(40);
    EXPECT_FALSE(effect);
    Slot::showScore() = nullptr;
}

// Line explosions and particles ------------------------------------------------------------------

class EffectTest : public WorldFixture {
protected:
    EffectTest() : WorldFixture(TestWorld(kEffectContent, 1, "effects.xml")) {}
};

TEST_F(EffectTest, ALineExplosionGivenThreeSidesShowsThreeLinesAtTheirAngles) {
    auto* line = dynamic_cast<LineExplosionEffect*>(IEffect::Emit(Content::GetPrefab("Line"), Vector3{}));
    ASSERT_NE(line, nullptr);
    // The sides are set before Play, so the lines already exist when the effect starts.
    line->SetSides({Side::Top, Side::Right, Side::BottomLeft});
    std::vector<float> angles;
    // The template has the same name as the lines but is inactive, so testing the name alone would
    // count one too many.
    for (const auto& child : line->node()->children())
        if (child->name() == "Effector" && child->activeSelf()) angles.push_back(child->localRotation());
    // Angles run counter-clockwise from the right, and the lines keep the order in which the sides
    // were given.
    EXPECT_EQ(angles, (std::vector<float>{90.0f, 0.0f, 225.0f}));
    const Handle<LineExplosionEffect> alive(line);
    line->Play();
    // The 120 frames are only an upper limit of two seconds; the handle decides whether the effect
    // is gone.
    scene.RunUntil([&] { return !alive; }, 120, clock);
    EXPECT_FALSE(alive) << "it goes once its particles and every line are done";
}

TEST_F(EffectTest, AParticleEffectLivesAsLongAsItsLongestEmitter) {
    auto* sparks = dynamic_cast<ParticleEffect*>(IEffect::Emit(Content::GetPrefab("Sparks"), Vector3{}));
    ASSERT_NE(sparks, nullptr);
    const Handle<ParticleEffect> alive(sparks);
    const double start = scene.time().time;
    sparks->Play();
    // An emitter is done after its duration plus the lifetime of its last particle. The root needs
    // 0.2 + 0.2 = 0.4 s and its child "Late" 0.5 + 0.5 = 1.0 s, so the child sets the moment of
    // death.
    EXPECT_FLOAT_EQ(sparks->deathTime, static_cast<float>(start) + 1.0f);
    for (const ParticleSystem* ps : sparks->node()->GetPartsInChildren<ParticleSystem>(true))
        EXPECT_TRUE(ps->IsPlaying());
    scene.RunUntil([&] { return !alive; }, 180, clock);
    EXPECT_FALSE(alive);
    // Together with the frame limit this bounds the life from both sides: no shorter than one
    // second, no longer than three.
    EXPECT_GE(scene.time().time, start + 1.0);
}

TEST_F(EffectTest, ACollectionEffectCarriesThePiecesIconInItsColourAtItsOwnSize) {
    auto* effect = dynamic_cast<CollectionEffect*>(IEffect::Emit(Content::GetPrefab("Collect"), Vector3{}));
    ASSERT_NE(effect, nullptr);
    // The prototype itself serves as the piece, so no live chip is needed.
    const ISlotContent* piece = Content::GetPrefab<ISlotContent>("Piece");
    ASSERT_NE(piece, nullptr);
    effect->SetItem(piece, ItemColor::Blue);
    const Sprite* icon = effect->icon.get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->picture, "chip_face");
    EXPECT_EQ(icon->color, RealColors::Get(ItemColor::Blue));
    // The old icon is 0.4 by 0.4 and the piece's is 0.8 by 0.4. The ratios are 0.4 / 0.8 = 0.5 and
    // 0.4 / 0.4 = 1, and scaling both sides by 0.5 keeps the picture's shape.
    EXPECT_EQ(icon->size, (Vector2{0.4f, 0.2f})) << "the smaller ratio keeps it within the old icon";
    effect->SetOrder(3);
    // The given order is added to the icon's own: 2 from the content plus 3.
    EXPECT_EQ(icon->sortingOrder, 5);
    // A second call on the same effect must also replace the blue left by the first.
    effect->SetItem(piece, ItemColor::Universal);
    EXPECT_EQ(icon->color, Color::white()) << "no physical colour: its plain picture";
}

struct FlightCase {
    const char* name;
    const char* prototype;
    // Frames from launch to arrival, both ends included.
    int fewest;
    int most;
};

class FlightTest : public WorldFixture, public ::testing::WithParamInterface<FlightCase> {
protected:
    FlightTest() : WorldFixture(TestWorld(kEffectContent, 1, "effects.xml")) {}
};

TEST_P(FlightTest, AStrikeArrivesExactlyAtItsTargetInItsTime) {
    const FlightCase& c = GetParam();
    auto* strike = dynamic_cast<StrikeEffect*>(IEffect::Emit(Content::GetPrefab(c.prototype), Vector3{0.0f, 0.0f}));
    ASSERT_NE(strike, nullptr);
    // The target lies straight along x, so any y during the flight is the sideways bend.
    const Vector3 target{3.0f, 0.0f};
    strike->SetTarget(target);
    // Below zero means not arrived yet; the callback replaces it with the frame of arrival.
    int frames = -1;
    bool offPath = false;
    strike->onReach = [&] { frames = static_cast<int>(scene.time().frameCount); };
    const int start = static_cast<int>(scene.time().frameCount);
    strike->Play();
    for (int i = 0; i < 300 && frames < 0; ++i) {
        Frames(1);
        // The position is checked only while the strike is under way, since it ends exactly on the
        // target.
        if (frames < 0 && std::abs(strike->node()->position().y) > 0.05f) offPath = true;
    }
    ASSERT_GE(frames, 0) << "it arrived";
    EXPECT_GE(frames - start, c.fewest);
    EXPECT_LE(frames - start, c.most);
    EXPECT_EQ(strike->node()->position(), target);
    // A strike that arrives at once has no flight in which a bend could be seen.
    if (c.fewest > 1) {
        EXPECT_TRUE(offPath) << "the sideways offset bends the flight";
    }
}

// At 60 frames a second a quarter second is 15 frames. Three units at 4 units a second would take
// 45, so the node strike's speed does not act as a distance per second; its flight fits 1 / 4 s.
// The rocket covers 3 units at 6 a second, 30 frames on a straight line, and the wider upper bound
// leaves room for its curve.
INSTANTIATE_TEST_SUITE_P(Kinds, FlightTest,
                         ::testing::Values(FlightCase{"node_quarter_second", "Node", 14, 16},
                                           FlightCase{"rocket_at_its_speed", "Rocket", 29, 40},
                                           FlightCase{"no_speed_arrives_at_once", "Still", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cascade::testing
