// A level that ends on a full disk: the result page shows and the game goes on from memory, the
// profile's write waits for the next save, and the analytics file reports the end only once the
// profile holds it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "ads/analytics.h"
#include "ads/json_lines_analytics.h"
#include "art/art_atlas.h"
#include "core/json.h"
#include "platform/prefs/profile_paths.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/services/event_line_file.h"
#include "platform/time/time.h"
#include "profile/current_user.h"
#include "profile/user_utils.h"
#include "session/game_world.h"
#include "session/session_assistant.h"
#include "session/session_info.h"
#include "ui/ui_assistant.h"
#include "view/game_view.h"
#include "view/interface_view.h"
#include "view/level_start.h"

namespace cascade {
namespace {

namespace fs = std::filesystem;

constexpr Vector2 kScreen{540.0f, 960.0f};

// The player's SQLite store on a disk that fills: while `full`, a flush commits nothing and keeps
// the writes pending, as the store does when SQLite answers "database or disk is full".
class FillingStore final : public SqliteStore {
public:
    using SqliteStore::SqliteStore;
    bool Flush() override {
        if (full) {
            ++refused;
            return false;
        }
        return SqliteStore::Flush();
    }
    bool full = false;
    int refused = 0;
};

// What the file on disk holds of the player's record, read as the next start would.
struct OnDisk {
    int played = 0;
    int won = 0;
    int lives = 0;
    bool savedSession = false;
};

OnDisk ReadDisk(const fs::path& file) {
    SqliteStore stored(file, SqliteStore::Access::ReadOnly);
    OnDisk out;
    out.savedSession = stored.HasKey(SessionInfo::sessionSaveKey);
    pugi::xml_document doc;
    if (!doc.load_string(stored.GetString(UserUtils::userSaveKey, "").c_str())) return out;
    for (pugi::xml_node session : doc.child("user").child("sessions").children("session")) {
        out.played += session.attribute("total").as_int();
        out.won += session.attribute("successed").as_int();
    }
    for (pugi::xml_node item : doc.child("user").child("inventory").children("item"))
        if (item.attribute("item").as_int() == static_cast<int>(ItemID::life))
            out.lives = item.attribute("count").as_int();
    return out;
}

// The analytics file's level ends, and the change of lives it reports.
struct Reported {
    int ends = 0;
    int lifeChange = 0;
};

Reported ReadReported(const fs::path& file) {
    Reported out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const JsonValue event = JSONUtility::Deserialize(line);
        const std::string name = event["event"].AsString();
        if (name == "Level Session Complete" || name == "Level Session Failed" ||
            name == "Level Session Escaped")
            ++out.ends;
        if (name == "Item Count Changed" && event["params"]["ItemID"].AsString() == "life")
            out.lifeChange += static_cast<int>(event["sum"].AsDouble());
    }
    return out;
}

TEST(FullDisk, TheResultPageShowsAndTheEndIsStoredAndReportedAtTheNextSave) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        const fs::path dir = fs::temp_directory_path() / ("cascade-full-disk-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = PreferenceFilePath(dir);
        const fs::path events = dir / kAnalyticsFileName;
        {
            auto store = std::make_shared<FillingStore>(file);
            GameWorld world(GameWorld::Options().WithSeed(3).WithStore(store));
            PlumoAnalytics::AddIntegration(
                std::make_shared<JsonLinesAnalytics>(std::make_shared<EventLineFile>(events)));
            const render::Atlas atlas = art::BuildAtlas();
            FixedClock clock;
            GameView game(world, atlas, kScreen);
            InterfaceView pages(world, atlas, "Field");
            game.SkipInScene(pages.root());
            const auto page = [&] { return pages.ui()->GetCurrentPage()->name; };
            // A page change, as a press makes one, once the panels rest.
            const auto show = [&](const char* name) {
                ASSERT_TRUE(world.scene().RunUntil([] { return !UIAssistant::IsAnimation(); }, 600, clock));
                pages.ui()->ShowPage(name, true);
                ASSERT_EQ(page(), name);
            };

            const LevelStart start = StartLevel(world, 1);
            ASSERT_TRUE(start.session) << start.error;
            ASSERT_TRUE(world.scene().RunUntil([&] { return WaitsForMove(*start.session); }, 60 * 60, clock));
            const OnDisk before = ReadDisk(file);
            EXPECT_TRUE(before.savedSession);

            store->full = true;
            if (win)
                world.sessions().CompleteTheLevel();
            else
                world.sessions().FailTheLevel();
            const std::string result = win ? "YouWin" : "YouLose";
            ASSERT_TRUE(world.scene().RunUntil([&] { return page() == result; }, 60 * 60, clock))
                << "the result page never showed; the page is " << page();
            EXPECT_GT(store->refused, 0) << "the level's end tried to write";
            // The game goes on from memory; the disk and the analytics still hold the time before.
            EXPECT_EQ(CurrentUser::main()->sessionCount, 1);
            const OnDisk full = ReadDisk(file);
            EXPECT_EQ(full.played, before.played);
            EXPECT_TRUE(full.savedSession) << "the session and its result land together";
            EXPECT_EQ(ReadReported(events).ends, 0) << "an end the profile does not hold is reported";
            EXPECT_EQ(ReadReported(events).lifeChange, 0);

            // The player goes on while the disk is still full, then space is freed.
            const int refused = store->refused;
            show("Pause");
            EXPECT_GT(store->refused, refused) << "a page change saves";
            EXPECT_EQ(ReadReported(events).ends, 0);
            store->full = false;
            show("Field");

            const OnDisk after = ReadDisk(file);
            EXPECT_EQ(after.played, before.played + 1);
            EXPECT_EQ(after.won, before.won + (win ? 1 : 0));
            EXPECT_EQ(after.lives, before.lives - (win ? 0 : 1));
            EXPECT_FALSE(after.savedSession);
            const Reported reported = ReadReported(events);
            EXPECT_EQ(reported.ends, 1);
            EXPECT_EQ(reported.lifeChange, after.lives - before.lives);
        }
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace cascade
