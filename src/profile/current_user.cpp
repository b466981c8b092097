/*
 * Builds, stores and restores the player's profile and keeps track of which one is current.
 * Reading starts from Make, which gives a profile with its tasks attached, and then lays the
 * stored XML or JSON over it; the parse helpers throw on malformed input, and the public readers
 * turn the exception into a new profile or a null. SetMain puts a profile into the world state and
 * hands its tasks to TrueTime, and main finds it there. Item counts and level statistics change in
 * memory and refresh the on-screen counters, while storing them takes a separate Save.
 */
#include "profile/current_user.h"

#include <charconv>
#include <exception>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "ads/analytics.h"
#include "core/json.h"
#include "platform/log.h"
#include "platform/scene/world_state.h"
#include "profile/life_system_task.h"
#include "profile/profile_assistant.h"
#include "profile/spin_tasks.h"
#include "ui/item_counter.h"
#include "profile/true_time.h"
#include "profile/user_utils.h"

namespace cascade {
namespace {

// The strong pointer here keeps the current profile alive; its tasks hold only weak pointers back
// to it.
struct CurrentUserState {
    std::shared_ptr<CurrentUser> main;
};

// Marked noreturn so that a function such as JsonWhole may end in a call to it without a return
// statement.
[[noreturn]] void Bad(const std::string& what) { throw std::runtime_error(what); }

// A whole decimal number of 32 bits, nothing around it.
int ParseInt(std::string_view text, std::string_view what) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are refused while "-5"
    // is read. For "12a" it stops at the "a", which the ptr != end test catches; a number beyond
    // 32 bits comes back as an error.
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end) Bad(fmt::format("{} \"{}\" is no whole number", what, text));
    return value;
}

// The rules of ParseInt in 64 bits, which tick counts need: 1970 alone is 621355968000000000.
long long ParseLong(std::string_view text, std::string_view what) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end) Bad(fmt::format("{} \"{}\" is no whole number", what, text));
    return value;
}

// A missing attribute and an unreadable one both throw, but with different messages, which end up
// in the log or in TryDeserialize's `problem`.
int RequiredInt(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute a = element.attribute(name);
    if (!a) Bad(fmt::format("\"{}\" has no attribute \"{}\"", element.name(), name));
    return ParseInt(a.value(), name);
}

// Only absence is an error: an "inventory" without any items passes and leaves the inventory
// empty.
pugi::xml_node RequiredChild(pugi::xml_node element, const char* name) {
    const pugi::xml_node child = element.child(name);
    if (!child) Bad(fmt::format("the profile has no \"{}\"", name));
    return child;
}

// JSON numbers the profile takes: integers, or floats that are whole.
long long JsonWhole(const JsonValue& value, std::string_view what) {
    if (value.IsInt()) return value.AsInt();
    // A float passes only when it equals its own integer form, so 3.0 is taken as 3 and 3.5 is
    // refused.
    if (value.IsDouble() && value.AsDouble() == static_cast<double>(value.AsInt())) return value.AsInt();
    Bad(fmt::format("{} is no whole number", what));
}

}  // namespace

std::shared_ptr<CurrentUser> CurrentUser::Make() {
    // The constructor is private, so make_shared cannot reach it. The tasks are made afterwards
    // because weak_from_this is empty until a shared_ptr owns the object; in the constructor they
    // would get no owner.
    std::shared_ptr<CurrentUser> user(new CurrentUser());
    user->hardwareID = ProfileAssistant::DeviceId();
    user->MakeTasks();
    return user;
}

// The tasks get a weak pointer to their owner: the profile owns them, and a strong pointer back
// would keep both alive forever.
void CurrentUser::MakeTasks() {
    lifeSystem = std::make_shared<LifeSystemTask>(weak_from_this());
    dailySpin = std::make_shared<DailySpinTask>(weak_from_this());
    rewardedSpin = std::make_shared<RewardedSpinTask>(weak_from_this());
}

// The raw pointer does not keep the profile alive. Code that may outlast a SetMain should hold
// mainShared instead.
CurrentUser* CurrentUser::main() { return mainShared().get(); }

std::shared_ptr<CurrentUser> CurrentUser::mainShared() {
    const CurrentUserState* s = WorldState::FindCurrent<CurrentUserState>();
    return s ? s->main : nullptr;
}

void CurrentUser::SetMain(std::shared_ptr<CurrentUser> user) {
    // The profile becomes current before its tasks are scheduled, so main() already finds it from
    // there on. A null user clears the current profile and schedules nothing.
    WorldState::Of<CurrentUserState>().main = user;
    if (!user) return;
    TrueTime::Schedule(user->lifeSystem);
    TrueTime::Schedule(user->dailySpin);
    TrueTime::Schedule(user->rewardedSpin);
}

int CurrentUser::operator[](ItemID item) {
    const int number = static_cast<int>(item);
    const auto it = inventory.find(number);
    if (it != inventory.end()) return it->second;
    // The count is stored as well as returned, so a mere read can add an entry that the next
    // Serialize writes out.
    const int initial = ProfileAssistant::InitialCount(item).value_or(0);
    inventory.emplace(number, initial);
    return initial;
}

