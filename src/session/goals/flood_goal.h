// FloodGoal: raise the water to the top of the field by destroying float pieces. Chips below the
// surface float upwards; on a deep level the window keeps the surface in its middle.
#pragma once

#include "platform/routine/routine_scheduler.h"
#include "session/goals/target_counter.h"
#include "session/level_goal.h"

namespace cascade {

class FloodGoal : public ILevelGoal, public IDeepLevelGoal {
    CASCADE_PART(FloodGoal)
public:
    static constexpr const char* count_parameter = "count";

    // Authored.
    Handle<TargetCounter> counter;
    Handle<Node> collectionEffect;
    // The float piece whose destruction raises the water.
    Handle<ISlotContent> sodaChip;
    // The water surface picture.
    Handle<Node> sodaLevel;

    // The water level in rows.
    int count = 0;
    Handle<TargetCounter> _counter;

    // The field height in rows (the whole height of a deep level).
    int Target() const;
    // Rows below the surface fall upwards, the surface row holds, rows above fall down.
    void ApplyWaterLevel();

    bool IsComplete() override;
    bool IsFailed() override;
    std::vector<TargetCounter*> GetCurrentCounters(SessionInfo* session) override;
    std::vector<TargetCounter*> GetPreviewCounters(ILevelGoal* goal, const LevelDesign& design,
                                                   const LevelGoalInfo& record, PreviewType type) override;
    void SetInfo(const LevelGoalInfo& record, SessionInfo* session) override;
    void ShowValue(TargetCounter* counter) override;
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, LevelGoalInfo& record) const override;

    DeepLevelDirection GetDirection() const override { return DeepLevelDirection::Up; }
    int ChangeDeepIndex() override;

private:
    static int TargetOf(const LevelDesign& design);
    void OnPrepareToDestroy(ISlotContent* piece);
    void OnLevelStart();
    void StartSurface();
    Routine SurfaceRoutine();

    RoutineHandle surface_;
};

}  // namespace cascade
