// The field's visual feedback in a rendered game: a match bursts and shows its score where it hit,
// the effects go when their clips end, and the idle hint lights a glow behind the hinted chips that
// the next swap puts out.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/content_presentation.h"
#include "content/slot_piece.h"
#include "field/slot.h"
#include "platform/render/sprite.h"
#include "platform/render/world_text.h"
#include "platform/scene/node.h"
#include "view/effect_parts.h"
#include "view/field_effects.h"
#include "view/game_view.h"
#include "view/level_shot.h"

namespace cascade::testing {
namespace {

// Uses EXPECT because a gtest ASSERT returns without a value and cannot stand in a function that
// returns one. After a failure the shot is still returned, so the caller goes on with a field that
// may not be at rest.
std::unique_ptr<LevelShot> RestingShot(int level) {
    ShotOptions options;
    options.level = level;
    options.seed = 3;
    auto shot = std::make_unique<LevelShot>(options);
    std::string error;
    EXPECT_TRUE(shot->PlayToRest(error)) << error;
    return shot;
}

// Looks at direct children only and leaves out nodes already being destroyed, which can still be
// in the list of children. The pointers don't own the nodes, so use them before the game runs on.
std::vector<const Node*> EffectsNamed(const FieldEffects& effects, std::string_view name) {
    std::vector<const Node*> out;
    for (const auto& child : effects.node()->children())
        if (child->name() == name && !child->isBeingDestroyed()) out.push_back(child.get());
    return out;
}

TEST(FieldEffectsTest, AMatchBurstsAndShowsItsScoreWhereItHitThenTheEffectsGo) {
    auto shot = RestingShot(1);
    FieldEffects* effects = shot->view().effects();
    ASSERT_NE(effects, nullptr);
    struct Shown {
        Vector3 position;
        int score;
        std::vector<std::string> labels;  // the pop-ups' texts just after this one was emitted
    };
    std::vector<Shown> shown;
    // A copy, not a reference: the hook is replaced next, and the wrapper must call the earlier
    // function rather than itself.
    const auto original = Slot::showScore();
    Slot::showScore() = [&](Vector3 position, const std::string& text, ItemColor color, float scale) {
        // The earlier function runs first so that its pop-up is already among the children when
        // the labels are read. The newest is then the last, which is what labels.back() is checked
        // for below.
        original(position, text, color, scale);
        Shown s{position, std::stoi(text), {}};
        for (const Node* popup : EffectsNamed(*effects, "ScorePopup"))
            s.labels.push_back(popup->GetPartInChildren<WorldText>()->text);
        shown.push_back(s);
    };
    int bursts = 0;
    // Frames are played one at a time and the largest count is kept, because bursts come and go
    // and a single look at the end could miss the peak.
    for (int frame = 0; frame < 40; ++frame) {
        shot->PlayOn(1, true);
        bursts = std::max(bursts, static_cast<int>(EffectsNamed(*effects, "ChipBurst").size()));
    }
    ASSERT_FALSE(shown.empty()) << "the automatic player's first move matches";
    for (const Shown& s : shown) {
        EXPECT_GT(s.score, 0);
        EXPECT_EQ(s.score % 10, 0);
        EXPECT_EQ(s.labels.back(), std::to_string(s.score));
    }
    EXPECT_GE(bursts, 3) << "one burst per destroyed chip of the match";
    EXPECT_GT(effects->playing(), 0);

    // The wrapper holds references to this test's local variables, so it must not stay in the hook
    // after the test ends.
    Slot::showScore() = original;
    std::string error;
    ASSERT_TRUE(shot->PlayToRest(error)) << error;
    EXPECT_EQ(effects->playing(), 0);
    EXPECT_TRUE(EffectsNamed(*effects, "ChipBurst").empty());
    EXPECT_TRUE(EffectsNamed(*effects, "ScorePopup").empty());
}

// The chips whose glow is lit, and whether each of them is flashing.
struct Glows {
    // The overlap is counted apart from the two totals because equal totals alone don't prove that
    // the same chips are meant.
    int lit = 0;
    int litAndFlashing = 0;
    int flashing = 0;
};

// Slots without a chip, chips that are not ISlotContent and pieces without a "Glow" node are
// passed over. A missing animator counts as not flashing.
Glows CountGlows() {
    Glows g;
    for (const Slot* slot : Slot::all()) {
        const auto* piece = slot->chip() ? dynamic_cast<const ISlotContent*>(slot->chip()) : nullptr;
        if (!piece) continue;
        const Node* glow = piece->node()->Find("Glow");
        if (!glow) continue;
        const ContentAnimator* animator = piece->animator.get();
        const bool flashing = animator && animator->IsPlaying("Flashing");
        // Both conditions are needed: an active glow with zero alpha can't be seen, and neither
        // can an inactive one with a colour. A node named "Glow" must carry a Sprite, since the
        // result is used without a check.
        const bool lit = glow->activeSelf() && glow->GetPart<Sprite>()->color.a > 0.0f;
        g.lit += lit;
        g.flashing += flashing;
        g.litAndFlashing += lit && flashing;
    }
    return g;
}

TEST(FieldEffectsTest, TheIdleHintLightsAGlowOnItsChipsThatTheNextSwapPutsOut) {
    auto shot = RestingShot(1);
    EXPECT_EQ(CountGlows().lit, 0);
    // At 60 frames a second this is 615 frames, or 10.25 s. Passing false keeps the automatic
    // player from moving, which would end the idle time.
    shot->PlayOn(60 * 10 + 15, false);  // past the rule's 10 s idle delay
    const Glows hinted = CountGlows();
    EXPECT_GE(hinted.flashing, 3);
    EXPECT_EQ(hinted.lit, hinted.flashing);
    // With the line above, this shows that the lit and the flashing chips are the same ones. Three
    // lit and three flashing with two in common would pass the first check and fail here.
    EXPECT_EQ(hinted.litAndFlashing, hinted.flashing);

    shot->PlayOn(30, true);  // the automatic player swaps
    EXPECT_EQ(CountGlows().lit, 0);
}

// The colour is the base times the tint, channel by channel, whichever is set first. A new tint
// replaces the old one instead of piling up: alpha goes from 0.5 back to 1, and red becomes 1 x
// 0.5.
TEST(FieldEffectsTest, EffectTintsMultiplyTheColourTheEffectWasGiven) {
    EffectSprite sprite;
    sprite.SetTint({1.0f, 1.0f, 1.0f, 0.5f});
    sprite.SetBaseColor({1.0f, 0.5f, 0.2f, 1.0f});
    EXPECT_EQ(sprite.color, (Color{1.0f, 0.5f, 0.2f, 0.5f}));
    sprite.SetTint({0.5f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(sprite.color, (Color{0.5f, 0.5f, 0.2f, 1.0f}));
    EXPECT_EQ(sprite.tint(), (Color{0.5f, 1.0f, 1.0f, 1.0f}));
    EffectText text;
    text.SetBaseColor({0.2f, 0.4f, 0.6f, 1.0f});
    text.SetTint({1.0f, 1.0f, 1.0f, 0.25f});
    EXPECT_EQ(text.color, (Color{0.2f, 0.4f, 0.6f, 0.25f}));
}

}  // namespace
}  // namespace cascade::testing