void CurrentUser::Set(ItemID item, int count) {
    // Reading through operator[] makes an item never touched before count from its first-start
    // number: with 5 at first start, Set to 3 reports a change of -2, not +3.
    const int old = (*this)[item];
    if (count != old) {
        const int change = count - old;
        // "Balance" carries the change and "Total" the new count: going from 100 to 150 sends
        // Balance:50 and Total:150.
        PlumoAnalytics::Event("Item Count Changed", static_cast<float>(change),
                              std::vector<std::string>{"ItemID:" + ItemName(item), fmt::format("Balance:{}", change),
                                                       fmt::format("Total:{}", count)});
    }
    // Written before the refresh below, or the counters would still read the old count.
    inventory[static_cast<int>(item)] = count;
    // Counters and labels on screen show the new count at once.
    if (count != old) ItemCounter::RefreshAll();
}

void CurrentUser::Save() { UserUtils::WriteProfileOnDevice(*this); }

// The element and attribute names, "successed" included, are the ones Read looks up; a name
// changed on one side alone makes stored profiles unreadable. The maps are ordered, so items and
// levels come out by ascending number.
pugi::xml_document CurrentUser::Serialize() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("user");
    // A profile without a save moment gets no attribute, which Read takes as absent; an empty one
    // would be refused as no number.
    if (lastSave) root.append_attribute("lastSave") = std::to_string(DateTimes::ToTicks(*lastSave)).c_str();
    root.append_attribute("id") = userID.c_str();
    root.append_attribute("device") = hardwareID.c_str();
    root.append_attribute("name") = name.c_str();
    lifeSystem->Serialize(root.append_child("life"));
    dailySpin->Serialize(root.append_child("dailyspin"));
    rewardedSpin->Serialize(root.append_child("rewardedspin"));
    pugi::xml_node items = root.append_child("inventory");
    for (const auto& [item, count] : inventory) {
        pugi::xml_node e = items.append_child("item");
        e.append_attribute("item") = item;
        e.append_attribute("count") = count;
    }
    pugi::xml_node levels = root.append_child("sessions");
    for (const auto& [number, stat] : sessions) {
        pugi::xml_node e = levels.append_child("session");
        e.append_attribute("level") = number;
        e.append_attribute("score") = stat.bestScore;
        e.append_attribute("total") = stat.totalCount;
        e.append_attribute("successed") = stat.successedCount;
        e.append_attribute("failed") = stat.failedCount;
        e.append_attribute("escaped") = stat.escapedCount;
    }
    return doc;
}

