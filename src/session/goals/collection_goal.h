// CollectionGoal: collect a number of pieces made from one prototype, or clear every such piece.
// On a deep level the window follows the target pieces downwards.
#pragma once

#include <vector>

#include "session/goals/target_counter.h"
#include "session/level_goal.h"

namespace cascade {

class CollectionGoal : public ILevelGoal, public IDeepLevelGoal {
    CASCADE_PART(CollectionGoal)
public:
    static constexpr const char* count_parameter = "count";

    // Authored.
    Handle<TargetCounter> counter;
    Handle<Node> collectionEffect;
    Handle<ISlotContent> target;
    bool toDestroyAllTargets = false;

    int count = 0;
    Handle<TargetCounter> _counter;

    // Live pieces of the target prototype, with or without those already being destroyed.
    std::vector<ISlotContent*> LiveTargets(bool includeDestroying) const;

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

    DeepLevelDirection GetDirection() const override { return DeepLevelDirection::Down; }
    int ChangeDeepIndex() override;

private:
    bool IsTarget(const ISlotContent* piece) const;
    void OnPrepareToDestroy(ISlotContent* piece);
};

}  // namespace cascade
