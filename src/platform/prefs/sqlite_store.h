// The lasting preference store: one SQLite file (in the browser, in a folder kept in IndexedDB; see
// profile_store.h). The writes between two flushes wait in memory and Flush commits them in one
// transaction, so a crash keeps all of them or none of them — a stored text never lands without its
// checksum key. A commit that fails (a full disk, the file locked by another program) is rolled
// back and its writes stay pending for the next flush. Destroying the store flushes. A file that is
// no SQLite database or is damaged is set aside ("<file>.damaged-<UTC time>") and a new one started,
// as a 0-byte file is ("<file>.empty-<time>"); the log says so. One store per file, one thread.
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
    enum class Access {
        ReadWrite,  // creates what is missing, sets a damaged file aside
        ReadOnly,   // changes nothing on disk, not even beside the file; throws for a damaged file
    };
    // Opens the file, creating it and its directory when missing. Throws PreferenceStoreError.
    explicit SqliteStore(const std::filesystem::path& path, Access access = Access::ReadWrite);
    // Flushes; a failure is logged, since a destructor cannot throw.
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Flush() override;

    const std::filesystem::path& path() const;
    // Caps the file at `pages` database pages, so that a test meets SQLite's own "database or disk is
    // full" without filling a disk.
    void LimitPagesForTesting(int64_t pages);

protected:
    std::optional<PreferenceValue> Read(std::string_view key) const override;
    void Write(std::string_view key, PreferenceValue value) override;

private:
    struct Connection;  // keeps SQLite out of this header
    std::unique_ptr<Connection> connection_;
};

}  // namespace cascade
