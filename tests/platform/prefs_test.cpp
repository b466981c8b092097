/*
 * Runs preference stores through write, flush and reopen, and checks what each key reads as
 * afterwards. One table of rules is applied to the memory store and the SQLite store alike, with
 * ExpectHolds comparing every key in each kind. Further tests put the SQLite file through damage,
 * a full disk, read-only access and a killed process, where only flushed writes may remain. The
 * last group checks how the profile folder is chosen from the command line and the environment.
 * Tests that touch the disk work in a temporary directory of their own, and stores are closed
 * before their file is inspected or reopened wherever pending writes must reach it first.
 */
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "platform/log.h"
#include "platform/prefs/memory_store.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/profile_paths.h"
#include "platform/prefs/profile_store.h"
#include "platform/prefs/sqlite_store.h"

namespace cascade {
namespace {

namespace fs = std::filesystem;

// A fresh directory for one test, removed with everything in it afterwards.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (fs::temp_directory_path() / "cascade-prefs-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs the string's own writable
        // buffer. On failure the constructor throws and the destructor does not run, so there is
        // no directory to remove.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDirectory() {
        std::error_code ignored;
        // The error_code overload reports failure without a filesystem exception, which must not
        // leave a destructor. A directory that cannot be removed is left behind and does not fail
        // the test.
        fs::remove_all(path_, ignored);
    }
    // A copy would remove the same directory twice, the first time while the other owner still
    // uses it.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// What one key should read as in each kind; all absent means the key must not exist.
struct Expected {
    // A key has one kind at a time, so the tables set at most one of the three values: {"a", {},
    // 5, {}} means that "a" reads as the integer 5 and as nothing else.
    std::string key;
    std::optional<std::string> text;
    std::optional<int64_t> integer;
    std::optional<float> real;
};

// Floats compare bit for bit (so -0 differs from 0), and any NaN matches any NaN.
bool SameFloat(std::optional<float> a, std::optional<float> b) {
    // With at least one side absent, the two match only when both are.
    if (!a || !b) return a.has_value() == b.has_value();
    // NaN never equals itself under ==, and its bit pattern may vary, so it is settled before the
    // bits are compared.
    if (std::isnan(*a) || std::isnan(*b)) return std::isnan(*a) && std::isnan(*b);
    return std::bit_cast<uint32_t>(*a) == std::bit_cast<uint32_t>(*b);
}

// Each key is read through all three getters, with and without a fallback. For {"Mute", {}, 1, {}}
// GetInt gives 1 both times, while GetString gives nothing and then "fallback", and GetFloat
// nothing and then -0.5: a value of another kind counts as absent and is not converted.
void ExpectHolds(const PreferenceStore& store, const std::vector<Expected>& expected) {
    for (const Expected& e : expected) {
        SCOPED_TRACE("key '" + e.key + "'");
        EXPECT_EQ(store.HasKey(e.key), e.text || e.integer || e.real);
        EXPECT_EQ(store.GetString(e.key), e.text);
        EXPECT_EQ(store.GetString(e.key, "fallback"), e.text.value_or("fallback"));
        EXPECT_EQ(store.GetInt(e.key), e.integer);
        // The fallbacks are values that no table stores, so a fallback cannot pass for a stored
        // value.
        EXPECT_EQ(store.GetInt(e.key, -99), e.integer.value_or(-99));
        EXPECT_TRUE(SameFloat(store.GetFloat(e.key), e.real));
        EXPECT_TRUE(SameFloat(store.GetFloat(e.key, -0.5f), e.real.value_or(-0.5f)));
    }
}

// ---- The rules every store keeps ---------------------------------------------------------------

struct RuleCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores, and
    // must be unique in the table.
    const char* name;
    std::function<void(PreferenceStore&)> act;
    std::vector<Expected> expected;
};

