// The lasting preference store: one SQLite file (in the browser, in a folder kept in IndexedDB; see
// profile_store.h). Every write between two flushes is one transaction, so a crash keeps all of them
// or none of them — a stored text never lands without its checksum key. Flush (or destroying the
// store) commits durably. One store per file, used from one thread.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/prefs/preference_store.h"

namespace cascade {

// A file that cannot be opened or a statement that fails; the message names the file.
class PreferenceStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteStore : public PreferenceStore {
public:
    // Opens the file, creating it and its directory when missing. Throws PreferenceStoreError.
    explicit SqliteStore(const std::filesystem::path& path);
    // Flushes; a failure is logged, since a destructor cannot throw.
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Flush() override;

    const std::filesystem::path& path() const;

protected:
    std::optional<PreferenceValue> Read(std::string_view key) const override;
    void Write(std::string_view key, PreferenceValue value) override;

private:
    struct Connection;  // keeps SQLite out of this header
    std::unique_ptr<Connection> connection_;
};

}  // namespace cascade
