// A small field from a level text with test pieces for every goal: a collectable box, an ingredient,
// a float chip, a gummy bear, dirt, and a collection effect that lands after a number of frames.
// Runs on the fixed clock; goals are made as the bake makes them (emit, SetInfo, Initialize).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/simple_chip.h"
#include "content/slot_piece.h"
#include "level/level_design.h"
#include "rules/level_rule.h"
#include "session/goals/target_counter.h"
#include "session/level_goal.h"
#include "session/session_info.h"
#include "support/level_text.h"
#include "support/world_fixture.h"

namespace cascade::testing {

// A destroyable piece of kind K whose destruction takes one frame and that saves nothing.
template <typename K>
class TestPiece : public K, public IDestroyable {
public:
    Routine Destroying() override { co_yield NextFrame{}; }
    int destroyReward() const override { return 1; }
    bool destroying() const override { return ISlotContent::destroying(); }
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
};

// A modifier collected by a collection goal (like glass).
class GoalTestBox : public TestPiece<ISlotModifier> {
    CASCADE_PART(GoalTestBox)
public:
    int destroyReward() const override { return 2; }
};

// An ingredient chip.
class GoalTestIngredient : public TestPiece<IChip>, public IGoalExclusive {
    CASCADE_PART(GoalTestIngredient)
public:
    bool IsCompatibleWithGoal(const ILevelGoal* goal) const override;
};

// A float chip of the flood goal.
class GoalTestFloat : public TestPiece<IChip>, public IColored, public IGoalExclusive {
    CASCADE_PART(GoalTestFloat)
public:
    ItemColor color() const override { return color_; }
    void SetColor(ItemColor c) override { color_ = c; }
    bool IsCompatibleWithGoal(const ILevelGoal* goal) const override;

private:
    ItemColor color_ = ItemColor::Red;
};

// A gummy bear (here a one-cell modifier).
class GoalTestBear : public TestPiece<ISlotModifier>, public IGoalExclusive {
    CASCADE_PART(GoalTestBear)
public:
    int destroyReward() const override { return 10; }
    bool IsCompatibleWithGoal(const ILevelGoal* goal) const override;
};

// Dirt over the bears.
class GoalTestDirt : public TestPiece<ISlotModifier> {
    CASCADE_PART(GoalTestDirt)
};

// A collection effect that lands `frames` frames after it is played, then removes itself.
class GoalTestEffect : public ILiveContent, public IGoalCollectionEffect {
    CASCADE_PART(GoalTestEffect)
public:
    int frames = 10;

    Handle<Node> item;
    Handle<Node> target;
    ItemColor itemColor = ItemColor::Unknown;
    ItemColor tint = ItemColor::Unknown;
    bool played = false;
    std::vector<std::function<void()>> onReach;

    // Every effect the running game played so far, in order.
    static std::vector<Handle<GoalTestEffect>>& played_list();

    void SetItem(Node* source, ItemColor color) override {
        item = source;
        itemColor = color;
    }
    void SetTarget(Node* t) override { target = t; }
    void Repaint(ItemColor color) override { tint = color; }
    void AddOnReach(std::function<void()> action) override { onReach.push_back(std::move(action)); }
    void Play() override;

protected:
    void Update() override;

private:
    int elapsed_ = 0;
};

// The goal tests' level: the stub rule, a fixed colour mask — design colour i is shown as the i-th
// entry: Red→Yellow, Green→Green, Blue→Red, Yellow→Blue — on a 4 × 4 field.
LevelSpec GoalLevel();
// "<slot>" holding the named pieces (a plain chip of `color` when `chipColor` ≥ 0).
std::string SlotText(int x, int y, int chipColor, const std::vector<std::string>& more = {});
// Slots x0..x1 × y0..y1 each with a plain chip of `color`.
std::string Block(int x0, int x1, int y0, int y1, int color);

class GoalFixture : public WorldFixture {
protected:
    GoalFixture();

    // Builds the field, makes the goals from the design's records and starts the level (playing).
    void Start(const LevelSpec& spec);
    // The goal records of the design, as the bake makes them: emitted, set up, then initialized.
    void MakeGoals();
    // What the goal panel does: live counters, subscribed, then filled.
    std::vector<TargetCounter*> Panel();

    template <typename T>
    T* GoalAt(std::size_t index) const {
        return index < session->goals.size() ? dynamic_cast<T*>(session->goals[index].get()) : nullptr;
    }
    // Destroys the piece through its destruction routine and waits until it is gone.
    void Destroy(ISlotContent* piece);
    // Destroys the chip of each cell together and waits until all are gone.
    void DestroyChips(const std::vector<int2>& cells);
    // The cells of the first `n` plain chips of a colour, in slot order.
    std::vector<int2> CellsOf(ItemColor color, int n) const;
    template <typename T>
    T* Piece(int x, int y) const {
        Slot* s = At(x, y);
        if (!s) return nullptr;
        for (ISlotContent* p : s->Content())
            if (T* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }

    LevelRule* rule = nullptr;
    std::shared_ptr<SessionInfo> session;
};

}  // namespace cascade::testing