// 1 MiB of text, then a NUL, "end" and a two-byte UTF-8 letter. The explicit length 6 is needed
// because a string built from the bare literal would end at the NUL. A store that measures texts
// by their terminator would lose the tail.
const std::string kLongText = std::string(1 << 20, 'x') + std::string("\0end\xC3\xA9", 6);

// Must stay below kLongText: objects in one source file are initialised in order of definition,
// and a row here copies that text.
const RuleCase kRuleCases[] = {
    {"TextReadsOnlyAsText", [](PreferenceStore& s) { s.SetString("Language", "English"); },
     {{"Language", "English", {}, {}}, {"Missing", {}, {}, {}}}},
    {"IntReadsOnlyAsInt", [](PreferenceStore& s) { s.SetInt("Mute", 1); }, {{"Mute", {}, 1, {}}}},
    {"FloatReadsOnlyAsFloat", [](PreferenceStore& s) { s.SetFloat("Music Volume", 0.1f); },
     {{"Music Volume", {}, {}, 0.1f}}},
    {"SetReplacesKindAndValue",
     [](PreferenceStore& s) {
         // Each key changes kind: "a" from text to integer, "b" from float to text, "c" from
         // integer to float. The last write wins and the old kind no longer reads. The empty text
         // in "b" is a value, not a missing key.
         s.SetString("a", "text");
         s.SetInt("a", 5);
         s.SetFloat("b", 1.0f);
         s.SetString("b", "");
         s.SetInt("c", 1);
         s.SetFloat("c", 2.5f);
     },
     {{"a", {}, 5, {}}, {"b", "", {}, {}}, {"c", {}, {}, 2.5f}}},
    {"DeleteKeyRemovesOnlyThatKey",
     [](PreferenceStore& s) {
         s.SetString("currentUser", "<user/>");
         // This key begins with the whole of the other one, so a delete that matched by prefix
         // would take both.
         s.SetString("currentUser@", "1234");
         s.DeleteKey("currentUser");
         // Deleting a key that does not exist must pass without an exception.
         s.DeleteKey("never set");
     },
     {{"currentUser", {}, {}, {}}, {"currentUser@", "1234", {}, {}}}},
    {"DeleteAllThenWriteAgain",
     [](PreferenceStore& s) {
         s.SetString("a", "1");
         s.SetInt("b", 2);
         s.SetFloat("c", 3.0f);
         // The three writes are still pending here, so DeleteAll has to drop those too, and the
         // write after it must not be swept away with them.
         s.DeleteAll();
         s.SetInt("after", 4);
     },
     {{"a", {}, {}, {}}, {"b", {}, {}, {}}, {"c", {}, {}, {}}, {"after", {}, 4, {}}}},
    {"ExtremeNumbers",
     [](PreferenceStore& s) {
         s.SetInt("min", std::numeric_limits<int64_t>::min());
         s.SetInt("max", std::numeric_limits<int64_t>::max());
         // Equal to 0 under ==, so only the bitwise comparison in SameFloat notices a lost sign.
         s.SetFloat("negativeZero", -0.0f);
         s.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
         s.SetFloat("huge", std::numeric_limits<float>::max());
         s.SetFloat("infinity", -std::numeric_limits<float>::infinity());
         // SQLite turns a NaN bound as a number into NULL, yet the key must still exist and read
         // as NaN after reopening.
         s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
     },
     {{"min", {}, std::numeric_limits<int64_t>::min(), {}},
      {"max", {}, std::numeric_limits<int64_t>::max(), {}},
      {"negativeZero", {}, {}, -0.0f},
      {"tiny", {}, {}, std::numeric_limits<float>::denorm_min()},
      {"huge", {}, {}, std::numeric_limits<float>::max()},
      {"infinity", {}, {}, -std::numeric_limits<float>::infinity()},
      {"nan", {}, {}, std::numeric_limits<float>::quiet_NaN()}}},
    {"OddKeysAndTexts",
     [](PreferenceStore& s) {
         // The empty text is a key like any other.
         s.SetString("", "empty key");
         // A key pasted into an SQL statement would end the literal at its quote. It has to read
         // back letter for letter.
         s.SetString("'); DROP TABLE preferences; --", "quoted");
         s.SetString("\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87", kLongText);
     },
     {{"", "empty key", {}, {}},
      {"'); DROP TABLE preferences; --", "quoted", {}, {}},
      {"\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87", kLongText, {}, {}}}},
    {"KeysAreCaseSensitive", [](PreferenceStore& s) { s.SetInt("Mute", 1); },
     {{"Mute", {}, 1, {}}, {"mute", {}, {}, {}}, {"Mute ", {}, {}, {}}}},
};

