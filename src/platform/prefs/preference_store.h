// The key-value preference store the game keeps its settings, profile and session in. A key holds
// one kind of value — a text, an integer or a float; reading it as another kind gives nothing (or the
// fallback), and setting it replaces both kind and value. Writes may stay pending until Flush, but
// reads always see them. A flush that cannot commit (a full disk) keeps them pending for the next.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cascade {

// What one key holds.
using PreferenceValue = std::variant<std::string, int64_t, float>;

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    std::optional<std::string> GetString(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    void SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

    std::optional<int64_t> GetInt(std::string_view key) const;
    int64_t GetInt(std::string_view key, int64_t fallback) const;
    void SetInt(std::string_view key, int64_t value) { Write(key, value); }

    std::optional<float> GetFloat(std::string_view key) const;
    float GetFloat(std::string_view key, float fallback) const;
    void SetFloat(std::string_view key, float value) { Write(key, value); }

    bool HasKey(std::string_view key) const { return Read(key).has_value(); }
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every write so far permanent, all together. False when that failed (the store logs why):
    // the writes then stay pending, readable, and the next flush tries them again with its own.
    virtual bool Flush() = 0;

    // Runs `action` once every write made so far is permanent: at the next flush that commits, so
    // never when the game ends before one does. What reports a change (the analytics) waits so.
    void AfterCommit(std::function<void()> action) { afterCommit_.push_back(std::move(action)); }

protected:
    virtual std::optional<PreferenceValue> Read(std::string_view key) const = 0;
    virtual void Write(std::string_view key, PreferenceValue value) = 0;
    // Each store's flush calls it once its commit succeeded.
    void RunAfterCommit();

private:
    std::vector<std::function<void()>> afterCommit_;
};

}  // namespace cascade
