// Particle emitters and trails as the draw list sees them: how many particles an emitter sends and
// when it is done, that drawing them leaves the game's generator alone, the trail's fading ribbon,
// and the shipped blasts drawn while they play and gone after.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "art/art_atlas.h"
#include "content/effect.h"
#include "core/content.h"
#include "platform/random.h"
#include "platform/render/atlas.h"
#include "platform/render/draw_list.h"
#include "platform/render/particle_system.h"
#include "platform/scene/node.h"
#include "support/world_fixture.h"

namespace cascade::testing {
namespace {

using render::DrawList;

// One opaque white picture is enough for these tests, which read counts, positions and vertex
// colours rather than pixels. The trail test refers to it by its name, "particle".
render::Atlas DotAtlas() {
    std::vector<render::AtlasPicture> pictures;
    pictures.push_back({"particle", render::Image(8, 8, {255, 255, 255, 255})});
    return render::PackAtlas(std::move(pictures));
}

// Runs in a world with empty content, so the only emitters and trails are those a test adds
// itself.
class ParticleTest : public WorldFixture {
protected:
    ParticleTest() : WorldFixture(TestWorld("<content/>", 7, "particles.xml")) {}

    ParticleSystem* AddEmitter(Vector3 at = {}) {
        Node* node = scene.CreateNode("Emitter");
        node->SetPosition(at);
        return node->AddPart<ParticleSystem>();
    }
    // Builds a new list without advancing the scene, so two calls between frames show the same
    // moment.
    DrawList Draw() {
        DrawList list;
        builder.Build(scene, view, list);
        return list;
    }
    // Asks the emitter directly at the scene's current time, which gives a count independent of
    // the draw list.
    int Alive(const ParticleSystem& emitter) const {
        int n = 0;
        emitter.ForEachAlive(scene.time().time, [&](const ParticleSample&) { ++n; });
        return n;
    }

    // The builder is constructed from the atlas, and members are initialised in declaration order,
    // so the atlas must stay above it.
    render::Atlas atlas = DotAtlas();
    render::DrawListBuilder builder{atlas};
    render::CameraView view{{0.0f, 0.0f}, 20.0f, {500.0f, 1000.0f}};
};

// The expected count is burst plus rate times duration, cut at maxParticles. For "burst_and_rate"
// that is 5 + 20 * 0.25 = 10; for "capped" it is 50 + 100 * 0.5 = 100, cut to 20.
struct EmissionCase {
    const char* name;
    int burst;
    float rate;
    int maxParticles;
    float duration;
    float lifetime;
    int emitted;  // by the end of its emission
};

class EmissionTest : public ParticleTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(EmissionTest, SendsItsCountAndEndsWhenTheLastParticleHasLived) {
    const EmissionCase& c = GetParam();
    ParticleSystem* emitter = AddEmitter();
    emitter->burst = c.burst;
    emitter->rate = c.rate;
    emitter->maxParticles = c.maxParticles;
    emitter->duration = c.duration;
    emitter->startLifetime = c.lifetime;
    emitter->startSpeed = {0.5f, 2.0f};
    // EmittedBy takes a scene time, not an age, so the moment of Play is kept as the base.
    const double start = scene.time().time;
    emitter->Play();
    EXPECT_TRUE(emitter->IsPlaying());
    EXPECT_GT(Draw().particles, 0) << "a playing emitter is drawn from its first frame";
    // Never more than the count, and every one alive at the moment emission ends.
    int most = 0;
    // The last particle can be sent as emission ends and then lives a full lifetime. The "burst"
    // case therefore runs 0.1 + 0.3 = 0.4 s, or 24 frames. The small margin keeps rounding in the
    // summed time from adding a frame.
    while (scene.time().time < start + c.duration + c.lifetime - 1e-6) {
        EXPECT_TRUE(emitter->IsPlaying());
        EXPECT_LE(Alive(*emitter), c.emitted);
        most = std::max(most, Draw().particles);
        Frames(1);
    }
    // This asks about a moment already past: the count follows from the time given, not from the
    // particles still alive.
    EXPECT_EQ(emitter->EmittedBy(start + c.duration), c.emitted);
    EXPECT_GT(most, 0);
    // Frames are 1/60 s: the frame after duration + lifetime has nothing left.
    Frames(1);
    EXPECT_FALSE(emitter->IsPlaying());
    EXPECT_EQ(Alive(*emitter), 0);
    const DrawList after = Draw();
    EXPECT_EQ(after.particles, 0);
    EXPECT_TRUE(after.vertices.empty());
}

// The last argument turns each case's name into a test name suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Emitters, EmissionTest,
    ::testing::Values(EmissionCase{"burst", 12, 0.0f, 200, 0.1f, 0.3f, 12},
                      EmissionCase{"rate", 0, 30.0f, 200, 0.5f, 0.2f, 15},
                      EmissionCase{"burst_and_rate", 5, 20.0f, 200, 0.25f, 0.25f, 10},
                      EmissionCase{"capped", 50, 100.0f, 20, 0.5f, 0.5f, 20}),
    [](const auto& info) { return std::string(info.param.name); });

// Has an emitter on the root and another on a child node, with jittered lifetimes, so the effect
// has several places where a random number could be wanted.
constexpr const char* kSparksContent = R"x(<content>
  <prototype name="Sparks">
    <part class="ParticleEffect"/>
    <part class="ParticleSystem" duration="0.3" startLifetime="0.4" burst="40" rate="60" lifetimeJitter="0.5"/>
    <node name="More"><part class="ParticleSystem" duration="0.1" startLifetime="0.2" burst="10"/></node>
  </prototype>
</content>)x";

