/*
 * Keeps preferences in an ordered map that writes change at once; reads return copies, and
 * deleting an absent key does nothing.
 */
#include "platform/prefs/memory_store.h"

#include <utility>

namespace cascade {

void MemoryStore::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found != values_.end()) values_.erase(found);
}

std::optional<PreferenceValue> MemoryStore::Read(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void MemoryStore::Write(std::string_view key, PreferenceValue value) {
    // Replaces the whole variant, so the kind may change too.
    values_.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace cascade
