// A preference store that lives only in memory, for tests and for runs that must leave no trace.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/preference_store.h"

namespace cascade {

class MemoryStore final : public PreferenceStore {
public:
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override { values_.clear(); }
    bool Flush() override {  // nothing to make permanent
        RunAfterCommit();
        return true;
    }

protected:
    std::optional<PreferenceValue> Read(std::string_view key) const override;
    void Write(std::string_view key, PreferenceValue value) override;

private:
    std::map<std::string, PreferenceValue, std::less<>> values_;
};

}  // namespace cascade