TEST_F(ParticleTest, APlayingParticleEffectDrawsNothingFromTheGamesGenerator) {
    // Plays one world for 30 frames, with or without the effect, and returns the particles drawn
    // and the generator's next numbers. Both runs start from seed 7, so any difference in those
    // numbers comes from the effect or from drawing it.
    const auto drawsAfter = [&](bool withParticles) {
        GameWorld other(TestWorld(kSparksContent, 7, "sparks.xml"));
        if (withParticles) {
            IEffect* effect = IEffect::Emit(Content::GetPrefab("Sparks"), Vector3{});
            // If no effect is made the particle sum stays 0, and the check on "some" below fails.
            if (effect) effect->Play();
        }
        DrawList list;
        int particles = 0;
        FixedClock steps;
        for (int frame = 0; frame < 30; ++frame) {
            other.scene().Frame(steps.NextFrameDelta());
            // The list is built in every frame because drawing, too, must leave the generator
            // alone.
            builder.Build(other.scene(), view, list);
            // The same list is reused, so this sum relies on Build starting its counts afresh.
            particles += list.particles;
        }
        std::vector<std::uint64_t> draws;
        // A single extra draw during the frames would shift this sequence, so eight numbers in a
        // row show whether the generator moved.
        for (int i = 0; i < 8; ++i) draws.push_back(Random::engine().NextUInt64());
        return std::make_pair(particles, draws);
    };
    const auto [none, plain] = drawsAfter(false);
    const auto [some, drawn] = drawsAfter(true);
    EXPECT_EQ(none, 0);
    EXPECT_GT(some, 0);
    EXPECT_EQ(plain, drawn) << "the game draws the same numbers whether an effect played and was drawn or not";
}

