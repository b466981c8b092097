#include "session/project.h"

#include "platform/random.h"

namespace cascade {

CASCADE_REGISTER_PART(Project, Part, [](auto& f) {
    f.Add("chip_acceleration", &Project::chip_acceleration)
        .Add("chip_max_velocity", &Project::chip_max_velocity)
        .Add("chip_start_velosity", &Project::chip_start_velosity)
        .Add("explosion_multiplier", &Project::explosion_multiplier)
        .Add("refilling_time", &Project::refilling_time)
        .Add("slot_offset", &Project::slot_offset)
        .Add("music_volume_max", &Project::music_volume_max)
        .Add("iosAppID", &Project::iosAppID)
        .Add("storePage", &Project::storePage)
        .Add("ratePage", &Project::ratePage)
        .Add("fallbackPage", &Project::fallbackPage);
})

void Project::DrawRandomSeed() { randomSeed = Random::engine().Range(9, 999); }

void Project::ClearDelegates() {
    onReleaseStack.RemoveAllListeners();
    onStartFillingStack.RemoveAllListeners();
    onSlotContentDestroyed.RemoveAllListeners();
    onSomeContentDestroyed.RemoveAllListeners();
    onSlotContentPrepareToDestroy.RemoveAllListeners();
    onChipCrush.RemoveAllListeners();
    onStartWaitingNextMove.RemoveAllListeners();
    onLevelCreate.RemoveAllListeners();
    onLevelStart.RemoveAllListeners();
    onLevelComplete.RemoveAllListeners();
    onLevelEnd.RemoveAllListeners();
    onLevelFailed.RemoveAllListeners();
    onLevelClose.RemoveAllListeners();
    onAllTargetsIsReached.RemoveAllListeners();
    onScoreChanged.RemoveAllListeners();
    onReachedTheStar.RemoveAllListeners();
    onSuperMatch.RemoveAllListeners();
    onStackCountChanged.RemoveAllListeners();
    onSwapSuccess.RemoveAllListeners();
    onHitSolution.RemoveAllListeners();
    onPlayingModeChanged.RemoveAllListeners();
}

}  // namespace cascade
