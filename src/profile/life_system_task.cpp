/*
 * Runs the lives on the trusted clock as a chain of calls: OnStart picks the first moment, and
 * Tick settles what has passed and books the next. Tick looks at an unlimited span first, then at
 * full lives, then at the refill countdown. The counts stay in the owner's inventory and are read
 * anew through the weak pointer; the task itself keeps the moments and the period.
 */
#include "profile/life_system_task.h"

#include <algorithm>
#include <cmath>

#include "profile/current_user.h"
#include "profile/notifications.h"
#include "profile/profile_assistant.h"
#include "profile/true_time.h"
#include "session/project.h"

namespace cascade {

TimeSpan LifeSystemTask::RefillPeriod() {
    const Project* project = Project::main();
    const int minutes = project ? project->refilling_time : 30;
    // With a period of zero Tick would pay out all missing lives at once, and GetLifeProgression
    // would divide by zero.
    return std::chrono::duration_cast<TimeSpan>(std::chrono::minutes(std::max(1, minutes)));
}

int LifeSystemTask::Lives() const {
    const auto owner = user.lock();
    return owner ? (*owner)[lifeID] : 0;
}

int LifeSystemTask::Ceiling() const {
    const auto owner = user.lock();
    return owner ? (*owner)[slotID] : 0;
}

void LifeSystemTask::SetLives(int count) {
    if (const auto owner = user.lock()) owner->Set(lifeID, count);
}

void LifeSystemTask::WriteProfile() {
    if (const auto owner = user.lock()) owner->Save();
}

std::optional<ScheduledTask::NextCall> LifeSystemTask::OnStart(DateTime now) {
    cooldownTime = RefillPeriod();
    // Full lives are looked at again after a second, because BurnLife books no call itself: the
    // next Tick sees the missing life and starts the countdown.
    if (Lives() >= Ceiling()) return NextCall::At(now + DateTimes::SecondsSpan(1.0), [this] { Tick(); });
    if (unlimitedLivesEnd) return NextCall::At(*unlimitedLivesEnd, [this] { Tick(); });
    if (!nextLifeTime) {
        nextLifeTime = now + cooldownTime;
        WriteProfile();
    }
    UpdateNotification();
    return NextCall::At(*nextLifeTime, [this] { Tick(); });
}

void LifeSystemTask::Tick() {
    const auto owner = user.lock();
    // A task whose profile is gone or no longer current takes itself off the clock here, before it
    // changes or stores anything.
    if (!owner || owner.get() != CurrentUser::main()) {
        TrueTime::Unschedule(this);
        return;
    }
    const DateTime now = TrueTime::Now();
    if (unlimitedLivesEnd) {
        if (*unlimitedLivesEnd <= now) {
            unlimitedLivesEnd.reset();
            SetNextCall(1.0, [this] { Tick(); });
        } else {
            SetNextCall(*unlimitedLivesEnd, [this] { Tick(); });
            UpdateNotification();
        }
        WriteProfile();
        return;
    }
    if (Lives() >= Ceiling()) {
        // This path skips WriteProfile, as it repeats every second while lives are full.
        nextLifeTime.reset();
        SetNextCall(1.0, [this] { Tick(); });
        return;
    }
    if (nextLifeTime) {
        int earned = 0;
        const int lives = Lives();
        const int ceiling = Ceiling();
        // Pays out the periods that have passed. With a 30-minute period, 1 life of 5, a next life
        // due at 12:00 and the time now 13:10, the moment moves to 13:30 and three lives are
        // earned. Stepping from the due moment, not from now, keeps the 10 minutes already waited.
        while (*nextLifeTime < now && lives + earned < ceiling) {
            *nextLifeTime += cooldownTime;
            ++earned;
        }
        if (earned > 0) SetLives(lives + earned);
        // Reaching the ceiling ends the countdown, so the next lost life waits a full period.
        if (Lives() >= ceiling) nextLifeTime.reset();
        UpdateNotification();
    } else {
        nextLifeTime = now + cooldownTime;
        UpdateNotification();
    }
    if (!nextLifeTime) {
        SetNextCall(1.0, [this] { Tick(); });
        return;
    }
    SetNextCall(*nextLifeTime, [this] { Tick(); });
    WriteProfile();
}

bool LifeSystemTask::HasLife() const {
    if (ProfileAssistant::EndlessLives()) return true;
    return GetUnlimitedHours() > 0 || Lives() > 0;
}

void LifeSystemTask::BurnLife(bool write) {
    if (ProfileAssistant::EndlessLives()) return;
    if (TrueTime::IsKnown() && unlimitedLivesEnd) return;
    const int lives = Lives();
    if (lives > 0) SetLives(lives - 1);
    if (write) WriteProfile();
    UpdateNotification();
}

void LifeSystemTask::Refuel() {
    const int ceiling = Ceiling();
    if (Lives() < ceiling) SetLives(ceiling);
    nextLifeTime.reset();
    // Tick reads the trusted time, so it runs only when that is known; it books the next call for
    // the new state.
    if (TrueTime::IsKnown()) Tick();
    WriteProfile();
    UpdateNotification();
}

void LifeSystemTask::SetUnlimitedLives(double hours) {
    if (!TrueTime::IsKnown()) return;  // a span needs the trusted time to start from
    // Counts from now, so a new span replaces a running one and is not added to it. It is set
    // before Refuel, whose Tick then books the call for the span's end.
    unlimitedLivesEnd = TrueTime::Now() + std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double, std::ratio<3600>>(hours));
    Refuel();
}

