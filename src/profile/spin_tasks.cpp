/*
 * Stores and restores the moments of the two spin tasks, using the TaskStorage helpers for moments
 * and plain ticks for the zone span. The XML form leaves absent values out, the JSON form writes
 * them as null, and both readers turn absence back into an empty optional. A value of the wrong
 * kind throws.
 */
#include "profile/spin_tasks.h"

#include <stdexcept>

namespace cascade {
namespace {
// A span is stored as its ticks, like a moment.
std::optional<TimeSpan> ReadSpan(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute a = element.attribute(name);
    if (!a) return std::nullopt;
    const auto ticks = DateTimes::ParseTicks(a.value());
    if (!ticks) throw std::runtime_error(std::string("attribute \"") + name + "\" is no tick count");
    return TimeSpan(*ticks);
}
}  // namespace

void DailySpinTask::Serialize(pugi::xml_node element) const {
    TaskStorage::WriteMoment(element, "time", nextFreeSpin);
    // The offset goes out as its tick count: two hours are 72000000000 ticks.
    if (zone) element.append_attribute("zone") = std::to_string(zone->count()).c_str();
}

void DailySpinTask::Deserialize(pugi::xml_node element) {
    // Assigned even when the attribute is absent, so reading clears an earlier value.
    nextFreeSpin = TaskStorage::ReadMoment(element, "time");
    zone = ReadSpan(element, "zone");
}

JsonObject DailySpinTask::SerializeJSON() const {
    JsonObject object;
    object.Set("time", TaskStorage::MomentJson(nextFreeSpin));
    // Both branches are made a JsonValue because a number and nullptr have no common type for the
    // conditional operator.
    object.Set("zone", zone ? JsonValue(zone->count()) : JsonValue(nullptr));
    return object;
}

void DailySpinTask::DeserializeJSON(const JsonValue& object) {
    nextFreeSpin = TaskStorage::MomentFromJson(object, "time");
    const JsonValue* z = object.Find("zone");
    if (!z || z->IsNull()) zone.reset();
    else if (z->IsInt()) zone = TimeSpan(z->AsInt());
    else throw std::runtime_error("\"zone\" is no tick count");
}

void RewardedSpinTask::Serialize(pugi::xml_node element) const { TaskStorage::WriteMoment(element, "time", nextReward); }
void RewardedSpinTask::Deserialize(pugi::xml_node element) { nextReward = TaskStorage::ReadMoment(element, "time"); }

JsonObject RewardedSpinTask::SerializeJSON() const {
    JsonObject object;
    object.Set("time", TaskStorage::MomentJson(nextReward));
    return object;
}

void RewardedSpinTask::DeserializeJSON(const JsonValue& object) {
    nextReward = TaskStorage::MomentFromJson(object, "time");
}

}  // namespace cascade
