/*
 * Saves, checks and loads the profile as XML text with a checksum of that text.
 * InspectStoredProfile sorts what the store holds into absent, sound or damaged, supplies a user
 * in each case and writes nothing. ReadProfileFromDevice builds on it and has a damaged text set
 * aside before it returns the new profile, so a later save cannot overwrite the only copy.
 */
#include "profile/user_utils.h"

#include <pugixml.hpp>

#include "core/checksum.h"
#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "profile/current_user.h"

namespace cascade::UserUtils {

const char* ToString(StoredState state) {
    switch (state) {
        case StoredState::Absent: return "absent";
        case StoredState::Sound: return "sound";
        case StoredState::ChecksumMismatch: return "damaged (checksum does not match)";
        case StoredState::Unreadable: return "damaged (not a readable profile)";
    }
    return "?";
}

void StoreProfile(const CurrentUser& user, PreferenceStore& store) {
    // Serialized once, so the checksum covers exactly the text that is stored.
    const std::string text = user.SerializeText();
    store.SetString(userSaveKey, text);
    store.SetString(userCheckSumKey, Utils::CheckSumText(text));
}

void WriteProfileOnDevice(const CurrentUser& user) {
    PreferenceStore& store = Preferences::store();
    StoreProfile(user, store);
    store.Flush();
}

StoredProfile InspectStoredProfile(const PreferenceStore& store) {
    StoredProfile stored;
    const std::optional<std::string> text = store.GetString(userSaveKey);
    if (!text) {
        // The state stays Absent, its default, so the reader neither makes a backup nor logs an
        // error.
        stored.user = CurrentUser::Make();
        return stored;
    }
    stored.text = *text;
    stored.storedChecksum = store.GetString(userCheckSumKey, "");
    // Checked before parsing, so an altered text counts as a mismatch even when it is still valid
    // XML. HasKey below only chooses the message; the state is the same for a missing checksum.
    if (stored.storedChecksum != Utils::CheckSumText(stored.text)) {
        stored.state = StoredState::ChecksumMismatch;
        stored.problem = store.HasKey(userCheckSumKey) ? "the stored checksum does not match the text"
                                                       : "the checksum is missing";
        stored.user = CurrentUser::Make();
        return stored;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_string(stored.text.c_str());
    if (!parsed) {
        stored.state = StoredState::Unreadable;
        stored.problem = std::string("not XML: ") + parsed.description();
        stored.user = CurrentUser::Make();
        return stored;
    }
    std::string problem;
    // Well-formed XML can still be no usable profile. The null result is then replaced by a new
    // user, with the reason kept in problem.
    stored.user = CurrentUser::TryDeserialize(doc.document_element(), &problem);
    if (!stored.user) {
        stored.state = StoredState::Unreadable;
        stored.problem = problem;
        stored.user = CurrentUser::Make();
        return stored;
    }
    stored.state = StoredState::Sound;
    return stored;
}

std::string KeepDamagedProfile(PreferenceStore& store, const StoredProfile& stored) {
    std::string key(damagedSaveKey);
    for (int n = 2; store.HasKey(key); ++n) {
        // Comparing before moving on keeps repeated starts with the same damaged text from piling
        // up copies. When the first key holds another text and the next is free, the loop ends
        // with "currentUser.damaged.2".
        if (store.GetString(key) == stored.text) return key;  // kept already
        key = std::string(damagedSaveKey) + "." + std::to_string(n);
    }
    store.SetString(key, stored.text);
    // The checksum sits beside its text under the same "@" suffix as the live pair, so the copy
    // can be examined as it was found.
    store.SetString(key + "@", stored.storedChecksum);
    store.Flush();
    return key;
}

std::shared_ptr<CurrentUser> ReadProfileFromDevice() {
    PreferenceStore& store = Preferences::store();
    StoredProfile stored = InspectStoredProfile(store);
    if (stored.state == StoredState::ChecksumMismatch || stored.state == StoredState::Unreadable) {
        const std::string key = KeepDamagedProfile(store, stored);
        Log::Error("the stored profile is {} ({}); a new profile is started and the old text is kept under the key "
                   "\"{}\"",
                   ToString(stored.state), stored.problem, key);
    }
    return stored.user;
}

void RemoveProfileFromDevice() {
    PreferenceStore& store = Preferences::store();
    store.DeleteKey(userSaveKey);
    store.DeleteKey(userCheckSumKey);
}

}  // namespace cascade::UserUtils
