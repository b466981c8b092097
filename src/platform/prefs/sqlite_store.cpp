#include "platform/prefs/sqlite_store.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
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
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;

    explicit Connection(std::filesystem::path file) : path(std::move(file)) {}

    ~Connection() {
        for (sqlite3_stmt* statement : {select, upsert, erase, eraseAll, begin, commit}) {
            sqlite3_finalize(statement);
        }
        // Rolls back a transaction that could not be committed.
        sqlite3_close_v2(db);
    }

    [[noreturn]] void Fail(std::string_view what) const {
        throw PreferenceStoreError(fmt::format("Preference store '{}': {}: {}", path.string(), what,
                                               db ? sqlite3_errmsg(db) : "out of memory"));
    }

    void Open() {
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
        const std::filesystem::path aside = FreeAsideName();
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

    // "<file>.empty-<UTC time>", with a counter when that name is taken.
    std::filesystem::path FreeAsideName() const {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
        std::filesystem::path base = path;
        base += std::string(".empty-") + stamp;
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

    // The first write after a flush opens the transaction that the next flush commits.
    void BeginWriting() const {
        if (!sqlite3_get_autocommit(db)) return;
        const StatementUse use(begin);
        Run(begin);
    }
};

SqliteStore::SqliteStore(const std::filesystem::path& path) : connection_(std::make_unique<Connection>(path)) {
    connection_->Open();
}

SqliteStore::~SqliteStore() {
    try {
        Flush();
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
    }
}

const std::filesystem::path& SqliteStore::path() const { return connection_->path; }

std::optional<PreferenceValue> SqliteStore::Read(std::string_view key) const {
    Connection& c = *connection_;
    const StatementUse use(c.select);
    c.BindText(c.select, 1, key);
    const int result = sqlite3_step(c.select);
    if (result == SQLITE_DONE) return std::nullopt;
    if (result != SQLITE_ROW) c.Fail("cannot read a key");

    const std::string_view kind = ColumnText(c.select, 0);
    if (kind == kKindString) return std::string(ColumnText(c.select, 1));
    const int stored = sqlite3_column_type(c.select, 1);
    if (kind == kKindInt) {
        // SQLite converts what it can (a text "abc" to 0); the value is read so, and the log says so.
        if (stored != SQLITE_INTEGER)
            Log::Warning("Preference store '{}': key \"{}\" is an integer but holds {} \"{}\"; read as {}",
                         c.path.string(), key, TypeName(stored), ColumnText(c.select, 1),
                         sqlite3_column_int64(c.select, 1));
        return static_cast<int64_t>(sqlite3_column_int64(c.select, 1));
    }
    if (kind == kKindFloat) {
        // SQLite stores a NaN as NULL.
        if (stored == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
        if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER)
            Log::Warning("Preference store '{}': key \"{}\" is a number but holds {} \"{}\"; read as {}",
                         c.path.string(), key, TypeName(stored), ColumnText(c.select, 1),
                         sqlite3_column_double(c.select, 1));
        return static_cast<float>(sqlite3_column_double(c.select, 1));
    }
    return std::nullopt;  // a kind this version does not know
}

void SqliteStore::Write(std::string_view key, PreferenceValue value) {
    Connection& c = *connection_;
    c.BeginWriting();
    const StatementUse use(c.upsert);
    c.BindText(c.upsert, 1, key);
    int bound = SQLITE_OK;
    if (const auto* text = std::get_if<std::string>(&value)) {
        c.BindText(c.upsert, 2, kKindString);
        c.BindText(c.upsert, 3, *text);
    } else if (const auto* integer = std::get_if<int64_t>(&value)) {
        c.BindText(c.upsert, 2, kKindInt);
        bound = sqlite3_bind_int64(c.upsert, 3, *integer);
    } else {
        c.BindText(c.upsert, 2, kKindFloat);
        bound = sqlite3_bind_double(c.upsert, 3, std::get<float>(value));
    }
    if (bound != SQLITE_OK) c.Fail("cannot bind a value");
    c.Run(c.upsert);
}

void SqliteStore::DeleteKey(std::string_view key) {
    Connection& c = *connection_;
    c.BeginWriting();
    const StatementUse use(c.erase);
    c.BindText(c.erase, 1, key);
    c.Run(c.erase);
}

void SqliteStore::DeleteAll() {
    Connection& c = *connection_;
    c.BeginWriting();
    const StatementUse use(c.eraseAll);
    c.Run(c.eraseAll);
}

void SqliteStore::Flush() {
    Connection& c = *connection_;
    if (sqlite3_get_autocommit(c.db)) return;  // nothing written since the last flush
    const StatementUse use(c.commit);
    c.Run(c.commit);
}

}  // namespace cascade
