// ScheduledTask: a timed task of the player's profile. The trusted clock (TrueTime) calls it back at
// the moment it plans (`nextCall`), it keeps its moments in the profile across launches, and it
// re-plans itself each time it is called. The lives refill and the spin wheel's tasks are ones.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "core/json.h"
#include "profile/date_time.h"

namespace cascade {

class ScheduledTask : public std::enable_shared_from_this<ScheduledTask> {
public:
    struct NextCall {
        DateTime time;
        std::function<void()> action;

        static NextCall At(DateTime moment, std::function<void()> action) { return {moment, std::move(action)}; }
        // From trusted now; the trusted time must be known.
        static NextCall After(TimeSpan span, std::function<void()> action);
        // Rounded to whole milliseconds first.
        static NextCall AfterSeconds(double seconds, std::function<void()> action);
        // Runs `action` at once, while the plan is made; the plan is due at the earliest moment.
        static NextCall Immediate(std::function<void()> action);
    };

    explicit ScheduledTask(std::string name = {}) : uniqueID(std::move(name)) {}
    virtual ~ScheduledTask() = default;

    std::string uniqueID;              // the trusted clock keeps one scheduled task per name
    std::optional<NextCall> nextCall;  // absent: nothing more to do

    // The first plan, made when the task is scheduled.
    virtual std::optional<NextCall> OnStart(DateTime now) = 0;
    virtual void Serialize(pugi::xml_node) const {}
    virtual void Deserialize(pugi::xml_node) {}
    virtual JsonObject SerializeJSON() const { return {}; }
    virtual void DeserializeJSON(const JsonValue&) {}

    void Initialize(DateTime now) { nextCall = OnStart(now); }
    // Every frame while scheduled: runs the planned action once it is due; an error in it is logged.
    void Update(DateTime now);

    void SetNextCall(DateTime moment, std::function<void()> action) { nextCall = NextCall::At(moment, std::move(action)); }
    void SetNextCall(TimeSpan span, std::function<void()> action) { nextCall = NextCall::After(span, std::move(action)); }
    void SetNextCall(double seconds, std::function<void()> action) {
        nextCall = NextCall::AfterSeconds(seconds, std::move(action));
    }
};

// The stored form of optional moments: an attribute of ticks, written only when present; a JSON
// number of ticks or null.
namespace TaskStorage {
void WriteMoment(pugi::xml_node element, const char* name, const std::optional<DateTime>& moment);
// Throws std::runtime_error when the attribute is there but no tick count.
std::optional<DateTime> ReadMoment(pugi::xml_node element, const char* name);
JsonValue MomentJson(const std::optional<DateTime>& moment);
// Throws std::runtime_error for a value that is neither null nor a number.
std::optional<DateTime> MomentFromJson(const JsonValue& object, const char* name);
}  // namespace TaskStorage

}  // namespace cascade
