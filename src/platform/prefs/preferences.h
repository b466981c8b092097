// The process's preference store: the player's SQLite file in the game, an in-memory store in tests
// and headless tools (so a bot never touches the player's save).
#pragma once

#include <memory>

#include "platform/prefs/preference_store.h"

namespace cascade {

class Preferences {
public:
    // The current store; an empty in-memory store until one is installed.
    static PreferenceStore& store();
    // Installs a store (flushing and closing the previous one); null installs an empty memory store.
    static void Install(std::unique_ptr<PreferenceStore> store);
};

}  // namespace cascade
