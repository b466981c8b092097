/*
 * Runs a task's planned action when the clock's time reaches it, and converts moments to and from
 * their stored ticks. The clock passes its time to Update each frame; an action keeps the task
 * going by setting a new nextCall, and an empty one makes the next Update ask for removal.
 */
#include "profile/scheduled_task.h"

#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/log.h"
#include "profile/true_time.h"

namespace cascade {

ScheduledTask::NextCall ScheduledTask::NextCall::After(TimeSpan span, std::function<void()> action) {
    // Now throws std::logic_error while the trusted time is unknown.
    return {TrueTime::Now() + span, std::move(action)};
}

ScheduledTask::NextCall ScheduledTask::NextCall::AfterSeconds(double seconds, std::function<void()> action) {
    return After(DateTimes::SecondsSpan(seconds), std::move(action));
}

ScheduledTask::NextCall ScheduledTask::NextCall::Immediate(std::function<void()> action) {
    // The plan keeps its own copy of the action, so an Update that finds this plan still in place
    // runs it again.
    NextCall call{DateTimes::Earliest(), action};
    if (action) action();
    return call;
}

void ScheduledTask::Update(DateTime now) {
    if (!nextCall) {
        TrueTime::Unschedule(this);
        return;
    }
    // A moment equal to now is due. However late the plan is, one Update runs one action.
    if (nextCall->time > now) return;
    // The action usually replaces nextCall; it runs from a copy.
    const std::function<void()> action = nextCall->action;
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        // A plan the failed action did not replace stays due, so the next Update tries it again.
        Log::Error("timed task \"{}\": {}", uniqueID, e.what());
    }
}

namespace TaskStorage {

void WriteMoment(pugi::xml_node element, const char* name, const std::optional<DateTime>& moment) {
    if (moment) element.append_attribute(name) = std::to_string(DateTimes::ToTicks(*moment)).c_str();
}

std::optional<DateTime> ReadMoment(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute a = element.attribute(name);
    if (!a) return std::nullopt;
    const std::optional<std::int64_t> ticks = DateTimes::ParseTicks(a.value());
    if (!ticks || !DateTimes::IsMomentTicks(*ticks))
        throw std::runtime_error(
            fmt::format("attribute \"{}\" of \"{}\" is no tick count", name, element.name()));
    return DateTimes::FromTicks(*ticks);
}

JsonValue MomentJson(const std::optional<DateTime>& moment) {
    if (!moment) return nullptr;
    return DateTimes::ToTicks(*moment);
}

// A missing key and null both read as absent; a fraction throws, as does an integer that
// IsMomentTicks rejects.
std::optional<DateTime> MomentFromJson(const JsonValue& object, const char* name) {
    const JsonValue* value = object.Find(name);
    if (!value || value->IsNull()) return std::nullopt;
    if (!value->IsInt() || !DateTimes::IsMomentTicks(value->AsInt()))
        throw std::runtime_error(fmt::format("\"{}\" is no tick count", name));
    return DateTimes::FromTicks(value->AsInt());
}

}  // namespace TaskStorage
}  // namespace cascade
