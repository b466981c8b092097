// UserUtils: where the profile is stored — its XML text under "currentUser" beside the text's
// checksum under "currentUser@", in the game's preference store.
//
// A stored profile that cannot be used (its checksum does not match, or it is no readable profile)
// gives a new profile, as a damaged save must not stop the game; but its text is first copied under
// a backup key ("currentUser.damaged", then ".2", ".3", … for further ones) and the log says where,
// so the player's progress can still be recovered by hand.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cascade {

class CurrentUser;
class PreferenceStore;

namespace UserUtils {

inline constexpr std::string_view userSaveKey = "currentUser";
inline constexpr std::string_view userCheckSumKey = "currentUser@";
inline constexpr std::string_view damagedSaveKey = "currentUser.damaged";

// Writes the profile and its checksum and flushes the store: both land together or neither does.
void WriteProfileOnDevice(const CurrentUser& user);
// The same without the flush, so a caller can make more writes part of the same transaction.
void StoreProfile(const CurrentUser& user, PreferenceStore& store);

enum class StoredState { Absent, Sound, ChecksumMismatch, Unreadable };
const char* ToString(StoredState state);

struct StoredProfile {
    StoredState state = StoredState::Absent;
    std::string text;               // as stored
    std::string storedChecksum;     // as stored
    std::string problem;            // why it cannot be used
    std::shared_ptr<CurrentUser> user;  // the profile read, or a new one
};
// Reads without changing anything in the store.
StoredProfile InspectStoredProfile(const PreferenceStore& store);

// The profile of the store; a new one when there is none or it cannot be used (kept aside first).
std::shared_ptr<CurrentUser> ReadProfileFromDevice();
void RemoveProfileFromDevice();

// Copies an unusable profile text under the first free backup key and flushes; the key used, or the
// one that already holds the same text.
std::string KeepDamagedProfile(PreferenceStore& store, const StoredProfile& stored);

}  // namespace UserUtils
}  // namespace cascade
