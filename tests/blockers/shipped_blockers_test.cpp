// The shipped blocker content: every picture it names is painted, layer counts look different, the
// reactions are gathered in priority order, and under the real rule the ingredient reaction runs again
// after the field has fallen.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "art/picture_catalog.h"
#include "blockers/big_objects.h"
#include "blockers/ice.h"
#include "blockers/ingredient.h"
#include "blockers/river.h"
#include "blockers/soda_goal_reaction.h"
#include "blockers/stone_chip.h"
#include "bombs/dynamite.h"
#include "bombs/rocket_chip.h"
#include "core/content.h"
#include "field/game_camera.h"
#include "level/level_assistant.h"
#include "platform/render/sprite.h"
#include "rules/level_rule.h"
#include "session/game_world.h"
#include "session/project.h"
#include "session/session_assistant.h"
#include "session/session_info.h"
#include "view/draw_layers.h"
#include "view/layer_sprite.h"

namespace cascade {
namespace {

// These are the names EveryPieceHasAPrototypeWhosePicturesArePainted passes to Content::GetPrefab,
// so a blocker left out of the list has its pictures unchecked there.
const std::vector<std::string> kPieces = {"StoneChip", "LavaChip",  "IngredientChip", "IngredientHolder",
                                          "Ice",       "LockBlock", "Sandwich",       "UndeadBlocker",
                                          "Dirt",      "Glass",     "River",          "Water",
                                          "Teleport",  "Shell",     "GummyBear"};

// Gives each test its own world with a fixed seed. The tests of pictures and level designs read
// content straight from that world; the tests of reactions first call StartAndWait, then look at
// the running rule through session and at the mode changes gathered in modes.
class ShippedBlockers : public ::testing::Test {
protected:
    // Starts level 1 with `edit` applied to its design and runs until the player may move.
    void StartAndWait(const std::function<void(LevelDesign&)>& edit) {
        // An ASSERT_ macro returns from the function it stands in, so this helper has to return
        // void.
        ASSERT_EQ(LevelAssistant::SelectDesign(1, true), LevelAssistant::pageLevelSelected);
        // The edit is made on a clone, not on the selected design itself, and must come before
        // SessionInfo is built from it.
        LevelDesign design = LevelDesign::selected()->Clone();
        edit(design);
        session = std::make_shared<SessionInfo>(design);
        world.sessions().StartSession(session, 0);
        // Recording begins once StartSession has returned; the listener keeps this fixture's
        // pointer and appends each new mode in the order it is raised.
        Project::onPlayingModeChanged().AddListener([this](PlayingMode m) { modes.push_back(m); });
        // The rule pointer is tested before its mode because the wait may begin while the session
        // has no rule. The limit is 60 * 60 = 3600, and running out of it fails the assertion.
        ASSERT_TRUE(scene.RunUntil(
            [&] { return session->rule && session->rule->GetMode() == PlayingMode::Wait; }, 60 * 60, clock));
        // Drops the modes passed through while the level was starting, so a test sees only the
        // changes its own action causes.
        modes.clear();
    }