TEST_F(ParticleTest, TheSameGameDrawsTheSameParticlesAndEmittersApartDiffer) {
    ParticleSystem* a = AddEmitter({1.0f, 0.0f});
    ParticleSystem* b = AddEmitter({-1.0f, 0.0f});
    for (ParticleSystem* e : {a, b}) {
        e->burst = 10;
        e->randomSeed = 99;  // one effect gives all its emitters one seed
        e->startSpeed = {1.0f, 3.0f};
        e->Play();
    }
    Frames(5);
    // No frame runs between the two builds, so equal vertices mean that drawing does not itself
    // move the particles on.
    const DrawList first = Draw();
    const DrawList again = Draw();
    ASSERT_EQ(first.vertices.size(), again.vertices.size());
    for (std::size_t i = 0; i < first.vertices.size(); ++i) {
        EXPECT_EQ(first.vertices[i].x, again.vertices[i].x);
        EXPECT_EQ(first.vertices[i].y, again.vertices[i].y);
    }
    EXPECT_NE(a->cosmeticSeed(), b->cosmeticSeed());
    std::vector<Vector2> spotsA, spotsB;
    // Each emitter's own position is taken off, leaving the pattern around it. Otherwise the lists
    // would differ merely because the emitters stand apart.
    a->ForEachAlive(scene.time().time, [&](const ParticleSample& p) { spotsA.push_back(p.position - Vector2{1.0f, 0.0f}); });
    b->ForEachAlive(scene.time().time, [&](const ParticleSample& p) { spotsB.push_back(p.position + Vector2{1.0f, 0.0f}); });
    EXPECT_NE(spotsA, spotsB) << "two emitters of one seed do not throw the same pattern";
}

TEST_F(ParticleTest, ColourAndSizeFollowTheirKeysOverLife) {
    ParticleSystem* e = AddEmitter();
    // A burst of one with no duration sends a single particle at Play, so its age is the time
    // since then.
    e->burst = 1;
    e->duration = 0.0f;
    e->startLifetime = 1.0f;
    e->startSpeed = {0.0f, 0.0f};
    e->startSize = {2.0f, 2.0f};
    // Keys pair a fraction of life with a value. Halfway, the size factor is 0.5, so a start size
    // of 2 gives 1; alpha is likewise 0.5.
    e->sizeOverLife = ParseKeys("0: 1; 1: 0");
    e->colorOverLife = ParseKeys("0: 1,1,1,1; 1: 1,1,1,0");
    // The tint multiplies the colour keys, so green becomes 1 * 0 = 0.
    e->SetTint(Color{1.0f, 0.0f, 0.0f, 1.0f});
    e->Play();
    Frames(30);  // half its life
    std::vector<ParticleSample> seen;
    e->ForEachAlive(scene.time().time, [&](const ParticleSample& p) { seen.push_back(p); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].size, 1.0f, 0.02f);
    EXPECT_NEAR(seen[0].color.a, 0.5f, 0.02f);
    EXPECT_EQ(seen[0].color.g, 0.0f) << "tinted red";
    EXPECT_EQ(seen[0].position, (Vector2{0.0f, 0.0f})) << "no speed, no gravity: it stays put";
}

// Trails ---------------------------------------------------------------------------------------------

TEST_F(ParticleTest, ATrailIsARibbonThatFadesTowardsItsTailAndClearGoes) {
    // Without this mark the trail lays no points at all, as the next test shows.
    DrawnWorld::Mark(scene);
    Node* node = scene.CreateNode("Strike");
    auto* trail = node->AddPart<TrailRenderer>();
    trail->fadeTime = 0.5f;
    trail->width = 0.4f;
    trail->endWidth = 0.0f;
    trail->picture = "particle";
    // Twelve moves in twelve frames lay twelve points, joined by 11 segments with 24 vertices.
    // They span about 0.2 s, well inside the fade time of 0.5 s, so none has gone yet.
    for (int i = 0; i < 12; ++i) {
        node->SetPosition(Vector3{0.25f * static_cast<float>(i), 0.0f, 0.0f});
        Frames(1);
    }
    const DrawList list = Draw();
    ASSERT_EQ(list.trailSegments, 11);
    ASSERT_EQ(list.vertices.size(), 24u);
    // Two vertices a point, oldest first: alpha and width grow towards the head.
    const auto alpha = [&](std::size_t v) { return list.vertices[v].color >> 24; };
    // A point's two vertices lie on opposite sides of the path. The path runs along x, so their
    // distance in y is the ribbon's width.
    const auto width = [&](std::size_t v) { return std::fabs(list.vertices[v].y - list.vertices[v + 1].y); };
    for (std::size_t p = 1; p < 12; ++p) {
        EXPECT_GT(alpha(2 * p), alpha(2 * (p - 1)));
        EXPECT_GT(width(2 * p), width(2 * (p - 1)));
    }
    // Vertex 22 is the first of the newest point, 2 * 11, where the ribbon has its full width.
    EXPECT_NEAR(width(22), 0.4f, 0.02f);
    // Standing still, the points fade out and go.
    Frames(40);
    EXPECT_EQ(Draw().trailSegments, 0);
    // Lays a new trail, so that Clear has something to remove before it could fade by itself.
    for (int i = 0; i < 5; ++i) {
        node->SetPosition(Vector3{0.0f, 0.3f * static_cast<float>(i), 0.0f});
        Frames(1);
    }
    EXPECT_GT(Draw().trailSegments, 0);
    trail->Clear();
    EXPECT_TRUE(trail->points().empty());
    const DrawList cleared = Draw();
    EXPECT_EQ(cleared.trailSegments, 0);
    EXPECT_TRUE(cleared.vertices.empty());
}

