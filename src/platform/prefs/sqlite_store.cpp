#include "platform/prefs/sqlite_store.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <map>
#include <string>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "platform/log.h"

namespace cascade {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL,"  // 'string', 'int' or 'float'
    " value"                // no type affinity: each value keeps its own SQLite type
    ") WITHOUT ROWID";

constexpr std::string_view kKindString = "string";
constexpr std::string_view kKindInt = "int";
constexpr std::string_view kKindFloat = "float";

// Waiting briefly for a lock beats failing at once when another program peeks at the file.
constexpr int kBusyTimeoutMs = 2000;

// Resets a statement when leaving a scope, however it is left, so it can run again.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);  // after the text, as SQLite asks
    return text ? std::string_view(text, static_cast<size_t>(bytes)) : std::string_view();
}

const char* TypeName(int type) {
    switch (type) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "a text";
    case SQLITE_BLOB: return "a blob";
    default: return "nothing";
    }
}

}  // namespace

struct SqliteStore::Connection {
    std::filesystem::path path;
    Access access = Access::ReadWrite;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    // A read-only file without the table reads as empty.
    bool hasTable = true;

    // The writes since the last commit, by key; nullopt marks a deleted key. `clearAll` marks a
    // DeleteAll before them. They reach the file only inside Flush's transaction.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> pending;
    bool clearAll = false;
    int failedFlushes = 0;  // in a row, for the log

    Connection(std::filesystem::path file, Access mode) : path(std::move(file)), access(mode) {}

    ~Connection() { Close(); }

    void Close() {
        for (sqlite3_stmt** statement : {&select, &upsert, &erase, &eraseAll, &begin, &commit}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        // Rolls back a transaction that could not be committed.
        sqlite3_close_v2(db);
        db = nullptr;
    }

    bool HasPending() const { return clearAll || !pending.empty(); }

    [[noreturn]] void Fail(std::string_view what) const {
        throw PreferenceStoreError(fmt::format("Preference store '{}': {}: {}", path.string(), what,
                                               db ? sqlite3_errmsg(db) : "out of memory"));
    }

    // Why the file is no database or a damaged one, as against a file SQLite cannot reach; empty when
    // the last failure was not that.
    std::string damage;

    void NoteDamage() {
        const int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_OK;
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) damage = sqlite3_errmsg(db);
    }

    void Open() {
        if (access == Access::ReadOnly) {
            OpenReadOnly();
            return;
        }
        const std::filesystem::path directory = path.parent_path();
        if (!directory.empty()) {
            std::error_code error;
            std::filesystem::create_directories(directory, error);
            if (error) {
                throw PreferenceStoreError(fmt::format("Preference store '{}': cannot create directory '{}': {}",
                                                       path.string(), directory.string(), error.message()));
            }
        }
        SetAsideEmptyFile();
        try {
            OpenReadWrite();
        } catch (const PreferenceStoreError&) {
            NoteDamage();
            if (damage.empty()) throw;
            // A game that cannot start on a damaged file would stay stopped for good: the file is kept
            // for a repair by hand and the player goes on with a new profile.
            const std::string why = damage;
            damage.clear();
            Close();
            const std::filesystem::path aside = SetAside("damaged");
            Log::Error(
                "Preference store '{}': the file is damaged ({}); kept as '{}', starting a fresh profile",
                path.string(), why, aside.string());
            OpenReadWrite();
        }
    }

    void OpenReadWrite() {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            Fail("cannot open");
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // WAL with full syncs makes each commit durable once Flush returns.
        const std::string journal = QueryText("PRAGMA journal_mode=WAL");
        if (journal != "wal") {
            Log::Warning("Preference store '{}': journal mode is '{}', not 'wal'", path.string(), journal);
        }
        Execute("PRAGMA synchronous=FULL");
        Execute(kSchema);
        CheckWhole();
        PrepareStatements();
    }

    // Opens without creating or changing anything: no journal mode, no table, no files beside it. A
    // write-ahead log beside the file (a game has it open, or was killed) holds commits the file may
    // not have yet, so it is read through SQLite's usual index; without one the file is all there is
    // and is read as unchanging, which needs no index file made beside it.
    void OpenReadOnly() {
        std::filesystem::path wal = path;
        wal += "-wal";
        std::error_code error;
        const bool logged = std::filesystem::exists(wal, error);
        const std::string uri = "file:" + UriPath() + (logged ? "?mode=ro" : "?mode=ro&immutable=1");
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            Fail("cannot open");
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        hasTable =
            QueryText("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'preferences'") ==
            "preferences";
        if (hasTable) select = Prepare("SELECT kind, value FROM preferences WHERE key = ?1");
    }

    // The path for a URI: its reserved characters escaped.
    std::string UriPath() const {
        std::string out;
        for (const char c : std::filesystem::absolute(path).string()) {
            if (c == '%' || c == '?' || c == '#')
                out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
            else
                out += c;
        }
        return out;
    }

