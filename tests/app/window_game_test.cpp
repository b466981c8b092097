// The window game in an offscreen window: what its board hook reports when the field waits for a move,
// and which session it plays on a profile that holds a saved one (resumed, or the level anew).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <unistd.h>

#include "app/window_game.h"
#include "content/capabilities.h"
#include "content/slot_piece.h"
#include "core/checksum.h"
#include "field/slot.h"
#include "platform/prefs/profile_store.h"
#include "session/session_info.h"

namespace cascade {
namespace {

namespace fs = std::filesystem;

struct Board {
    int level = 0;
    int score = 0;
    bool resumed = false;
    std::map<std::pair<int, int>, ItemColor> chips;
};

// Plays frames until the field first waits for a move (at most a minute, or `frames` frames).
std::optional<Board> FirstBoard(const fs::path& profile, std::optional<int> level, bool resume, int frames = 1 << 30) {
    WindowGameOptions options;
    options.window = WindowOptions::Offscreen(360, 640);
    options.window.vsync = false;
    options.level = level;
    options.seed = 3;
    options.resumeSavedSession = resume;
    options.sound = false;
    std::optional<Board> board;
    options.onWaitingForMove = [&board](const BoardWaiting& waiting) {
        if (board) return;
        board.emplace();
        board->level = waiting.session.level();
        board->score = waiting.session.GetScore();
        board->resumed = waiting.resumed;
        for (const Slot* slot : Slot::all())
            if (const auto* colored = slot->chip() ? dynamic_cast<const IColored*>(slot->chip()) : nullptr)
                board->chips[{slot->x(), slot->y()}] = colored->color();
    };
    WindowGame game(options, OpenProfileStore(profile));
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (int frame = 0; frame < frames && !board && std::chrono::steady_clock::now() < end && game.Frame(); ++frame) {
    }
    return board;
}

class WindowGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = fs::temp_directory_path() / ("cascade-window-game-" + std::to_string(getpid()));
        fs::remove_all(profile);
        fs::create_directories(profile);
    }
    void TearDown() override { fs::remove_all(profile); }
    fs::path profile;
};

TEST_F(WindowGameTest, TheNextStartResumesTheSavedSessionOnlyWhenAsked) {
    const std::optional<Board> first = FirstBoard(profile, 2, false);
    ASSERT_TRUE(first) << "level 2 never waited for a move";
    EXPECT_FALSE(first->resumed) << "an empty profile has no session to resume";
    EXPECT_EQ(first->level, 2);
    EXPECT_GE(first->chips.size(), 30u);

    // No level asked for, and the profile holds level 2 in play: that resumes, chip for chip.
    const std::optional<Board> again = FirstBoard(profile, std::nullopt, true);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->resumed);
    EXPECT_EQ(again->level, 2);
    EXPECT_EQ(again->score, first->score);
    EXPECT_EQ(again->chips, first->chips);

    const std::optional<Board> anew = FirstBoard(profile, 1, false);
    ASSERT_TRUE(anew);
    EXPECT_FALSE(anew->resumed);
    EXPECT_EQ(anew->level, 1);
}

TEST_F(WindowGameTest, ASavedSessionThatCannotBeReadOpensTheMapAndALevelAskedForStartsAnew) {
    struct Damage {
        const char* name;
        std::string text;
        bool ownChecksum;  // the checksum of the text itself, so the text's own faults are what is met
    };
    for (const Damage& damage : {Damage{"a checksum of another text", "<session level_number=\"2\"/>", false},
                                 Damage{"a session without its numbers", "<session level_number=\"2\"/>", true},
                                 Damage{"a level not in the list", "<session level_number=\"999\" moves_count=\"3\" "
                                        "score=\"0\" deepIndex=\"0\" boosterSelected=\"1\" color_mask=\"\"/>", true},
                                 Damage{"no XML", "{{{", true}}) {
        SCOPED_TRACE(damage.name);
        {
            std::shared_ptr<PreferenceStore> store = OpenProfileStore(profile);
            store->SetString(SessionInfo::sessionSaveKey, damage.text);
            store->SetString(SessionInfo::sessionCheckSumKey,
                             Utils::CheckSumText(damage.ownChecksum ? damage.text : damage.text + " "));
            store->Flush();
        }
        // The map has no field to wait on.
        EXPECT_FALSE(FirstBoard(profile, std::nullopt, true, 240)) << "a level started";
        const std::optional<Board> board = FirstBoard(profile, 1, false);
        ASSERT_TRUE(board) << "level 1 never waited for a move";
        EXPECT_FALSE(board->resumed);
        EXPECT_EQ(board->level, 1);
    }
}

}  // namespace
}  // namespace cascade
