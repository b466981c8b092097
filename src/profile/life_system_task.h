// The lives: a timed task of the profile. Losing a level or leaving one in play takes a life; lives
// come back one per refill period on the trusted clock, up to the ceiling kept in the inventory
// (lives above it stay, none are added past it); for a span lives can be unlimited.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "profile/item_id.h"
#include "profile/scheduled_task.h"

namespace cascade {

class CurrentUser;

class LifeSystemTask final : public ScheduledTask {
public:
    static constexpr ItemID lifeID = ItemID::life;
    static constexpr ItemID slotID = ItemID::lifeslot;
    static constexpr const char* notificationName = "Lives";

    explicit LifeSystemTask(std::weak_ptr<CurrentUser> owner) : ScheduledTask("Life"), user(std::move(owner)) {}

    TimeSpan cooldownTime = std::chrono::duration_cast<TimeSpan>(std::chrono::minutes(30));
    std::optional<DateTime> nextLifeTime;       // absent while lives are at or above the ceiling
    std::optional<DateTime> unlimitedLivesEnd;  // absent: no unlimited span
    std::weak_ptr<CurrentUser> user;

    std::optional<NextCall> OnStart(DateTime now) override;
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element) override;
    JsonObject SerializeJSON() const override;
    void DeserializeJSON(const JsonValue& object) override;

    bool HasLife() const;
    // Takes a life for a lost or abandoned session; `write` stores the profile at once.
    void BurnLife(bool write = true);
    void Refuel();
    void SetUnlimitedLives(double hours);
    // Hours until the unlimited span ends; 0 without the trusted time or a span; negative once it
    // has passed but is not yet cleared.
    double GetUnlimitedHours() const;
    std::string GetTimer() const;
    float GetLifeProgression() const;
    // Lives at or above the ceiling (whether or not the trusted time is known).
    bool IsFull() const { return Lives() >= Ceiling(); }
    void UpdateNotification();

    // The task's call (public for tests, which drive it without waiting for its moment).
    void Tick();

private:
    int Lives() const;
    int Ceiling() const;
    void SetLives(int count);
    void WriteProfile();
    static TimeSpan RefillPeriod();
};

}  // namespace cascade
