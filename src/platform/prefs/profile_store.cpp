#include "platform/prefs/profile_store.h"

#include <exception>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/log.h"
#include "platform/prefs/profile_paths.h"
#include "platform/prefs/sqlite_store.h"

namespace cascade {

#ifdef __EMSCRIPTEN__
namespace {

// The SQLite store whose flushes also reach IndexedDB. The copy runs in the background; the page
// runs one at a time and one more when a flush came while one was running (web/pre.js).
class IndexedDbStore final : public SqliteStore {
public:
    using SqliteStore::SqliteStore;
    ~IndexedDbStore() override {
        try {
            Flush();
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
        }
    }

    bool Flush() override {
        const bool committed = SqliteStore::Flush();
        EM_ASM({ if (Module["saveProfile"]) Module["saveProfile"](); });
        return committed;
    }
};

}  // namespace

std::shared_ptr<PreferenceStore> OpenProfileStore(const std::filesystem::path& profileDirectory) {
    return std::make_shared<IndexedDbStore>(PreferenceFilePath(profileDirectory));
}

#else

std::shared_ptr<PreferenceStore> OpenProfileStore(const std::filesystem::path& profileDirectory) {
    return std::make_shared<SqliteStore>(PreferenceFilePath(profileDirectory));
}

#endif

}  // namespace cascade
