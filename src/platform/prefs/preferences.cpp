#include "platform/prefs/preferences.h"

#include "platform/prefs/memory_store.h"

namespace cascade {
namespace {

std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryStore>();
    return store;
}

}  // namespace

PreferenceStore& Preferences::store() { return *Current(); }

void Preferences::Install(std::unique_ptr<PreferenceStore> store) {
    Current() = store ? std::move(store) : std::make_unique<MemoryStore>();
}

}  // namespace cascade