TEST_F(ParticleTest, ATrailLaysNoPointsInAWorldNobodyDrawsOrWhileNotEmitting) {
    Node* node = scene.CreateNode("Strike");
    auto* trail = node->AddPart<TrailRenderer>();
    // The node moves in every frame, so only the missing mark can keep the trail empty.
    for (int i = 0; i < 10; ++i) {
        node->SetPosition(Vector3{0.3f * static_cast<float>(i), 0.0f, 0.0f});
        Frames(1);
    }
    EXPECT_TRUE(trail->points().empty()) << "headless: no view, no points";
    DrawnWorld::Mark(scene);
    trail->emitting = false;
    Frames(3);
    EXPECT_TRUE(trail->points().empty());
    trail->emitting = true;
    // The node still stands at x = 2.7, so even the first step is a move, and three frames lay
    // three points.
    for (int i = 0; i < 3; ++i) {
        node->SetPosition(Vector3{0.0f, 0.3f * static_cast<float>(i), 0.0f});
        Frames(1);
    }
    EXPECT_EQ(trail->points().size(), 3u);
}

// The shipped blasts -------------------------------------------------------------------------------

class ShippedBlastTest : public WorldFixture, public ::testing::WithParamInterface<const char*> {
protected:
    ShippedBlastTest() : WorldFixture(GameWorld::Options().WithName("Test").WithSeed(3)) {}
};

TEST_P(ShippedBlastTest, IsDrawnWhilePlayingAndLeavesNothingBehind) {
    // The real atlas is needed here, since the test also checks that the pictures the blasts name
    // exist in it.
    const render::Atlas gameAtlas = art::BuildAtlas();
    render::DrawListBuilder draw(gameAtlas);
    const render::CameraView camera{{0.0f, 0.0f}, 12.0f, {540.0f, 960.0f}};
    IEffect* effect = IEffect::Emit(Content::GetPrefab(GetParam()), Vector3{});
    ASSERT_NE(effect, nullptr) << GetParam();
    // The effect goes away by itself when it is done, after which the raw pointer must not be
    // used. The handle turns false then.
    const Handle<IEffect> alive(effect);
    effect->Repaint(ItemColor::Blue);
    effect->Play();
    Frames(4);
    DrawList list;
    draw.Build(scene, camera, list);
    EXPECT_GT(list.particles, 0);
    EXPECT_EQ(list.missingPictures, 0);
    // The wait has a limit and its result is not looked at; the check on the handle tells whether
    // the effect really ended.
    scene.RunUntil([&] { return !alive; }, 300, clock);
    EXPECT_FALSE(alive);
    draw.Build(scene, camera, list);
    EXPECT_EQ(list.particles, 0);
}

INSTANTIATE_TEST_SUITE_P(Effects, ShippedBlastTest,
                         ::testing::Values("BombBlast", "RocketImpact", "BigBlast", "DynamiteBlast"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace cascade::testing