    GameWorld world{GameWorld::Options().WithName("ShippedBlockers").WithSeed(5)};
    // A reference into world, so world must stay declared above it: members are initialised in
    // declaration order.
    Scene& scene = world.scene();
    FixedClock clock;
    std::shared_ptr<SessionInfo> session;
    std::vector<PlayingMode> modes;
};

TEST_F(ShippedBlockers, EveryPieceHasAPrototypeWhosePicturesArePainted) {
    for (const std::string& name : kPieces) {
        Node* prototype = Content::GetPrefab(name);
        ASSERT_NE(prototype, nullptr) << name;
        const auto sprites = prototype->GetPartsInChildren<Sprite>(true);
        // Without this check a prototype with no sprites would pass, since the loop below would
        // have nothing to look at.
        EXPECT_FALSE(sprites.empty()) << name << " draws nothing";
        for (const Sprite* sprite : sprites) {
            // A LayerSprite holds only the stem of its picture names: a stem "dirt" is looked up
            // as "dirt_1", "dirt_2" and "dirt_3". Any other sprite is looked up by its picture
            // name unchanged.
            if (dynamic_cast<const LayerSprite*>(sprite)) {
                for (int layer = 1; layer <= 3; ++layer) {
                    const std::string picture = sprite->picture + "_" + std::to_string(layer);
                    EXPECT_NE(art::FindPicture(picture), nullptr) << name << ": " << picture;
                }
            } else {
                EXPECT_NE(art::FindPicture(sprite->picture), nullptr) << name << ": " << sprite->picture;
            }
        }
    }
}

// A gummy bear lies under its dirt and under the chips: its picture covers its own cells and no
// more, below the chips' layer, and every one of those cells holds dirt at the start, so nothing of
// the bear shows among the chips until its dirt is cleared.
TEST_F(ShippedBlockers, EveryGummyBearLiesWhollyUnderItsDirtAndUnderTheChips) {
    // The prototype serves both halves of the test: its sprites give the bounds to check, and its
    // Shape gives the cells to look for in each level.
    const Node* prototype = Content::GetPrefab("GummyBear");
    ASSERT_NE(prototype, nullptr);
    const GummyBear* bear = prototype->GetPart<GummyBear>();
    ASSERT_NE(bear, nullptr);
    const float s = GameCamera::SlotOffset();
    const std::vector<Sprite*> pictures = prototype->GetPartsInChildren<Sprite>(true);
    ASSERT_FALSE(pictures.empty());
    for (const Sprite* picture : pictures) {
        EXPECT_LT(picture->sortingLayerID, layers::kChips) << picture->node()->name();
        // From the anchor cell's centre, the shape spans half a cell left and below it and
        // (size - 0.5) cells right and above.
        const Vector3 at = picture->node()->localPosition();
        // An edge may pass its limit by this much before the check fails.
        constexpr float kSlack = 0.02f;
        // Position is the picture's centre, so half its size is taken off for the left and bottom
        // edges and added for the right and top. For a size.x of 2 the limits are -0.5 * s and 1.5
        // * s, exactly two slots wide.
        EXPECT_GE(at.x - picture->size.x * 0.5f, -0.5f * s - kSlack);
        EXPECT_LE(at.x + picture->size.x * 0.5f, (static_cast<float>(bear->size.x) - 0.5f) * s + kSlack);
        EXPECT_GE(at.y - picture->size.y * 0.5f, -0.5f * s - kSlack);
        EXPECT_LE(at.y + picture->size.y * 0.5f, (static_cast<float>(bear->size.y) - 0.5f) * s + kSlack);
    }
    LevelAssistant& levels = world.levels();
    int bears = 0;
    // Level numbers start at 1, so the last one equals the number of designs.
    for (int n = 1; n <= static_cast<int>(levels.designs.size()); ++n) {
        // The level is loaded before its design is read; keep this order.
        levels.loadOneLevel(n);
        const LevelDesign& design = *levels.GetDesign(n);
        for (const BigObjectSettings& big : design.BigObjects()) {
            if (big.content.name != "GummyBear") continue;
            ++bears;
            for (const int2 offset : bear->Shape()) {
                // Shape gives offsets from the anchor: an anchor at (1, 2) with the offset (1, 0)
                // means the cell (2, 2).
                const int2 cell = big.position + offset;
                const auto slot = std::find_if(design.slots.begin(), design.slots.end(),
                                               [&](const SlotSettings& x) { return x.position == cell; });
                // Has to be an ASSERT, because the next check dereferences the iterator.
                ASSERT_NE(slot, design.slots.end()) << "level " << n;
                EXPECT_TRUE(std::any_of(slot->content.begin(), slot->content.end(),
                                        [](const SlotContent& c) { return c.name == "Dirt"; }))
                    << "level " << n << ": the bear's cell (" << cell.x << ", " << cell.y
                    << ") holds no dirt";
            }
        }
    }
    // Guards against an empty pass: with no bear in any level, the dirt checks above would never
    // run.
    EXPECT_GT(bears, 0) << "some shipped level has a gummy bear";
}

TEST_F(ShippedBlockers, EachLayerCountHasItsOwnDrawing) {
    for (const char* base : {"dirt", "glass"}) {
        std::vector<render::Image> images;
        for (int layer = 1; layer <= 3; ++layer)
            images.push_back(
                art::PaintPicture(*art::FindPicture(std::string(base) + "_" + std::to_string(layer)), 0.25f));
        // Compares neighbouring counts only, 1 with 2 and 2 with 3. The index is zero-based, so
        // images[i] shows layer i + 1.
        for (std::size_t i = 1; i < images.size(); ++i) {
            int differing = 0;
            for (int y = 0; y < images[i].Height(); ++y)
                for (int x = 0; x < images[i].Width(); ++x)
                    if (images[i].At(x, y) != images[i - 1].At(x, y)) ++differing;
            // More than a tenth of the pixels must differ. The division is in integers: a 64 by 64
            // picture has 4096 pixels, giving 409, so at least 410 must change.
            EXPECT_GT(differing, images[i].Width() * images[i].Height() / 10)
                << base << " layers " << i << " and " << i + 1;
        }
    }
}

// The reactions of a session, in the order the rule runs them.
struct ReactionRow {
    const char* name;
    // Tells whether a reaction is of the row's class; the lambdas return the dynamic_cast pointer,
    // which converts to true when the cast succeeds.
    std::function<bool(const Reaction*)> is;
    ReactionType type;
    int priority;
};

TEST_F(ShippedBlockers, TheRuleGathersTheReactionsInPriorityOrder) {
    StartAndWait([](LevelDesign&) {});
    const std::vector<ReactionRow> table = {
        {"ingredients", [](const Reaction* r) { return dynamic_cast<const IngredientReaction*>(r); },
         ReactionType::Match, -100},
        {"water", [](const Reaction* r) { return dynamic_cast<const WaterReaction*>(r); }, ReactionType::Move,
         -50},
        {"lava", [](const Reaction* r) { return dynamic_cast<const LavaChipReaction*>(r); },
         ReactionType::Move, 0},
        {"rivers", [](const Reaction* r) { return dynamic_cast<const RiverReaction*>(r); },
         ReactionType::Move, 0},
        {"rockets' targets",
         [](const Reaction* r) { return dynamic_cast<const RocketChip::RocketChipStackCleaner*>(r); },
         ReactionType::Match, 0},
        {"ice", [](const Reaction* r) { return dynamic_cast<const IceReaction*>(r); }, ReactionType::Move, 1},
        {"dynamite", [](const Reaction* r) { return dynamic_cast<const DynamiteReaction*>(r); },
         ReactionType::Move, 200},
    };
    const std::vector<Reaction*>& reactions = session->rule->reactions;
    // Starts below the lowest priority in the table, -100, so the first reaction passes the
    // comparison.
    int last = -1000;
    for (const Reaction* r : reactions) {
        // Equal priorities are accepted, so lava, rivers and rockets' targets, all at 0, may come
        // in any order among themselves.
        EXPECT_GE(r->GetPriority(), last) << "lower priorities run first";
        last = r->GetPriority();
        EXPECT_EQ(dynamic_cast<const SodaGoalReaction*>(r), nullptr) << "no flood goal, no life buoys";
    }
    // Each row must be found somewhere in the list; reactions that have no row are tolerated, and
    // only the first match is examined.
    for (const ReactionRow& row : table) {
        const auto it = std::find_if(reactions.begin(), reactions.end(), row.is);
        ASSERT_NE(it, reactions.end()) << row.name;
        EXPECT_EQ((*it)->GetPriority(), row.priority) << row.name;
        EXPECT_EQ((*it)->GetReactionType(), row.type) << row.name;
    }
}

TEST_F(ShippedBlockers, TheIngredientReactionRunsAgainAfterTheFieldFalls) {
    // Two ingredients stacked on a holder at the foot of the first column.
    StartAndWait([](LevelDesign& design) {
        for (SlotSettings& slot : design.slots) {
            // Leaves just the cells (0, 0) and (0, 1) to be edited.
            if (slot.position.x != 0 || slot.position.y > 1) continue;
            for (SlotContent& c : slot.content)
                if (c.name == "SimpleChip") c = SlotContent("IngredientChip", SlotContent::Type::Chip);
            // Added after the loop over slot.content has ended, since growing the vector inside it
            // would invalidate the iterators.
            if (slot.position.y == 0)
                slot.content.emplace_back("IngredientHolder", SlotContent::Type::Modifier);
        }
    });
    // Checks the set-up: if either cell had held no SimpleChip to replace, fewer than two
    // ingredients would exist and the wait below could not succeed.
    ASSERT_EQ(ILiveContent::Count<IngredientChip>(), 2);
    int collected = 0;
    // The event reports other pieces too, so the cast keeps only ingredients in the count.
    Project::onSlotContentDestroyed().AddListener([&collected](ISlotContent* p) {
        if (dynamic_cast<IngredientChip*>(p)) ++collected;
    });
    // A move that matches nothing: the rule goes on to its reactions.
    session->rule->SetMode(PlayingMode::Matching);
    // Both conditions are needed, as Wait alone would not show that the second ingredient was
    // collected.
    ASSERT_TRUE(scene.RunUntil(
        [&] { return session->rule->GetMode() == PlayingMode::Wait && collected == 2; }, 60 * 30, clock));
    EXPECT_EQ(collected, 2);
    // Reaction → Gravity (the first collected) → Matching → Reaction (run again, the second) → Gravity …
    int reactionsAfterGravity = 0;
    // Starts at 1 because each mode is compared with the one before it. Reaction, Gravity,
    // Matching, Reaction, Gravity counts 2, while a Gravity entered from any mode but Reaction
    // adds nothing.
    for (std::size_t i = 1; i < modes.size(); ++i)
        if (modes[i] == PlayingMode::Gravity && modes[i - 1] == PlayingMode::Reaction)
            ++reactionsAfterGravity;
    EXPECT_GE(reactionsAfterGravity, 2) << "the reaction asked for a fall twice";
}

}  // namespace
}  // namespace cascade
