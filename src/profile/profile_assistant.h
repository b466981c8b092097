// ProfileAssistant: the scene-wide manager of the player's profile. At start-up it reads the stored
// profile and makes it current, and it answers the level rule's questions (a level's statistic,
// whether a life is left); it writes the profile on every page change and at every session end,
// where it also does the session's bookkeeping (statistics, session count, lives, analytics). It
// plans the return reminders and offers the debugging commands.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/delayed_access.h"
#include "core/singleton_assistant.h"
#include "profile/item_id.h"

namespace cascade {

class ProfileAssistant : public SingletonAssistant<ProfileAssistant> {
    CASCADE_PART(ProfileAssistant)
public:
    struct InitialItem {
        ItemID type = ItemID::coin;
        int initialCount = 0;
        static void Describe(StructFields<InitialItem>& fields);
    };
    // The count of every item a profile has never held.
    std::vector<InitialItem> firstStartInventory;
    DelayedAccess saveAccess{3.0f};

    // Reads the profile, makes it current and connects the manager to the rest of the game (GameWorld
    // calls it once the managers exist). `endlessLives` (the automatic player's games) keeps every life.
    void StartUp(bool endlessLives);

    void UnlockAllLevels();
    void ClearData();
    void TryToSaveProfile(const std::string& page);
    void SetUnlimitedLivesHour();
    void SetUnlimitedLivesDay();
    void RefuelLives();
    void IMissYouNotification();
    // Plans the return reminders and the lives' notification again (in the language now chosen).
    void ReplanNotifications();
    static std::vector<std::string> RequriedLocalizationKeys();

    // What a game without a ProfileAssistant prototype starts with (tests on their own content).
    static std::vector<InitialItem> BuiltInFirstStartInventory();
    // The first-start count of the item; nullopt when the list does not name it (or there is no manager).
    static std::optional<int> InitialCount(ItemID item);
    // This device's id, kept in the store under "deviceID" (made on first use).
    static std::string DeviceId();
    // The automatic player's games: lives are never taken and always there.
    static bool EndlessLives();
    // The text of a phrase key in the player's language (the phrase files); the key itself when it
    // has none.
    static std::string Phrase(const std::string& key);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static void FillLabelSources();
    int sessionEndListener_ = 0;
    int pageListener_ = 0;
};

}  // namespace cascade
