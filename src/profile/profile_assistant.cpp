#include "profile/profile_assistant.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "ads/analytics.h"
#include "core/debug_board.h"
#include "level/level_assistant.h"
#include "level/level_design.h"
#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "platform/scene/scene.h"
#include "platform/scene/world_state.h"
#include "profile/current_user.h"
#include "profile/life_system_task.h"
#include "profile/notifications.h"
#include "profile/true_time.h"
#include "profile/user_utils.h"
#include "rules/rule_services.h"
#include "session/session_info.h"
#include "ui/item_counter.h"
#include "ui/label_sources.h"
#include "ui/localization_assistant.h"
#include "ui/ui_assistant.h"

namespace cascade {

CASCADE_REGISTER_PART(ProfileAssistant, Part,
                      [](auto& f) { f.Add("firstStartInventory", &ProfileAssistant::firstStartInventory); })

void ProfileAssistant::InitialItem::Describe(StructFields<InitialItem>& fields) {
    fields.Add("type", &InitialItem::type).Add("initialCount", &InitialItem::initialCount);
}

namespace {

constexpr const char* kDeviceIdKey = "deviceID";

struct ProfileState {
    bool endlessLives = false;
    std::string deviceId;
};

std::string NewDeviceId() {
    std::random_device entropy;
    std::string id;
    // Four 32-bit values padded to 8 digits give 32 hexadecimal characters every time; without the
    // padding 255 would be "ff", not "000000ff".
    for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", entropy());
    return id;
}

// The end of a level session in the profile: the level's statistic, the session count, a life; then
// the profile and the removal of the saved session in one store transaction, so a crash keeps either
// the session or its result, never both or neither. The analytics events of the end (the level's and
// the life's) go out only once that transaction is committed: a kill between the two loses at most
// the events, never reports an end twice, and a commit that fails (a full disk) reports nothing until
// the next save lands the same change.
void RecordSessionEnd(const RuleServices::SessionEnd& end) {
    CurrentUser* user = CurrentUser::main();
    if (!user) return;
    HeldAnalytics held;
    user->sessionCount += 1;
    user->UpdateLevelStatistic(end.level, [&](User::LevelStatistic& stat) {
        stat.totalCount += 1;
        if (end.escaped) {
            stat.escapedCount += 1;
        } else if (end.win) {
            stat.bestScore = std::max(stat.bestScore, end.score);
            stat.successedCount += 1;
        } else {
            stat.failedCount += 1;
        }
    });
    const bool burns = end.escaped ? end.wasPlaying : !end.win;
    if (burns) user->lifeSystem->BurnLife(false);
    const char* event = end.escaped ? "Level Session Escaped"
                        : end.win   ? "Level Session Complete"
                                    : "Level Session Failed";
    if (const SessionInfo* session = SessionInfo::current())
        PlumoAnalytics::Event(event, session->SessionEventKeys());
    else
        PlumoAnalytics::Event(event, std::vector<std::string>{fmt::format("Level Number:{}", end.level)});
    PreferenceStore& store = Preferences::store();
    UserUtils::StoreProfile(*user, store);
    store.DeleteKey(SessionInfo::sessionSaveKey);
    store.DeleteKey(SessionInfo::sessionCheckSumKey);
    store.AfterCommit(held.Release());
    store.Flush();  // a failure is logged by the store and tried again at the next save
}

// The best score of a won level follows the points that landed after its end was recorded.
void RecordFinalScore(int level, int score) {
    CurrentUser* user = CurrentUser::main();
    if (!user) return;
    user->UpdateLevelStatistic(
        level, [score](User::LevelStatistic& stat) { stat.bestScore = std::max(stat.bestScore, score); });
    user->Save();  // a failed write stays pending for the next save
}

RuleServices::LevelStatistic StatisticFor(int level) {
    RuleServices::LevelStatistic out;
    const CurrentUser* user = CurrentUser::main();
    if (!user) return out;
    out.sessionCount = user->sessionCount;
    // A level never played has no entry: its figures stay at their defaults, with only the overall
    // session count filled in.
    const auto it = user->sessions.find(level);
    if (it == user->sessions.end()) return out;
    out.bestScore = it->second.bestScore;
    out.totalCount = it->second.totalCount;
    out.successedCount = it->second.successedCount;
    out.failedCount = it->second.failedCount;
    out.escapedCount = it->second.escapedCount;
    return out;
}

}  // namespace

void ProfileAssistant::StartUp(bool endlessLives) {
    WorldState::Of<ProfileState>().endlessLives = endlessLives;
    CurrentUser::SetMain(UserUtils::ReadProfileFromDevice());
    pageListener_ = UIAssistant::onShowPage().AddListener(
        [this](const UIAssistant::Page& page) { TryToSaveProfile(page.name); });
    RuleServices::SetStatisticSource(StatisticFor);
    RuleServices::SetLifeSource([] {
        const CurrentUser* user = CurrentUser::main();
        return !user || user->lifeSystem->HasLife();
    });
    sessionEndListener_ = RuleServices::AddSessionEndListener(RecordSessionEnd);
    RuleServices::SetFinalScoreSink(RecordFinalScore);
    FillLabelSources();

    DebugBoard::AddCommand("Clear Data", [this] { ClearData(); });
    DebugBoard::AddCommand("Unlock all levels", [this] { UnlockAllLevels(); });
    DebugBoard::AddCommand("Add Lifes", [this] { RefuelLives(); });
    DebugBoard::AddCommand("Add Coins", [] {
        if (CurrentUser* user = CurrentUser::main()) {
            user->Set(ItemID::coin, (*user)[ItemID::coin] + 100);
            user->Save();
        }
    });
    DebugBoard::AddCommand("Add Some Stuff", [] {
        CurrentUser* user = CurrentUser::main();
        if (!user) return;
        for (ItemID item : kAllItemIDs)
            if (item != ItemID::life && item != ItemID::lifeslot) user->Set(item, (*user)[item] + 10);
        user->Save();
    });
}

// What the labels show of the profile. The spins have no task yet, so their timers stay absent.
void ProfileAssistant::FillLabelSources() {
    LabelSources& labels = LabelSources::Of();
    labels.item = [](std::string_view name) -> ItemReading {
        CurrentUser* user = CurrentUser::main();
        if (!user) return {};
        const std::optional<ItemID> item = ItemFromName(name);
        if (!item) return {ItemReading::Kind::UnknownItem, 0};
        return ItemReading::Of((*user)[*item]);
    };
    labels.bestScore = []() -> std::optional<long long> {
        const CurrentUser* user = CurrentUser::main();
        const std::shared_ptr<LevelDesign>& design = LevelDesign::selected();
        if (!user || !design) return std::nullopt;
        return user->GetScore(design->number);
    };
    labels.userLevel = []() -> std::optional<long long> {
        const CurrentUser* user = CurrentUser::main();
        if (!user) return std::nullopt;
        return user->level();
    };
    labels.extraLives = []() -> std::optional<long long> {
        CurrentUser* user = CurrentUser::main();
        if (!user) return std::nullopt;
        return std::max(0, (*user)[ItemID::life] - (*user)[ItemID::lifeslot]);
    };
    labels.lifeTimer = []() -> std::optional<std::string> {
        const CurrentUser* user = CurrentUser::main();
        if (!user || !user->lifeSystem) return std::nullopt;
        // Full lives have nothing to wait for, whether the time is known or not.
        if (user->lifeSystem->IsFull() && user->lifeSystem->GetUnlimitedHours() <= 0)
            return LocalizationAssistant::Get("lives/full");
        std::string text = user->lifeSystem->GetTimer();
        // The task's own "not known yet" text; the label shows its own for that.
        if (text == "...") return std::nullopt;
        return text;
    };
    labels.lifeTimerNote = []() -> std::optional<std::string> {
        if (TrueTime::IsCounted()) return LocalizationAssistant::Get("lives/counting");
        if (!TrueTime::IsKnown()) return LocalizationAssistant::Get("lives/waiting");
        return std::nullopt;
    };
}

void ProfileAssistant::Start() {
    IMissYouNotification();
}

void ProfileAssistant::OnDestroy() {
    // Through this part's own world: a world made later may be the current one while this one goes.
    Scene* own = scene();
    if (!own) return;
    if (sessionEndListener_) RuleServices::RemoveSessionEndListener(own->state(), sessionEndListener_);
    if (pageListener_) UIAssistant::onShowPageIn(own->state()).RemoveListener(pageListener_);
}

void ProfileAssistant::UnlockAllLevels() {
    CurrentUser* user = CurrentUser::main();
    const LevelAssistant* levels = LevelAssistant::main();
    if (!user || !levels) return;
    for (const auto& design : levels->designs) {
        if (!design) continue;
        // Only levels not yet complete get the score 1, so earned scores and play counts stay. One
        // save after the loop covers all levels.
        user->UpdateLevelStatistic(design->number, [](User::LevelStatistic& stat) {
            if (!stat.complete()) stat.bestScore = 1;
        });
    }
    user->Save();
}

void ProfileAssistant::ClearData() {
    SessionInfo::RemoveSavedSession();
    UserUtils::RemoveProfileFromDevice();
    Preferences::store().Flush();
    CurrentUser::SetMain(CurrentUser::Make());
    // Every label and the map's buttons show the fresh profile.
    ItemCounter::RefreshAll();
}

void ProfileAssistant::TryToSaveProfile(const std::string&) {
    // The online save and the score achievements need the game-services account, which this build
    // does not have; the profile itself is written on every page.
    if (CurrentUser* user = CurrentUser::main()) user->Save();
}

void ProfileAssistant::SetUnlimitedLivesHour() {
    if (CurrentUser* user = CurrentUser::main()) user->lifeSystem->SetUnlimitedLives(1.0);
}

void ProfileAssistant::SetUnlimitedLivesDay() {
    if (CurrentUser* user = CurrentUser::main()) user->lifeSystem->SetUnlimitedLives(24.0);
}

void ProfileAssistant::RefuelLives() {
    if (CurrentUser* user = CurrentUser::main()) user->lifeSystem->Refuel();
}

void ProfileAssistant::IMissYouNotification() {
    // Three days from now, then each next one 12 seconds after the one before.
    TimeSpan when = std::chrono::duration_cast<TimeSpan>(std::chrono::hours(72));
    for (int n = 1; n <= 3; ++n) {
        Notifications::Notification(fmt::format("IMissYou{}", n), when,
                                    Phrase("notifications/i-miss-you-title"),
                                    Phrase(fmt::format("notifications/i-miss-you-message{}", n)));
        when += std::chrono::duration_cast<TimeSpan>(std::chrono::seconds(12));
    }
}

void ProfileAssistant::ReplanNotifications() {
    IMissYouNotification();
    if (CurrentUser* user = CurrentUser::main(); user && user->lifeSystem)
        user->lifeSystem->UpdateNotification();
}

std::vector<std::string> ProfileAssistant::RequriedLocalizationKeys() {
    // The {0} stands for the number, 1 to 3, that IMissYouNotification puts at the end of the key.
    return {"notifications/lives-title", "notifications/lives-message", "notifications/i-miss-you-title",
            "notifications/i-miss-you-message{0}"};
}

std::vector<ProfileAssistant::InitialItem> ProfileAssistant::BuiltInFirstStartInventory() {
    std::vector<InitialItem> items;
    for (ItemID item : kAllItemIDs) {
        // With five lives and five slots a new player starts at the ceiling, so no countdown runs
        // until a life is lost.
        const int count = item == ItemID::life || item == ItemID::lifeslot ? 5 : 0;
        items.push_back({item, count});
    }
    return items;
}

std::optional<int> ProfileAssistant::InitialCount(ItemID item) {
    const ProfileAssistant* assistant = main();
    if (!assistant) return std::nullopt;
    // The first entry for an item wins. A nullopt means either no assistant or an item not listed,
    // and the caller can't tell which.
    for (const InitialItem& entry : assistant->firstStartInventory)
        if (entry.type == item) return entry.initialCount;
    return std::nullopt;
}

std::string ProfileAssistant::DeviceId() {
    if (!WorldState::HasCurrent()) return {};
    ProfileState& s = WorldState::Of<ProfileState>();
    // The id is looked for in the world's state, then in the store, and only then made. An empty
    // stored id counts as none. Holding it in the state keeps the answer the same before a new id
    // is flushed.
    if (!s.deviceId.empty()) return s.deviceId;
    PreferenceStore& store = Preferences::store();
    if (const auto stored = store.GetString(kDeviceIdKey); stored && !stored->empty()) {
        s.deviceId = *stored;
    } else {
        // Lands with the next flush, which is the profile's own write.
        s.deviceId = NewDeviceId();
        store.SetString(kDeviceIdKey, s.deviceId);
    }
    return s.deviceId;
}

bool ProfileAssistant::EndlessLives() {
    // LifeSystemTask asks this in HasLife and BurnLife. When there is no such state the answer is
    // false, so lives count as usual.
    const ProfileState* s = WorldState::FindCurrent<ProfileState>();
    return s && s->endlessLives;
}

std::string ProfileAssistant::Phrase(const std::string& key) {
    return LocalizationAssistant::Get(key);
}

}  // namespace cascade
