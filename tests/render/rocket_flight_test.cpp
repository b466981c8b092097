// A rocket set off flies to its target as a rocket about a cell long, nose first, not as a blown-up
// copy of its chip, and leaves nothing of itself where it lands.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "art/art_atlas.h"
#include "bombs/rocket_chip.h"
#include "content/hit_context.h"
#include "core/content.h"
#include "field/field_assistant.h"
#include "field/mesh_builder.h"
#include "field/slot.h"
#include "platform/render/sprite.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "session/game_world.h"
#include "view/game_view.h"
#include "view/level_start.h"

namespace cascade {
namespace {

// The longest side of any picture the piece shows now, in world units along the picture's own
// axes (0 when nothing shows).
float ShownSize(const Node& piece) {
    float longest = 0.0f;
    for (const Sprite* sprite : piece.GetPartsInChildren<Sprite>()) {
        if (!sprite->enabled() || !sprite->node()->activeInHierarchy() || sprite->color.a <= 0.0f) continue;
        const auto world = sprite->node()->localToWorld();
        const float hx = sprite->size.x * 0.5f, hy = sprite->size.y * 0.5f;
        const Vector2 a = world.Apply(Vector3(Vector2{-hx, -hy})).xy();
        const Vector2 b = world.Apply(Vector3(Vector2{hx, -hy})).xy();
        const Vector2 c = world.Apply(Vector3(Vector2{-hx, hy})).xy();
        longest = std::max({longest, std::hypot(b.x - a.x, b.y - a.y), std::hypot(c.x - a.x, c.y - a.y)});
    }
    return longest;
}

TEST(RocketFlight, TheRocketFliesAsARocketAboutACellLongNoseFirst) {
    const render::Atlas atlas = art::BuildAtlas();
    GameWorld world(GameWorld::Options{}.WithSeed(3));
    GameView view(world, atlas, {540.0f, 960.0f});
    FixedClock clock;
    const LevelStart start = StartLevel(world, 3);
    ASSERT_TRUE(start.session) << start.error;
    ASSERT_TRUE(world.scene().RunUntil([&] { return WaitsForMove(*start.session); }, 60 * 60, clock));

    Slot* slot = Slot::HasSlot(3, 3);
    ASSERT_NE(slot, nullptr);
    const auto* prototype = Content::GetPrefab<ISlotContent>("RocketChip");
    ASSERT_NE(prototype, nullptr);
    ISlotContent* placed = world.field().Add(prototype, slot, ItemColor::Red);
    Handle<Node> rocket(placed ? placed->node() : nullptr);
    ASSERT_TRUE(rocket);
    world.scene().RunFrames(30, clock);  // it lands in its slot
    const Vector3 home = rocket->position();
    slot->Hit(HitContext(HitReason::Matching, slot));

    const float cell = SlotSpacing();
    int flying = 0;
    float largest = 0.0f;
    float smallest = INFINITY;
    int unseen = 0;
    Vector3 last = home;
    for (int frame = 0; frame < 240 && rocket; ++frame) {
        world.scene().RunFrames(1, clock);
        if (!rocket) break;
        const Vector3 at = rocket->position();
        const Vector2 step{at.x - last.x, at.y - last.y};
        last = at;
        if (std::hypot(step.x, step.y) < 1e-4f) continue;
        ++flying;
        const float size = ShownSize(*rocket);
        // It lands and bursts in one frame.
        if (size == 0.0f) {
            ++unseen;
            continue;
        }
        largest = std::max(largest, size);
        smallest = std::min(smallest, size);
        // The picture's nose is its up: turned along the way the rocket goes.
        const float heading = std::atan2(step.y, step.x) * 57.29578f - 90.0f;
        const float off = std::fmod(std::fabs(rocket->rotation() - heading), 360.0f);
        EXPECT_LT(std::min(off, 360.0f - off), 1.0f) << "frame " << frame;
    }
    EXPECT_GT(flying, 10) << "the rocket flew";
    EXPECT_LT(largest, 1.3f * cell)
        << "in flight it is drawn about a cell long, never a large copy of its chip";
    EXPECT_GT(smallest, 0.6f * cell) << "and never shrinks to a dot";
    EXPECT_LE(unseen, 1) << "it shows all the way";
    if (rocket) {
        EXPECT_EQ(ShownSize(*rocket), 0.0f) << "where it lands it bursts: the impact shows, not the rocket";
    }
}

}  // namespace
}  // namespace cascade
