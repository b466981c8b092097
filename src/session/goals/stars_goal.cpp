/*
 * Judges completion by the session's score against the third star's threshold, while the counter
 * shows how many stars are missing. It keeps no progress of its own.
 */
#include "session/goals/stars_goal.h"

#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(StarsGoal, ILevelGoal, [](auto& f) { f.Add("counter", &StarsGoal::counter); })

bool StarsGoal::IsComplete() {
    const SessionInfo* session = SessionInfo::current();
    // Without a session the goal is not complete.
    return session && session->score >= session->design().thirdStarScore;
}

bool StarsGoal::IsFailed() { return false; }

Event<>* StarsGoal::GetControlEvent() { return &Project::onReachedTheStar(); }

std::vector<TargetCounter*> StarsGoal::GetCurrentCounters(SessionInfo*) {
    TargetCounter* c = MakeCounter(counter.get());
    if (!c) return {};
    return {c};
}

std::vector<TargetCounter*> StarsGoal::GetPreviewCounters(ILevelGoal* goal, const LevelDesign&, const LevelGoalInfo&,
                                                          PreviewType type) {
    // No star is earned before play, so the preview is fixed at 3.
    TargetCounter* c = MakePreviewCounter(counter.get(), goal, type, "3");
    if (!c) return {};
    return {c};
}

void StarsGoal::ShowValue(TargetCounter* shown) {
    if (!shown) return;
    if (IsComplete()) {
        shown->Complete();
        return;
    }
    const SessionInfo* session = SessionInfo::current();
    // With one star reached this shows 2. Outside play the text stays as it was.
    if (session && session->isPlaying) shown->ShowValue(std::to_string(3 - session->GetStarCount()));
}

}  // namespace cascade
