// ColorCollectionGoal: collect a number of chips of given colours. Design colour i stands for the
// i-th colour of the session's mask, so one design shows different colours in different runs.
#pragma once

#include <utility>
#include <vector>

#include "session/goals/target_counter.h"
#include "session/level_goal.h"

namespace cascade {

class ColorCollectionGoal : public ILevelGoal {
    CASCADE_PART(ColorCollectionGoal)
public:
    static constexpr const char* targetCount_parameter = "count";
    static constexpr const char* collectionSize_parameter = "count_{0}";
    static constexpr const char* collectionSize_XMLattribute = "count";

    // Authored.
    Handle<TargetCounterColor> counter;
    Handle<Node> collectionEffect;

    // Remaining count per shown colour, in design colour order.
    std::vector<std::pair<ItemColor, int>> colorTarget;
    std::vector<std::pair<ItemColor, Handle<TargetCounterColor>>> colorCounters;

    // The remaining count of a shown colour; absent colours have 0.
    int Remaining(ItemColor color) const;

    bool IsComplete() override;
    bool IsFailed() override;
    std::vector<TargetCounter*> GetCurrentCounters(SessionInfo* session) override;
    std::vector<TargetCounter*> GetPreviewCounters(ILevelGoal* goal, const LevelDesign& design,
                                                   const LevelGoalInfo& record, PreviewType type) override;
    void SetInfo(const LevelGoalInfo& record, SessionInfo* session) override;
    void ShowValue(TargetCounter* counter) override;
    int GetAssess(const Slot* slot) override;
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, LevelGoalInfo& record) const override;

private:
    void OnPrepareToDestroy(ISlotContent* piece);
    TargetCounterColor* CounterOf(ItemColor color) const;
    int* Entry(ItemColor color);
};

}  // namespace cascade