    // A truncated file opens and may read for a while; the check walks every page now, so the damage
    // is found at the start and not in the middle of a game.
    void CheckWhole() {
        const std::string verdict = QueryText("PRAGMA quick_check");
        if (verdict != "ok") {
            damage = verdict;
            throw PreferenceStoreError(
                fmt::format("Preference store '{}': the file is damaged: {}", path.string(), verdict));
        }
    }

    void PrepareStatements() {
        select = Prepare("SELECT kind, value FROM preferences WHERE key = ?1");
        upsert = Prepare("INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)");
        erase = Prepare("DELETE FROM preferences WHERE key = ?1");
        eraseAll = Prepare("DELETE FROM preferences");
        // IMMEDIATE takes the write lock up front, so a commit never finds the file taken.
        begin = Prepare("BEGIN IMMEDIATE");
        commit = Prepare("COMMIT");
    }

    // SQLite takes a 0-byte file for a new database, so a profile truncated by a full disk or a bad copy
    // would silently start afresh. The empty file is kept beside the new one and the log says so. A file
    // with a write-ahead log beside it is left alone: its pages may still be in the log.
    void SetAsideEmptyFile() const {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) != 0 || error) return;
        std::filesystem::path wal = path;
        wal += "-wal";
        if (std::filesystem::exists(wal, error) && std::filesystem::file_size(wal, error) > 0 && !error) return;
        const std::filesystem::path aside = FreeAsideName("empty");
        std::filesystem::rename(path, aside, error);
        if (error) {
            Log::Warning("Preference store '{}': the file is empty (0 bytes) and could not be set aside ({}); "
                         "starting a fresh profile in it",
                         path.string(), error.message());
            return;
        }
        Log::Warning("Preference store '{}': the file was empty (0 bytes); kept as '{}', starting a fresh profile",
                     path.string(), aside.string());
    }

    // Moves the file and its write-ahead log (whose pages belong to it) to "<file>.<why>-<time>"; the
    // shared-memory index is rebuilt from them and is dropped. Throws when the file stays in the way.
    std::filesystem::path SetAside(std::string_view why) const {
        const std::filesystem::path aside = FreeAsideName(why);
        std::error_code error;
        std::filesystem::rename(path, aside, error);
        if (error) {
            throw PreferenceStoreError(
                fmt::format("Preference store '{}': the file is damaged and cannot be set "
                            "aside as '{}': {}",
                            path.string(), aside.string(), error.message()));
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path beside = path;
            beside += suffix;
            if (!std::filesystem::exists(beside, error)) continue;
            if (std::string_view(suffix) == "-wal") {
                std::filesystem::path target = aside;
                target += suffix;
                std::filesystem::rename(beside, target, error);
            } else {
                std::filesystem::remove(beside, error);
            }
        }
        return aside;
    }

    // "<file>.<why>-<UTC time>", with a counter when that name is taken.
    std::filesystem::path FreeAsideName(std::string_view why) const {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
        std::filesystem::path base = path;
        base += "." + std::string(why) + "-" + stamp;
        std::filesystem::path candidate = base;
        std::error_code error;
        for (int n = 2; std::filesystem::exists(candidate, error); ++n) {
            candidate = base;
            candidate += "-" + std::to_string(n);
        }
        return candidate;
    }

    sqlite3_stmt* Prepare(const char* sql) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) Fail(sql);
        return statement;
    }

    void Execute(const char* sql) const {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
    }

    std::string QueryText(const char* sql) const {
        sqlite3_stmt* statement = Prepare(sql);
        const int result = sqlite3_step(statement);
        std::string text = result == SQLITE_ROW ? std::string(ColumnText(statement, 0)) : std::string();
        sqlite3_finalize(statement);
        if (result != SQLITE_ROW && result != SQLITE_DONE) Fail(sql);
        return text;
    }

    // Runs a statement that returns no rows; bindings are made by the caller.
    void Run(sqlite3_stmt* statement) const {
        if (sqlite3_step(statement) != SQLITE_DONE) Fail(sqlite3_sql(statement));
    }

    void BindText(sqlite3_stmt* statement, int index, std::string_view text) const {
        // A null pointer would bind SQL NULL, so an empty view still points somewhere.
        const char* data = text.data() ? text.data() : "";
        if (sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
            Fail("cannot bind a text");
        }
    }

    void Upsert(std::string_view key, const PreferenceValue& value) const {
        const StatementUse use(upsert);
        BindText(upsert, 1, key);
        int bound = SQLITE_OK;
        if (const auto* text = std::get_if<std::string>(&value)) {
            BindText(upsert, 2, kKindString);
            BindText(upsert, 3, *text);
        } else if (const auto* integer = std::get_if<int64_t>(&value)) {
            BindText(upsert, 2, kKindInt);
            bound = sqlite3_bind_int64(upsert, 3, *integer);
        } else {
            BindText(upsert, 2, kKindFloat);
            bound = sqlite3_bind_double(upsert, 3, std::get<float>(value));
        }
        if (bound != SQLITE_OK) Fail("cannot bind a value");
        Run(upsert);
    }

    // Every pending write in one transaction; throws with the transaction rolled back.
    void Commit() const {
        if (access == Access::ReadOnly) {
            throw PreferenceStoreError(fmt::format("Preference store '{}': opened read-only", path.string()));
        }
        try {
            {
                const StatementUse use(begin);
                Run(begin);
            }
            if (clearAll) {
                const StatementUse use(eraseAll);
                Run(eraseAll);
            }
            for (const auto& [key, value] : pending) {
                if (value) {
                    Upsert(key, *value);
                } else {
                    const StatementUse use(erase);
                    BindText(erase, 1, key);
                    Run(erase);
                }
            }
            const StatementUse use(commit);
            Run(commit);
        } catch (const PreferenceStoreError&) {
            // SQLite may have rolled back already (a full disk does); otherwise it is done here.
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::optional<PreferenceValue> ReadStored(std::string_view key) const {
        if (!hasTable) return std::nullopt;
        const StatementUse use(select);
        BindText(select, 1, key);
        const int result = sqlite3_step(select);
        if (result == SQLITE_DONE) return std::nullopt;
        if (result != SQLITE_ROW) Fail("cannot read a key");

        const std::string_view kind = ColumnText(select, 0);
        if (kind == kKindString) return std::string(ColumnText(select, 1));
        const int stored = sqlite3_column_type(select, 1);
        if (kind == kKindInt) {
            // SQLite converts what it can (a text "abc" to 0); the value is read so, and the log says so.
            if (stored != SQLITE_INTEGER)
                Log::Warning(
                    "Preference store '{}': key \"{}\" is an integer but holds {} \"{}\"; read as {}",
                    path.string(), key, TypeName(stored), ColumnText(select, 1),
                    sqlite3_column_int64(select, 1));
            return static_cast<int64_t>(sqlite3_column_int64(select, 1));
        }
        if (kind == kKindFloat) {
            // SQLite stores a NaN as NULL.
            if (stored == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
            if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER)
                Log::Warning("Preference store '{}': key \"{}\" is a number but holds {} \"{}\"; read as {}",
                             path.string(), key, TypeName(stored), ColumnText(select, 1),
                             sqlite3_column_double(select, 1));
            return static_cast<float>(sqlite3_column_double(select, 1));
        }
        return std::nullopt;  // a kind this version does not know
    }
};

SqliteStore::SqliteStore(const std::filesystem::path& path, Access access)
    : connection_(std::make_unique<Connection>(path, access)) {
    connection_->Open();
}

SqliteStore::~SqliteStore() {
    try {
        if (!Flush() && connection_->HasPending()) {
            Log::Error("Preference store '{}': {} change(s) could not be saved before closing",
                       path().string(), connection_->pending.size());
        }
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

const std::filesystem::path& SqliteStore::path() const { return connection_->path; }

void SqliteStore::LimitPagesForTesting(int64_t pages) {
    const std::string pragma = fmt::format("PRAGMA max_page_count={}", pages);
    connection_->QueryText(pragma.c_str());
}

std::optional<PreferenceValue> SqliteStore::Read(std::string_view key) const {
    const Connection& c = *connection_;
    if (const auto found = c.pending.find(key); found != c.pending.end()) return found->second;
    if (c.clearAll) return std::nullopt;
    return c.ReadStored(key);
}

void SqliteStore::Write(std::string_view key, PreferenceValue value) {
    connection_->pending.insert_or_assign(std::string(key), std::move(value));
}

void SqliteStore::DeleteKey(std::string_view key) {
    connection_->pending.insert_or_assign(std::string(key), std::nullopt);
}

void SqliteStore::DeleteAll() {
    Connection& c = *connection_;
    c.pending.clear();
    c.clearAll = true;
}

bool SqliteStore::Flush() {
    Connection& c = *connection_;
    if (c.HasPending()) {
        try {
            c.Commit();
        } catch (const PreferenceStoreError& error) {
            // The game goes on from memory; what did not land is tried again with the next flush.
            ++c.failedFlushes;
            Log::Error("{}; {} change(s) kept to try again at the next save (failed {} time(s) in a row)",
                       error.what(), c.pending.size() + (c.clearAll ? 1 : 0), c.failedFlushes);
            return false;
        }
        if (c.failedFlushes > 0) {
            Log::Info("Preference store '{}': saved again after {} failed attempt(s)", c.path.string(),
                      c.failedFlushes);
        }
        c.failedFlushes = 0;
        c.pending.clear();
        c.clearAll = false;
    }
    RunAfterCommit();
    return true;
}

}  // namespace cascade
