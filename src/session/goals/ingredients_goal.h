// IngredientsGoal: bring ingredient chips down and out. An ingredient is a chip that declares itself
// compatible with this goal (IGoalExclusive); it is counted when it is destroyed.
#pragma once

#include "session/goals/target_counter.h"
#include "session/level_goal.h"

namespace cascade {

class IngredientsGoal : public ILevelGoal {
    CASCADE_PART(IngredientsGoal)
public:
    static constexpr const char* targetCount_parameter = "target";
    static constexpr const char* activeCount_parameter = "active";

    // Ingredients still to bring down, and how many may be on the field at once (read by ingredient
    // generation); shared by every instance.
    static int& targetCount();
    static int& activeCount();

    // Authored.
    Handle<TargetCounter> counter;
    Handle<Node> collectionEffect;

    Handle<TargetCounter> _counter;

    // A chip that belongs with this goal.
    bool IsIngredient(const ISlotContent* piece) const;

    bool IsComplete() override;
    bool IsFailed() override;
    std::vector<TargetCounter*> GetCurrentCounters(SessionInfo* session) override;
    std::vector<TargetCounter*> GetPreviewCounters(ILevelGoal* goal, const LevelDesign& design,
                                                   const LevelGoalInfo& record, PreviewType type) override;
    void SetInfo(const LevelGoalInfo& record, SessionInfo* session) override;
    void ShowValue(TargetCounter* counter) override;
    // Clearing a slot lets the ingredients above it move down: the nearest weighs most.
    int GetAssess(const Slot* slot) override;
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, LevelGoalInfo& record) const override;

private:
    void OnDestroyed(ISlotContent* piece);
};

}  // namespace cascade
