// The key-value preference store the game keeps its settings, profile and session in. A key holds
// one kind of value — a text, an integer or a float; reading it as another kind gives nothing (or the
// fallback), and setting it replaces both kind and value. Writes may stay pending until Flush, but
// reads always see them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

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
    // Makes every write so far permanent, all together.
    virtual void Flush() = 0;

protected:
    virtual std::optional<PreferenceValue> Read(std::string_view key) const = 0;
    virtual void Write(std::string_view key, PreferenceValue value) = 0;
};

}  // namespace cascade