std::string CurrentUser::SerializeText() const {
    std::ostringstream out;
    Serialize().save(out, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

// All or nothing: Read fills a profile of its own, so when it throws, the half-filled one is
// dropped and none of its values reach the new profile.
std::shared_ptr<CurrentUser> CurrentUser::Deserialize(pugi::xml_node element) {
    try {
        return Read(element);
    } catch (const std::exception& e) {
        Log::Warning("the stored profile cannot be read ({}); a new profile is used", e.what());
        return Make();
    }
}

// For callers that must tell a damaged profile from a new one, which Deserialize does not show in
// its result. `problem` may be null, and is left untouched on success.
std::shared_ptr<CurrentUser> CurrentUser::TryDeserialize(pugi::xml_node element, std::string* problem) {
    try {
        return Read(element);
    } catch (const std::exception& e) {
        if (problem) *problem = e.what();
        return nullptr;
    }
}

std::shared_ptr<CurrentUser> CurrentUser::Read(pugi::xml_node element) {
    if (!element || std::string_view(element.name()) != "user") Bad("the root element is not \"user\"");
    // Starting from a new profile gives the optional attributes their defaults: without "device",
    // for instance, this device's id stays.
    std::shared_ptr<CurrentUser> user = Make();
    if (const pugi::xml_attribute a = element.attribute("lastSave")) {
        const long long ticks = ParseLong(a.value(), "lastSave");
        // A well-formed number can still be refused: 0 parses, but lies before 1970, and later
        // arithmetic on moments outside the range could overflow.
        if (!DateTimes::IsMomentTicks(ticks)) Bad(fmt::format("lastSave \"{}\" is no moment", a.value()));
        user->lastSave = DateTimes::FromTicks(ticks);
    }
    if (const pugi::xml_attribute a = element.attribute("name")) user->name = a.value();
    if (const pugi::xml_attribute a = element.attribute("id")) user->userID = a.value();
    if (const pugi::xml_attribute a = element.attribute("device")) user->hardwareID = a.value();
    // An item listed twice keeps its last count. Numbers are not checked against ItemID, so
    // unknown kinds survive a load and save.
    for (pugi::xml_node item : RequiredChild(element, "inventory").children("item"))
        user->inventory[RequiredInt(item, "item")] = RequiredInt(item, "count");
    for (pugi::xml_node session : RequiredChild(element, "sessions").children("session")) {
        LevelStatistic stat;
        stat.bestScore = RequiredInt(session, "score");
        stat.totalCount = RequiredInt(session, "total");
        stat.successedCount = RequiredInt(session, "successed");
        stat.failedCount = RequiredInt(session, "failed");
        stat.escapedCount = RequiredInt(session, "escaped");
        user->sessions[RequiredInt(session, "level")] = stat;
    }
    if (const pugi::xml_attribute a = element.attribute("TOTALSCORE")) user->nTotalScore = ParseLong(a.value(), "TOTALSCORE");
    // Not stored but summed from the levels: totals of 3 and 2 give 5.
    user->sessionCount = 0;
    for (const auto& [number, stat] : user->sessions) user->sessionCount += stat.totalCount;
    // The tasks are read once the inventory is filled, which holds the lives and their ceiling.
    user->lifeSystem->Deserialize(RequiredChild(element, "life"));
    user->dailySpin->Deserialize(RequiredChild(element, "dailyspin"));
    user->rewardedSpin->Deserialize(RequiredChild(element, "rewardedspin"));
    return user;
}

// Carries less than the XML: no userID, no lastSave, and only the best score of each level. Object
// keys must be text in JSON, so item 100 is stored under "100".
std::string CurrentUser::SerializeJSON() const {
    JsonObject object;
    object.Set("name", name);
    object.Set("device", hardwareID);
    object.Set("life", lifeSystem->SerializeJSON());
    object.Set("dailyspin", dailySpin->SerializeJSON());
    object.Set("rewardedspin", rewardedSpin->SerializeJSON());
    JsonObject items;
    for (const auto& [item, count] : inventory) items.Set(std::to_string(item), count);
    object.Set("inventory", items);
    JsonObject scores;
    for (const auto& [number, stat] : sessions) scores.Set(std::to_string(number), stat.bestScore);
    object.Set("score", scores);
    object.Set("TOTALSCORE", GetTotalScore());
    return JSONUtility::Serialize(JsonValue(std::move(object)));
}

std::shared_ptr<CurrentUser> CurrentUser::DeserializeJSON(std::string_view text) {
    try {
        return ReadJSON(text);
    } catch (const std::exception& e) {
        Log::Warning("the profile's JSON form cannot be read ({}); a new profile is used", e.what());
        return Make();
    }
}

// Every member is optional here, unlike the child elements in Read, but one that is present and
// malformed still throws and costs the whole profile.
std::shared_ptr<CurrentUser> CurrentUser::ReadJSON(std::string_view text) {
    const JsonValue root = JSONUtility::Deserialize(text);
    if (!root.IsObject()) Bad("the profile's JSON form is no object");
    std::shared_ptr<CurrentUser> user = Make();
    if (const JsonValue* v = root.Find("name")) user->name = v->AsString();
    if (const JsonValue* v = root.Find("device")) user->hardwareID = v->AsString();
    if (const JsonValue* v = root.Find("life")) user->lifeSystem->DeserializeJSON(*v);
    if (const JsonValue* v = root.Find("dailyspin")) user->dailySpin->DeserializeJSON(*v);
    if (const JsonValue* v = root.Find("rewardedspin")) user->rewardedSpin->DeserializeJSON(*v);
    if (const JsonValue* v = root.Find("inventory"))
        for (const auto& [key, count] : v->AsObject())
            user->inventory[ParseInt(key, "item")] = static_cast<int>(JsonWhole(count, "an item count"));
    // Only the best score is set; the other statistics of the level keep their starting values.
    if (const JsonValue* v = root.Find("score"))
        for (const auto& [key, score] : v->AsObject())
            user->sessions[ParseInt(key, "level")].bestScore = static_cast<int>(JsonWhole(score, "a score"));
    if (const JsonValue* v = root.Find("TOTALSCORE")) user->nTotalScore = JsonWhole(*v, "TOTALSCORE");
    user->sessionCount = 0;
    for (const auto& [number, stat] : user->sessions) user->sessionCount += stat.totalCount;
    return user;
}

void CurrentUser::UpdateLevelStatistic(int levelNumber, const std::function<void(LevelStatistic&)>& change) {
    // The callback works on a copy, so its changes reach the map only after it returns, and the
    // old value stays at hand to tell whether anything changed. A level not seen before starts
    // from a fresh statistic.
    LevelStatistic stat = sessions[levelNumber];
    const LevelStatistic old = stat;
    change(stat);
    sessions[levelNumber] = stat;
    // The map's buttons and stars follow the statistics, as the counters follow the items.
    if (!(stat == old)) ItemCounter::RefreshAll();
}

// Holdings are measured against the first-start counts, not zero, so entries that operator[]
// stored on a first read do not make a profile count as used. An item outside the first-start list
// does so with any count but 0.
bool CurrentUser::IsEmpty() const {
    if (level() > 1) return false;
    for (const auto& [item, count] : inventory)
        if (count != ProfileAssistant::InitialCount(static_cast<ItemID>(item)).value_or(0)) return false;
    return true;
}

// Compares identity only: two profiles with the same ids match even when their inventories or
// levels differ.
bool CurrentUser::CompareTo(const CurrentUser& other) const {
    return userID == other.userID && hardwareID == other.hardwareID;
}

}  // namespace cascade