// The first test parameter: every rule runs once for each kind.
enum class StoreKind { Memory, Sqlite };

// Failures name the case rather than dumping its bytes.
void PrintTo(const RuleCase& rule, std::ostream* out) { *out << rule.name; }
void PrintTo(StoreKind kind, std::ostream* out) { *out << (kind == StoreKind::Memory ? "Memory" : "Sqlite"); }

// A new fixture object is built for each test, so each pair of store and rule gets an empty
// directory and no file from an earlier case.
class PreferenceRules : public ::testing::TestWithParam<std::tuple<StoreKind, RuleCase>> {
protected:
    TempDirectory directory_;
};

// Each case is checked while its writes are pending, after Flush, and (for the file) after reopening.
TEST_P(PreferenceRules, StoreKeepsTheRule) {
    const auto& [kind, rule] = GetParam();
    const fs::path file = directory_.path() / kPreferenceFileName;
    std::unique_ptr<PreferenceStore> store;
    if (kind == StoreKind::Memory) {
        store = std::make_unique<MemoryStore>();
    } else {
        store = std::make_unique<SqliteStore>(file);
    }
    // The case sees only the PreferenceStore interface, so the same calls run against both kinds.
    rule.act(*store);
    {
        SCOPED_TRACE("pending");
        ExpectHolds(*store, rule.expected);
    }
    store->Flush();
    {
        SCOPED_TRACE("flushed");
        ExpectHolds(*store, rule.expected);
    }
    if (kind == StoreKind::Sqlite) {
        // The first store must be gone before the second opens, so that the values can come only
        // from the file.
        store.reset();
        SqliteStore reopened(file);
        SCOPED_TRACE("reopened");
        ExpectHolds(reopened, rule.expected);
    }
}

// Combine pairs both kinds with each of the nine rules, which makes 18 tests. The prefix keeps
// their names apart, as in Memory_ExtremeNumbers and Sqlite_ExtremeNumbers.
INSTANTIATE_TEST_SUITE_P(Stores, PreferenceRules,
                         ::testing::Combine(::testing::Values(StoreKind::Memory, StoreKind::Sqlite),
                                            ::testing::ValuesIn(kRuleCases)),
                         [](const auto& info) {
                             const StoreKind kind = std::get<0>(info.param);
                             return std::string(kind == StoreKind::Memory ? "Memory_" : "Sqlite_") +
                                    std::get<1>(info.param).name;
                         });

// ---- The SQLite file ---------------------------------------------------------------------------

class SqliteStoreTest : public ::testing::Test {
protected:
    // Uses the same file name as the profile store, so a test can open directly what
    // OpenProfileStore made.
    fs::path File() const { return directory_.path() / kPreferenceFileName; }

    TempDirectory directory_;
};

// Flush is not called: both keys reach the file only through the destructor at the end of the
// inner scope.
TEST_F(SqliteStoreTest, DestroyingTheStoreFlushes) {
    {
        SqliteStore store(File());
        store.SetString("lastSession", "<session/>");
        store.SetString("lastSession@", "99");
    }
    SqliteStore reopened(File());
    ExpectHolds(reopened, {{"lastSession", "<session/>", {}, {}}, {"lastSession@", "99", {}, {}}});
}

