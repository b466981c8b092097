// The running game's preference store: the player's SQLite file in the window, an in-memory store in
// tests and headless tools (so a bot never touches the player's save). Several games in a row may
// share one store, as a player's successive launches share the file.
#pragma once

#include <memory>

#include "platform/prefs/preference_store.h"

namespace cascade {

class Preferences {
public:
    // The current store; an empty in-memory store until one is installed.
    static PreferenceStore& store();
    // Installs a store for the running game (flushing the previous one; it closes once nothing else
    // shares it); null installs an empty memory store.
    static void Install(std::shared_ptr<PreferenceStore> store);
};

}  // namespace cascade
