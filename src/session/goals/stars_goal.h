// StarsGoal: reach the third star. Its counter refreshes whenever a star is reached.
#pragma once

#include "session/goals/target_counter.h"
#include "session/level_goal.h"

namespace cascade {

class StarsGoal : public ILevelGoal {
    CASCADE_PART(StarsGoal)
public:
    // Authored.
    Handle<TargetCounter> counter;

    bool IsComplete() override;
    bool IsFailed() override;
    Event<>* GetControlEvent() override;
    std::vector<TargetCounter*> GetCurrentCounters(SessionInfo* session) override;
    std::vector<TargetCounter*> GetPreviewCounters(ILevelGoal* goal, const LevelDesign& design,
                                                   const LevelGoalInfo& record, PreviewType type) override;
    void ShowValue(TargetCounter* counter) override;
};

}  // namespace cascade
