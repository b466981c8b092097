// TimerGoal: a time limit on the game clock. It is complete once every other goal is, and fails when
// the time runs out first; the last ten seconds tick audibly.
#pragma once

#include <string>

#include "platform/routine/routine.h"
#include "session/goals/target_counter.h"
#include "session/level_goal.h"

namespace cascade {

class LevelRule;

class TimerGoal : public ILevelGoal {
    CASCADE_PART(TimerGoal)
public:
    static constexpr const char* timer_parameter = "timer";

    // Authored.
    Handle<TargetCounter> counter;

    // Seconds left.
    int time = 0;
    // Latch of IsComplete.
    bool complete = false;

    // "1:05" for 65 seconds; a negative time shows as "0:00".
    static std::string TimerFormat(int seconds);

    bool IsComplete() override;
    bool IsFailed() override;
    std::vector<TargetCounter*> GetCurrentCounters(SessionInfo* session) override;
    std::vector<TargetCounter*> GetPreviewCounters(ILevelGoal* goal, const LevelDesign& design,
                                                   const LevelGoalInfo& record, PreviewType type) override;
    // Also starts the timer routine.
    void SetInfo(const LevelGoalInfo& record, SessionInfo* session) override;
    void ShowValue(TargetCounter* counter) override;
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, LevelGoalInfo& record) const override;

private:
    Routine Timer();
    static LevelRule* Rule();

    RoutineHandle timer_;
};

}  // namespace cascade
