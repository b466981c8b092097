/*
 * Holds one preference store per world state, starting with a memory store, so that store() has
 * something to dereference before any Install.
 */
#include "platform/prefs/preferences.h"
#include "platform/scene/world_state.h"

#include "platform/prefs/memory_store.h"

namespace cascade {
namespace {

// A game without an installed store keeps its settings in memory.
struct PreferenceState {
    std::shared_ptr<PreferenceStore> store = std::make_shared<MemoryStore>();
    // Others may share the store and keep it alive, so pending writes are flushed here instead of
    // waiting for its destructor.
    ~PreferenceState() {
        if (store) store->Flush();
    }
};

std::shared_ptr<PreferenceStore>& Current() { return WorldState::Of<PreferenceState>().store; }

}  // namespace

PreferenceStore& Preferences::store() { return *Current(); }

void Preferences::Install(std::shared_ptr<PreferenceStore> store) {
    std::shared_ptr<PreferenceStore>& current = Current();
    if (current) current->Flush();
    current = store ? std::move(store) : std::make_shared<MemoryStore>();
}

}  // namespace cascade