TEST_F(SqliteStoreTest, TheProfileStoreIsTheSqliteFileInTheProfileDirectory) {
    {
        const std::shared_ptr<PreferenceStore> store = OpenProfileStore(directory_.path());
        store->SetInt("FirstPass", 1);
        store->Flush();
    }
    // Reading through a plain SqliteStore at File() shows both the place and the format of the
    // profile store.
    EXPECT_EQ(SqliteStore(File()).GetInt("FirstPass"), 1);
}

TEST_F(SqliteStoreTest, CreatesMissingDirectories) {
    // Neither "a" nor "a/b" exists yet, so more than one level has to be made.
    const fs::path file = directory_.path() / "a" / "b" / kPreferenceFileName;
    {
        SqliteStore store(file);
        store.SetInt("FirstPass", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(SqliteStore(file).GetInt("FirstPass"), 1);
}

// Both paths must fail in the constructor, with a message that holds the full path. An exception
// not derived from runtime_error would escape the catch and fail the test.
TEST_F(SqliteStoreTest, OpenErrorsNameTheFile) {
    const fs::path aFile = directory_.path() / "file";
    std::ofstream(aFile) << "x";
    const fs::path cases[] = {
        directory_.path(),            // a directory
        aFile / kPreferenceFileName,  // its directory cannot be made: a file is in the way
    };
    for (const fs::path& path : cases) {
        SCOPED_TRACE(path.string());
        try {
            SqliteStore store(path);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
    }
}

// Warnings the store logs while `run` runs.
std::vector<std::string> WarningsDuring(const std::function<void()>& run) {
    std::vector<std::string> lines;
    // The callback writes to a local by reference, so it is removed before the function returns.
    // The line arrives as a view and is copied into a string to outlast the call.
    const int id = Log::AddCallback([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) lines.emplace_back(line);
    });
    run();
    Log::RemoveCallback(id);
    return lines;
}

TEST_F(SqliteStoreTest, AnEmptyFileIsKeptAsideAndReported) {
    std::ofstream(File()).flush();  // 0 bytes, as a full disk or a bad copy leaves it
    const std::vector<std::string> warnings = WarningsDuring([&] {
        // The store lives and dies inside the captured call, so a warning from opening, writing or
        // the closing flush would all be counted.
        SqliteStore store(File());
        store.SetInt("FirstPass", 1);
    });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("the file was empty (0 bytes); kept as"), std::string::npos) << warnings[0];
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(directory_.path()))
        if (entry.path().filename().string().rfind("prefs.sqlite.empty-", 0) == 0) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::file_size(aside[0]), 0u);
    EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos) << warnings[0];
    EXPECT_EQ(SqliteStore(File()).GetInt("FirstPass"), 1);
    // The fresh file now holds a row, so opening it again must not report or move anything.
    EXPECT_TRUE(WarningsDuring([&] { SqliteStore again(File()); }).empty()) << "a store with data is no empty file";
}

// Lines of `level` the store logs while `run` runs.
std::vector<std::string> LinesDuring(LogLevel wanted, const std::function<void()>& run) {
    // Works as WarningsDuring does, but for a level the caller picks. Other levels are dropped.
    std::vector<std::string> lines;
    const int id = Log::AddCallback([&](LogLevel level, std::string_view line) {
        if (level == wanted) lines.emplace_back(line);
    });
    run();
    Log::RemoveCallback(id);
    return lines;
}

// The stream iterators copy raw bytes, whitespace included. A file that cannot be opened gives an
// empty string, not an error.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files beside `file` whose names start with its own and `infix`.
std::vector<fs::path> Beside(const fs::path& file, const std::string& infix) {
    std::vector<fs::path> out;
    // With prefs.sqlite and ".damaged-" the prefix is "prefs.sqlite.damaged-". rfind from position
    // 0 matches only at the start of a name.
    const std::string prefix = file.filename().string() + infix;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
    return out;
}

