// CurrentUser: the local player's profile — inventory, level statistics, identity and the three
// timed tasks (lives, daily spin, rewarded spin). One is current in a running game (`main`); all game
// code reads and changes the profile through it. Its stored form is XML (Serialize); a JSON form
// (SerializeJSON) carries the part that travels to the online service.
//
//   CurrentUser& user = *CurrentUser::main();
//   user.Set(ItemID::coin, user[ItemID::coin] + 100);   // sends "Item Count Changed"
//   user.Save();
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "profile/date_time.h"
#include "profile/item_id.h"
#include "profile/user.h"

namespace cascade {

class LifeSystemTask;
class DailySpinTask;
class RewardedSpinTask;

class CurrentUser final : public User, public std::enable_shared_from_this<CurrentUser> {
public:
    // A new profile: this device's id, nothing held, nothing played, fresh tasks.
    static std::shared_ptr<CurrentUser> Make();

    // The running game's profile; null before the profile manager has loaded one.
    static CurrentUser* main();
    static std::shared_ptr<CurrentUser> mainShared();
    // Makes `user` current and hands its tasks to the trusted clock (lives, daily spin, rewarded spin).
    static void SetMain(std::shared_ptr<CurrentUser> user);

    std::shared_ptr<LifeSystemTask> lifeSystem;
    std::shared_ptr<DailySpinTask> dailySpin;
    std::shared_ptr<RewardedSpinTask> rewardedSpin;
    std::string userID;
    std::string hardwareID;
    long long nTotalScore = 0;
    std::map<int, int> inventory;  // by ItemID number; numbers that name no kind are kept as they are
    int sessionCount = 0;
    std::optional<DateTime> lastSave;

    // The count of an item; a first read stores its first-start count (0 for an item the first-start
    // inventory does not list).
    int operator[](ItemID item);
    // The one item-count writer: sends "Item Count Changed" when the count changes. Stores nothing.
    void Set(ItemID item, int count);

    void Save();

    pugi::xml_document Serialize() const;
    // The stored text: the indented element, no declaration.
    std::string SerializeText() const;
    // A new profile when any part of the element is missing or malformed.
    static std::shared_ptr<CurrentUser> Deserialize(pugi::xml_node element);
    // The same, but null (and why) for a malformed element.
    static std::shared_ptr<CurrentUser> TryDeserialize(pugi::xml_node element, std::string* problem);
    std::string SerializeJSON() const;
    static std::shared_ptr<CurrentUser> DeserializeJSON(std::string_view text);

    void UpdateLevelStatistic(int levelNumber, const std::function<void(LevelStatistic&)>& change);

    bool IsEmpty() const;
    bool CompareTo(const CurrentUser& other) const;

private:
    CurrentUser() = default;
    void MakeTasks();
    // Throws std::runtime_error on the first malformed part.
    static std::shared_ptr<CurrentUser> Read(pugi::xml_node element);
    static std::shared_ptr<CurrentUser> ReadJSON(std::string_view text);
};

}  // namespace cascade
