/*
 * Turns the raw variant that a store's Read returns into typed values or fallbacks, and runs the
 * actions queued by AfterCommit once a store's flush reports its commit.
 */
#include "platform/prefs/preference_store.h"

#include <utility>

namespace cascade {
namespace {

template <typename T>
std::optional<T> ReadAs(std::optional<PreferenceValue> stored) {
    if (!stored) return std::nullopt;
    // A value of another kind gives a null pointer here, so it reads just like a missing key;
    // nothing is converted.
    T* value = std::get_if<T>(&*stored);
    if (!value) return std::nullopt;
    return std::move(*value);
}

}  // namespace

std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
    return ReadAs<std::string>(Read(key));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    std::optional<std::string> value = GetString(key);
    // The fallback covers a missing key or another kind only; a stored empty text is returned as
    // it is.
    return value ? std::move(*value) : std::string(fallback);
}

std::optional<int64_t> PreferenceStore::GetInt(std::string_view key) const { return ReadAs<int64_t>(Read(key)); }

int64_t PreferenceStore::GetInt(std::string_view key, int64_t fallback) const {
    return GetInt(key).value_or(fallback);
}

std::optional<float> PreferenceStore::GetFloat(std::string_view key) const { return ReadAs<float>(Read(key)); }

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    return GetFloat(key).value_or(fallback);
}

void PreferenceStore::RunAfterCommit() {
    // An action may write again or queue another; those wait for the next commit.
    std::vector<std::function<void()>> due;
    // Emptying the queue first keeps the loop valid when an action calls AfterCommit, which would
    // otherwise grow the vector being walked.
    due.swap(afterCommit_);
    for (const auto& action : due) action();
}

}  // namespace cascade