// A store of a few hundred keys, so that its file spans many pages; its bytes.
std::string SoundStoreBytes(const fs::path& file) {
    {
        // The 300 values alone take 30,000 bytes, more than seven of SQLite's default 4096-byte
        // pages. The scope closes the store before the bytes are read, so its writes are in the
        // file.
        SqliteStore store(file);
        for (int i = 0; i < 300; ++i)
            store.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
    return Bytes(file);
}

// Three kinds of damage meet the same demand: the old bytes survive unchanged under another name,
// one error names that file, and an empty store takes its place.
TEST_F(SqliteStoreTest, ADamagedFileIsKeptAsideAndAFreshStoreStarts) {
    const struct {
        const char* name;
        std::function<std::string(const fs::path&)> damage;  // writes the file, gives its bytes
    } cases[] = {
        {"text",
         [](const fs::path& f) {
             const std::string text =
                 "This is a text file, long enough to fill a database header, so SQLite must "
                 "refuse it rather than take it for an empty file.";
             std::ofstream(f, std::ios::binary) << text;
             return text;
         }},
        {"truncated",
         [](const fs::path& f) {
             const std::string whole = SoundStoreBytes(f);
             // The header survives in the first half but describes a database larger than the file
             // now is.
             const std::string half = whole.substr(0, whole.size() / 2);
             std::ofstream(f, std::ios::binary | std::ios::trunc) << half;
             return half;
         }},
        {"garbage after the header",
         [](const fs::path& f) {
             std::string bytes = SoundStoreBytes(f);
             // SQLite's header fills bytes 0 to 99 and is left intact, so the file still looks
             // like a database at its start. From there every seventh byte is overwritten: byte
             // 100 gets 3100 mod 256 = 28.
             for (std::size_t i = 100; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
             std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
             return bytes;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory for each case, so the search for files kept aside cannot find one from the
        // case before.
        TempDirectory directory;
        const fs::path file = directory.path() / kPreferenceFileName;
        const std::string damaged = c.damage(file);
        std::vector<std::string> errors = LinesDuring(LogLevel::Error, [&] {
            SqliteStore store(file);
            // In the truncated and garbage cases this key was in the file before the damage, so
            // its absence shows that the store started afresh and did not carry over old rows.
            EXPECT_FALSE(store.HasKey("key1"));
            store.SetInt("FirstPass", 1);
        });
        const std::vector<fs::path> aside = Beside(file, ".damaged-");
        ASSERT_EQ(aside.size(), 1u);
        // Equal bytes show that the file was set aside before anything wrote to it.
        EXPECT_EQ(Bytes(aside[0]), damaged) << "kept as it was";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("the file is damaged"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
        errors = LinesDuring(LogLevel::Error, [&] { EXPECT_EQ(SqliteStore(file).GetInt("FirstPass"), 1); });
        // The message is evaluated only when the check fails. That matters, since front() on an
        // empty vector is undefined.
        EXPECT_TRUE(errors.empty()) << "the fresh file is sound: " << errors.front();
    }
}

// A flush is all or nothing. When it fails, the pending writes and the AfterCommit action both
// wait for a later flush that succeeds.
TEST_F(SqliteStoreTest, AFullDiskKeepsTheWritesForTheNextFlush) {
    SqliteStore store(File());
    store.SetString("small", "before");
    ASSERT_TRUE(store.Flush());
    // At SQLite's default page size four pages hold 16 KiB, so the 64 KiB text written below
    // cannot fit.
    store.LimitPagesForTesting(4);
    int committed = 0;
    store.AfterCommit([&] { ++committed; });
    // This write is small and would fit alone, but it shares a transaction with the big one and so
    // must fail with it.
    store.SetString("small", "after");
    store.SetString("big", std::string(64 * 1024, 'x'));
    store.DeleteKey("gone");
    std::vector<std::string> errors = LinesDuring(LogLevel::Error, [&] { EXPECT_FALSE(store.Flush()); });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("database or disk is full"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("try again at the next save"), std::string::npos) << errors[0];
    EXPECT_EQ(committed, 0) << "nothing was committed";
    // The game reads what it wrote; the file still holds the last commit, all of it.
    EXPECT_EQ(store.GetString("small"), "after");
    EXPECT_EQ(store.GetString("big")->size(), 64u * 1024);
    // A second connection is needed to see the disk, because the first store answers from its
    // pending writes. "before" here and "after" above are both right at this moment.
    EXPECT_EQ(SqliteStore(File(), SqliteStore::Access::ReadOnly).GetString("small"), "before");
    EXPECT_FALSE(SqliteStore(File(), SqliteStore::Access::ReadOnly).HasKey("big"));
    // Failing again shows that the batch was kept: with the writes dropped, this flush would have
    // had nothing to fail on.
    EXPECT_FALSE(store.Flush()) << "still full";
    EXPECT_EQ(committed, 0);

    store.LimitPagesForTesting(1'000'000);
    // Joins the batch left over from the failed flushes, and the next commit writes old and new
    // together.
    store.SetInt("later", 3);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(committed, 1);
    // A flush with nothing pending succeeds and does not repeat the action.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(committed, 1) << "an action runs once";
    SqliteStore reopened(File(), SqliteStore::Access::ReadOnly);
    ExpectHolds(reopened, {{"small", "after", {}, {}}, {"later", {}, 3, {}}});
    EXPECT_EQ(reopened.GetString("big")->size(), 64u * 1024);
}

// Each file is compared byte for byte before and after, and the directory is listed, so even a
// helper file left behind would be noticed.
TEST_F(SqliteStoreTest, ReadOnlyChangesNothingOnDisk) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool opens;
        std::optional<int64_t> firstPass;
    } cases[] = {
        {"sound", [](const fs::path& f) { SqliteStore(f).SetInt("FirstPass", 1); }, true, 1},
        {"empty (0 bytes)", [](const fs::path& f) { std::ofstream(f).flush(); }, true, std::nullopt},
        {"a database without the table",
         [](const fs::path& f) {
             // Built with the SQLite API directly, because a SqliteStore opened for writing would
             // add its own table. Read-only access has to treat the missing table as an empty
             // store and not create it.
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE other (x)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         true, std::nullopt},
        {"text", [](const fs::path& f) { std::ofstream(f) << std::string(200, 't'); }, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory directory;
        const fs::path file = directory.path() / kPreferenceFileName;
        c.make(file);
        const std::string bytes = Bytes(file);
        if (c.opens) {
            SqliteStore store(file, SqliteStore::Access::ReadOnly);
            EXPECT_EQ(store.GetInt("FirstPass"), c.firstPass);
        } else {
            // For writing, such a file is set aside and replaced. Read-only may do neither, so it
            // has to throw.
            EXPECT_THROW(SqliteStore(file, SqliteStore::Access::ReadOnly), PreferenceStoreError);
        }
        // The store's scope has ended by now, so the comparison covers anything written on closing
        // as well.
        EXPECT_EQ(Bytes(file), bytes);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory.path()))
            names.push_back(entry.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{std::string(kPreferenceFileName)})
            << "nothing made beside it";
    }
}

// Actions run in the order they were added, once each, even though no write is pending.
TEST_F(SqliteStoreTest, AMemoryStoreRunsItsAfterCommitActionsAtEachFlush) {
    MemoryStore store;
    std::vector<int> order;
    store.AfterCommit([&] { order.push_back(1); });
    store.AfterCommit([&] {
        order.push_back(2);
        store.AfterCommit([&] { order.push_back(3); });  // waits for the next flush
    });
    EXPECT_TRUE(order.empty());
    store.Flush();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // Runs the action added during the first flush, and only that one: 1 and 2 are not repeated.
    store.Flush();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(SqliteStoreTest, ANumberKeyHoldingTextIsReported) {
    {
        // Closed before the direct edit below, so its values are in the file and it cannot write
        // over the change.
        SqliteStore store(File());
        store.SetInt("Lives", 5);
        store.SetFloat("Volume", 0.5f);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // There is no WHERE, so both keys are changed. SQLite does not bind an ordinary column to its
    // declared type, so a text can stand where a number is expected.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE preferences SET value = 'many'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    SqliteStore store(File());
    std::optional<int64_t> lives;
    // Only the read is captured, so the warning has to come from GetInt itself and not from
    // opening the file.
    std::vector<std::string> warnings = WarningsDuring([&] { lives = store.GetInt("Lives"); });
    // The key still exists as an integer, so it reads as 0 and not as absent.
    EXPECT_EQ(lives, 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("key \"Lives\" is an integer but holds a text \"many\"; read as 0"), std::string::npos)
        << warnings[0];
    warnings = WarningsDuring([&] { store.GetFloat("Volume"); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("key \"Volume\" is a number but holds a text"), std::string::npos) << warnings[0];
}

// ---- Crashes -----------------------------------------------------------------------------------

struct CrashCase {
    const char* name;
    // Runs in this process and is flushed before the child starts.
    std::function<void(PreferenceStore&)> before;
    // Runs in a child process, which is then killed before it can flush.
    std::function<void(PreferenceStore&)> child;
    // What the parent finds in the file after the child has been killed.
    std::vector<Expected> expected;
};

// The last successful Flush is the line between what is kept and what is lost. The keys come in
// pairs because half a pair on disk, such as a new text beside an old "@" value, would be worse
// than losing both.
const CrashCase kCrashCases[] = {
    {"UnflushedPairIsLost", nullptr,
     [](PreferenceStore& s) {
         s.SetString("currentUser", "<user/>");
         s.SetString("currentUser@", "1234");
     },
     {{"currentUser", {}, {}, {}}, {"currentUser@", {}, {}, {}}}},
    {"FlushedPairSurvives", nullptr,
     [](PreferenceStore& s) {
         s.SetString("currentUser", "<user/>");
         s.SetString("currentUser@", "1234");
         s.Flush();
     },
     {{"currentUser", "<user/>", {}, {}}, {"currentUser@", "1234", {}, {}}}},
    {"ChangesAfterFlushAreLostTogether",
     [](PreferenceStore& s) {
         s.SetString("lastSession", "<old/>");
         s.SetString("lastSession@", "1");
         s.SetInt("coins", 10);
     },
     [](PreferenceStore& s) {
         // All three changes are pending when the child dies. The file must give back "<old/>"
         // with "1" and coins at 10, not a mixture of old and new.
         s.SetString("lastSession", "<new/>");
         s.SetString("lastSession@", "2");
         s.DeleteKey("coins");
     },
     {{"lastSession", "<old/>", {}, {}}, {"lastSession@", "1", {}, {}}, {"coins", {}, 10, {}}}},
    {"OnlyTheLastBatchIsLost", nullptr,
     [](PreferenceStore& s) {
         s.SetInt("first", 1);
         s.Flush();
         // Comes after the flush, so it is lost while "first" stays.
         s.SetInt("second", 2);
     },
     {{"first", {}, 1, {}}, {"second", {}, {}, {}}}},
};

void PrintTo(const CrashCase& crash, std::ostream* out) { *out << crash.name; }

// The directory belongs to the parent. The child inherits the object but ends by a signal or
// _exit, so it never runs the destructor that would remove the files.
class SqliteStoreCrash : public ::testing::TestWithParam<CrashCase> {
protected:
    TempDirectory directory_;
};

TEST_P(SqliteStoreCrash, KeepsFlushedWritesOnly) {
    const CrashCase& crash = GetParam();
    const fs::path file = directory_.path() / kPreferenceFileName;
    // A case without preparation leaves this function null. The scope closes the store before the
    // fork, since an open SQLite connection must not be carried into a child process.
    if (crash.before) {
        SqliteStore store(file);
        crash.before(store);
    }

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child must not return into the test runner, or the remaining tests would run twice.
    // Exceptions are swallowed for the same reason, and each path ends in the signal or in _exit.
    if (child == 0) {
        try {
            SqliteStore store(file);
            crash.child(store);
            raise(SIGKILL);  // inside the scope, so the destructor never flushes
        } catch (...) {
        }
        // Reached when something threw before the kill. _exit skips exit handlers and inherited
        // output buffers, and code 3 shows up in the parent's failure message.
        _exit(3);
    }
    int status = 0;
    // Waits until the child is gone, so the file is no longer in use when it is opened below.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Without a kill the result would prove nothing, as a normal end could have flushed, so the
    // test stops here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    SqliteStore store(file);
    ExpectHolds(store, crash.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteStoreCrash, ::testing::ValuesIn(kCrashCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Profile directory -------------------------------------------------------------------------

TEST(ProfileDirectory, XdgDataHomeWhenAbsoluteElseHome) {
    // An absent value means that the variable is not set. An empty or relative XDG path is passed
    // over in favour of the home folder, while an absolute one is enough without any home.
    const struct {
        std::optional<std::string_view> xdg;
        std::optional<std::string_view> home;
        fs::path expected;
    } cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/cascade"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/cascade"},
        {"", "/home/ann", "/home/ann/.local/share/cascade"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/cascade"},
        {"/data/xdg", std::nullopt, "/data/xdg/cascade"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileDirectoryFor(c.xdg, c.home), c.expected)
            << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
    EXPECT_THROW(ProfileDirectoryFor(std::nullopt, std::nullopt), std::runtime_error);
    // An empty home counts as none. Otherwise the result would be a relative path that depends on
    // the current folder.
    EXPECT_THROW(ProfileDirectoryFor("relative", ""), std::runtime_error);
}

// Sets an environment variable for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer that getenv returned.
        // The name is kept only as a pointer, so it must outlive this object, as the literals used
        // here do.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        // A variable that was not set before is removed again: set but empty is a different state.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ProfileDirectory, DefaultReadsTheEnvironment) {
    const ScopedEnvironment home("HOME", "/home/ann");
    {
        // The inner scope restores the variable before the relative value is set below, while HOME
        // holds for the whole test.
        const ScopedEnvironment xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(DefaultProfileDirectory(), fs::path("/data/xdg/cascade"));
    }
    const ScopedEnvironment xdg("XDG_DATA_HOME", "not/absolute");
    EXPECT_EQ(DefaultProfileDirectory(), fs::path("/home/ann/.local/share/cascade"));
}

TEST(ProfileDirectory, CommandLineOverrides) {
    const ScopedEnvironment home("HOME", "/home/ann");
    const ScopedEnvironment xdg("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(ResolveProfileDirectory("/srv/profile"), fs::path("/srv/profile"));
    // A relative folder is resolved against the current one, so the result is absolute. Without an
    // override the environment decides, as the next check shows.
    EXPECT_EQ(ResolveProfileDirectory("rel/profile"), fs::current_path() / "rel/profile");
    EXPECT_EQ(ResolveProfileDirectory(std::nullopt), fs::path("/data/xdg/cascade"));
    EXPECT_THROW(ResolveProfileDirectory(""), std::runtime_error) << "an empty folder is a mistake, not the default";
    EXPECT_EQ(PreferenceFilePath("/srv/profile"), fs::path("/srv/profile/prefs.sqlite"));
}

}  // namespace
}  // namespace cascade
