// The player's lasting preference store, in the profile directory.
//
// On the desktop it is the SQLite file there. In the browser the profile directory is a folder the
// page keeps in IndexedDB (mounted and read back before the game starts), and the store is the same
// SQLite file in it; every Flush then also copies the folder's changes to IndexedDB, all in one
// IndexedDB transaction, so a reload finds exactly what was flushed last.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/prefs/preference_store.h"

namespace cascade {

// Where the page mounts its IndexedDB folder (web/pre.js mounts the same path).
inline constexpr std::string_view kBrowserProfileDirectory = "/profile";

// Throws PreferenceStoreError when the file cannot be opened.
std::shared_ptr<PreferenceStore> OpenProfileStore(const std::filesystem::path& profileDirectory);

}  // namespace cascade
