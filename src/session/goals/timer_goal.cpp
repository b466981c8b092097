/*
 * Runs a countdown routine that checks once a second whether the other goals are met or the time
 * is up. SetInfo starts it; completion ends it with a last counter refresh, and failure hands the
 * level to the rule for target checking.
 */
#include "session/goals/timer_goal.h"

#include <fmt/format.h>

#include "content/content_presentation.h"
#include "level/level_goal_info.h"
#include "rules/level_rule.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(TimerGoal, ILevelGoal, [](auto& f) { f.Add("counter", &TimerGoal::counter); })

std::string TimerGoal::TimerFormat(int seconds) {
    if (seconds < 0) seconds = 0;
    // Minutes are not split into hours: 3600 seconds give "60:00".
    return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

LevelRule* TimerGoal::Rule() {
    // The session's own rule comes first; the current rule is only the fallback.
    if (const SessionInfo* session = SessionInfo::current())
        if (LevelRule* rule = session->rule.get()) return rule;
    return LevelRule::current();
}

void TimerGoal::SetInfo(const LevelGoalInfo& record, SessionInfo*) {
    time = RequiredInt(record, timer_parameter);
    complete = false;
    // Stops an earlier countdown, as two routines would take two seconds off per second.
    timer_.Stop();
    if (node() && node()->activeInHierarchy()) timer_ = StartRoutine(Timer());
}

Routine TimerGoal::Timer() {
    co_yield WaitSeconds{1.0};
    while (true) {
        // Checked before the time is lowered, so "0:00" stays visible for one wait before the goal
        // is handled as failed.
        if (IsComplete()) {
            ForceUpdateCounters();
            co_return;
        }
        if (IsFailed()) {
            time = 0;
            // A stateless wait: the rule is looked up on every check, so a rule that is gone ends it.
            co_yield WaitUntil{[] {
                const LevelRule* r = Rule();
                return !r || r->GetMode() == PlayingMode::Wait;
            }};
            // Set only after the rule has reached Wait, so another mode is not cut short.
            if (LevelRule* r = Rule()) r->SetMode(PlayingMode::TargetChecking);
            co_return;
        }
        // While the session is not playing the loop keeps waiting but takes no time off.
        if (const SessionInfo* session = SessionInfo::current(); session && session->isPlaying) {
            --time;
            // Tested after the decrement, so the first tick sounds with 10 seconds left.
            if (time < 11)
                if (const ContentSound* s = sound.get()) s->Play("TickTock");
            ForceUpdateCounters();
        }
        co_yield WaitSeconds{1.0};
    }
}

bool TimerGoal::IsComplete() {
    // Once latched, the result holds even if another goal becomes incomplete again; only SetInfo
    // resets it.
    if (complete) return true;
    const SessionInfo* session = SessionInfo::current();
    if (!session) return false;
    // With no other goal to wait for, the loop finds no objection and the timer is complete.
    for (const Handle<ILevelGoal>& other : session->goals) {
        ILevelGoal* goal = other.get();
        // Other timers only mirror the rest, and asking them back would never end.
        if (!goal || goal == this || dynamic_cast<TimerGoal*>(goal)) continue;
        if (!goal->IsComplete()) return false;
    }
    complete = true;
    return true;
}

bool TimerGoal::IsFailed() { return !IsComplete() && time < 1; }

std::vector<TargetCounter*> TimerGoal::GetCurrentCounters(SessionInfo*) {
    TargetCounter* c = MakeCounter(counter.get());
    if (!c) return {};
    return {c};
}

std::vector<TargetCounter*> TimerGoal::GetPreviewCounters(ILevelGoal* goal, const LevelDesign&,
                                                          const LevelGoalInfo& record, PreviewType type) {
    TargetCounter* c = MakePreviewCounter(counter.get(), goal, type, TimerFormat(OptionalInt(record, timer_parameter)));
    if (!c) return {};
    return {c};
}

void TimerGoal::ShowValue(TargetCounter* shown) {
    if (!shown) return;
    if (IsComplete()) shown->Complete();
    else shown->ShowValue(TimerFormat(time));
}

void TimerGoal::Serialize(pugi::xml_node element) const { element.append_attribute(timer_parameter).set_value(time); }

void TimerGoal::Deserialize(pugi::xml_node element, LevelGoalInfo& record) const {
    record.Parameter(timer_parameter).SetInt(LevelXml::RequiredInt(element, timer_parameter));
}

}  // namespace cascade
