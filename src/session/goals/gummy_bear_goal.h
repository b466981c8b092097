// GummyBearGoal: free every gummy bear. A gummy bear is a piece that declares itself compatible with
// this goal (IGoalExclusive); it lies under dirt, which the automatic player is told to clear.
#pragma once

#include <string>
#include <vector>

#include "session/goals/target_counter.h"
#include "session/level_goal.h"

namespace cascade {

class GummyBearGoal : public ILevelGoal {
    CASCADE_PART(GummyBearGoal)
public:
    // Authored.
    Handle<TargetCounter> counter;
    Handle<Node> collectionEffect;
    // The class of the dirt that covers the bears (pieces of it or of a derived class count).
    std::string dirtClass = "Dirt";

    Handle<TargetCounter> _counter;

    bool IsBear(const ISlotContent* piece) const;
    // Live bears that are not already being freed.
    std::vector<ISlotContent*> LiveBears() const;
    // A freed bear flies its icon to the counter; the counter refreshes when it lands.
    void CollectionEffect(ISlotContent* bear, Node* icon);

    bool IsComplete() override;
    bool IsFailed() override;
    std::vector<TargetCounter*> GetCurrentCounters(SessionInfo* session) override;
    std::vector<TargetCounter*> GetPreviewCounters(ILevelGoal* goal, const LevelDesign& design,
                                                   const LevelGoalInfo& record, PreviewType type) override;
    void SetInfo(const LevelGoalInfo& record, SessionInfo* session) override;
    void ShowValue(TargetCounter* counter) override;
    int GetAssess(const Slot* slot) override;
};

}  // namespace cascade
