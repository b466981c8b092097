// The spin wheel's two timed tasks as the profile keeps them: the daily free spin ("dailyspin") and
// the spin for watching an advert ("rewardedspin"). Their moments are stored and read back; until
// the spin wheel plays them they plan nothing, so the trusted clock lets them go at once.
#pragma once

#include <memory>
#include <optional>

#include "profile/scheduled_task.h"

namespace cascade {

class CurrentUser;

class DailySpinTask final : public ScheduledTask {
public:
    explicit DailySpinTask(std::weak_ptr<CurrentUser> owner) : ScheduledTask("DailySpin"), user(std::move(owner)) {}
    std::weak_ptr<CurrentUser> user;
    std::optional<DateTime> nextFreeSpin;  // local
    std::optional<TimeSpan> zone;          // the UTC offset nextFreeSpin was computed in

    std::optional<NextCall> OnStart(DateTime) override { return std::nullopt; }
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element) override;
    JsonObject SerializeJSON() const override;
    void DeserializeJSON(const JsonValue& object) override;
};

class RewardedSpinTask final : public ScheduledTask {
public:
    explicit RewardedSpinTask(std::weak_ptr<CurrentUser> owner) : ScheduledTask("RewardedSpin"), user(std::move(owner)) {}
    std::weak_ptr<CurrentUser> user;
    std::optional<DateTime> nextReward;

    std::optional<NextCall> OnStart(DateTime) override { return std::nullopt; }
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element) override;
    JsonObject SerializeJSON() const override;
    void DeserializeJSON(const JsonValue& object) override;
};

}  // namespace cascade