double LifeSystemTask::GetUnlimitedHours() const {
    if (!TrueTime::IsKnown() || !unlimitedLivesEnd) return 0.0;
    return std::chrono::duration<double, std::ratio<3600>>(*unlimitedLivesEnd - TrueTime::Now()).count();
}

std::string LifeSystemTask::GetTimer() const {
    TimeSpan span{0};
    if (GetUnlimitedHours() > 0) {
        span = *unlimitedLivesEnd - TrueTime::Now();
    } else {
        if (!TrueTime::IsKnown() || !nextLifeTime) return "...";
        span = cooldownTime;
        if (Lives() < Ceiling() && *nextLifeTime > TrueTime::Now()) span = *nextLifeTime - TrueTime::Now();
    }
    return DateTimes::FormatTimer(span);
}

float LifeSystemTask::GetLifeProgression() const {
    if (!TrueTime::IsKnown()) return 0.0f;
    const DateTime now = TrueTime::Now();
    if (!nextLifeTime || Lives() >= Ceiling() || *nextLifeTime <= now) return 1.0f;
    const double left = std::chrono::duration<double, std::ratio<60>>(*nextLifeTime - now).count();
    const double period = std::chrono::duration<double, std::ratio<60>>(cooldownTime).count();
    // With 20 of 30 minutes left this gives about 0.33. The clamp holds it at 0 when a stored
    // moment lies further ahead than the current period.
    return static_cast<float>(std::clamp(1.0 - left / period, 0.0, 1.0));
}

void LifeSystemTask::UpdateNotification() {
    if (unlimitedLivesEnd || !nextLifeTime) {
        Notifications::CancelNotification(notificationName);
        return;
    }
    // The periods still to wait after the next life until lives are full. With 2 of 5 lives, a
    // next life at 12:00 and 30 minutes each, missing is 2 and the notification falls at 13:00.
    const int missing = std::max(0, Ceiling() - Lives() - 1);
    Notifications::ScheduleNotificationUTC(notificationName, *nextLifeTime + cooldownTime * missing,
                                           ProfileAssistant::Phrase("notifications/lives-title"),
                                           ProfileAssistant::Phrase("notifications/lives-message"));
}

void LifeSystemTask::Serialize(pugi::xml_node element) const {
    TaskStorage::WriteMoment(element, "time", nextLifeTime);
    TaskStorage::WriteMoment(element, "unlimited", unlimitedLivesEnd);
}

void LifeSystemTask::Deserialize(pugi::xml_node element) {
    nextLifeTime = TaskStorage::ReadMoment(element, "time");
    unlimitedLivesEnd = TaskStorage::ReadMoment(element, "unlimited");
}

JsonObject LifeSystemTask::SerializeJSON() const {
    JsonObject object;
    object.Set("time", TaskStorage::MomentJson(nextLifeTime));
    object.Set("unlimited", TaskStorage::MomentJson(unlimitedLivesEnd));
    return object;
}

void LifeSystemTask::DeserializeJSON(const JsonValue& object) {
    nextLifeTime = TaskStorage::MomentFromJson(object, "time");
    unlimitedLivesEnd = TaskStorage::MomentFromJson(object, "unlimited");
}

}  // namespace cascade
