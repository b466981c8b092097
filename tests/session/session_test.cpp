// The session: baking, the move cut, save and resume.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "content/simple_chip.h"
#include "core/checksum.h"
#include "field/slot.h"
#include "level/level_assistant.h"
#include "platform/prefs/memory_store.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/random.h"
#include "rules/ai_player.h"
#include "rules/control_assistant.h"
#include "rules/level_rule.h"
#include "rules/rule_services.h"
#include "field/deep_level_edges.h"
#include "session/game_world.h"
#include "session/level_goal.h"
#include "session/project.h"
#include "session/session_assistant.h"
#include "session/session_info.h"

namespace cascade {
namespace {

// A level of the shipped list, played headless on the fixed clock.
class Game {
public:
    explicit Game(std::uint64_t seed, std::shared_ptr<PreferenceStore> store = nullptr)
        : world(GameWorld::Options().WithName("Game").WithSeed(seed).WithStore(std::move(store))) {
        // Questions meant for a player are answered by index: the first option for the title "AI",
        // the second for any other. The answer function is static and so is not tied to this
        // object.
        RuleServices::SetAutoAnswer([](const std::string& title, const std::string&, const std::vector<std::string>&) {
            return title == "AI" ? 0 : 1;
        });
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 600) {
        return scene.RunUntil(done, maxFrames, clock);
    }
    void StartLevel(int level) {
        ASSERT_EQ(LevelAssistant::SelectDesign(level, true), LevelAssistant::pageLevelSelected);
        // With no session passed in, the one being played is reached through
        // SessionInfo::current().
        sessions->StartSession(nullptr, 0);
        ASSERT_TRUE(RunUntil([] { return SessionInfo::current()->isPlaying; }));
    }
    void StartAutomaticPlayer() {
        SessionInfo& session = *SessionInfo::current();
        // The player is kept in a member because its routine goes on over later frames, long after
        // this function has returned.
        player = AIPlayer::Create(session);
        ASSERT_NE(player, nullptr);
        session.rule->StartRoutine(player->Work(session));
    }
    // The field as text: every slot in field order with its chip's prototype and colour.
    static std::string FieldText() {
        std::string out;
        for (Slot* slot : Slot::all()) {
            out += slot->position.ToString();
            if (IChip* chip = slot->chip()) {
                // Colour is added just for chips that have one, and a slot without a chip leaves
                // only its position, so an emptied slot still shows up in a comparison.
                out += chip->name();
                if (const IColored* c = chip->colored()) out += fmt::format(":{}", static_cast<int>(c->color()));
            }
            out += ";";
        }
        return out;
    }
    // Flattens the session into one line, so states from two processes can be compared as strings.
    // Moves are left out because a resumed session has them cut again; callers add the count they
    // want compared.
    static std::string State() {
        const SessionInfo& s = *SessionInfo::current();
        std::string mask;
        for (const auto& [from, to] : s.colorMask) mask += fmt::format("{}:{},", static_cast<int>(from), static_cast<int>(to));
        std::string goals;
        for (ILevelGoal* goal : s.GetGoals()) {
            pugi::xml_document doc;
            // Each goal is written into a throwaway document and printed raw, so indentation
            // cannot cause a difference.
            pugi::xml_node element = doc.append_child(goal->name().c_str());
            goal->Serialize(element);
            std::ostringstream text;
            element.print(text, "", pugi::format_raw);
            goals += text.str();
        }
        return fmt::format("level {} score {} mask {} goals {} field {}", s.level(), s.GetScore(), mask, goals, FieldText());
    }

    GameWorld world;
    Scene& scene = world.scene();
    FixedClock clock;
    SessionAssistant* sessions = &world.sessions();
    std::unique_ptr<AIPlayer> player;
};

// Runs `body` in a child process and returns what it wrote; a crash or a failed expectation fails.
std::string InChild(const std::function<std::string()>& body) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    // The child starts with a copy of the parent's statics, and whatever it changes is lost with
    // it. Two children therefore share nothing but what they put on disk.
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        try {
            out = body();
        } catch (const std::exception& e) {
            // An exception is turned into text here; otherwise it would unwind into the child's
            // copy of the test runner.
            out = std::string("exception: ") + e.what();
        }
        // The child's expectation failures never reach the parent's results, so they travel as a
        // prefix on the text. A failure recorded before the fork is inherited and sets the prefix
        // as well.
        if (::testing::Test::HasFailure()) out = "child failed: " + out;
        [[maybe_unused]] const ssize_t written = write(fds[1], out.data(), out.size());
        close(fds[1]);
        // Leaves without exit handlers or static destructors, which belong to the parent. Objects
        // made inside the body have been destroyed by now.
        _exit(0);
    }
    // The parent has to give up its own write end, or the read loop would never see the end of the
    // data.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    // Reading comes before waiting because a child with more text than the pipe holds would block
    // in write while the parent blocked in waitpid.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has not exited normally, so a crash fails here even if some text
    // arrived.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child process did not end cleanly";
    return out;
}

class SessionSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time apart. The path is fixed in the parent,
        // so its children open the same file.
        dir = std::filesystem::temp_directory_path() / fmt::format("cascade-session-{}", getpid());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(SessionSaveTest, ASessionSavedAfterMovesResumesInAFreshProcess) {
    const auto file = dir / "prefs.sqlite";
    // Play three moves of level 1 and report the state the last save holds.
    const std::string played = InChild([&] {
        Game game(7, std::make_shared<SqliteStore>(file));
        game.StartLevel(1);
        game.StartAutomaticPlayer();
        SessionInfo* session = SessionInfo::current();
        const bool moved = game.RunUntil([&] {
            // Three swaps alone are not enough: returning to Wait means the cascade has finished
            // and the state described is at rest.
            return session->swapEvent >= 3 && session->rule->GetMode() == PlayingMode::Wait;
        });
        EXPECT_TRUE(moved) << "the automatic player did not make three moves";
        return fmt::format("moves {} {}", session->GetMovesCount(), Game::State());
    });
    // Text that starts with anything but the prefix is an error report from the child, and is
    // printed as the failure message.
    ASSERT_EQ(played.rfind("moves ", 0), 0u) << played;

    // A fresh process reads the save back and builds the same field.
    const std::string resumed = InChild([&] {
        // Another seed than the first run's 7, so equal fields must come from the save and not
        // from a repeated random sequence.
        Game game(99, std::make_shared<SqliteStore>(file));
        std::shared_ptr<SessionInfo> session = SessionInfo::Load();
        if (!session) return std::string("no session");
        // Taken before the start, which cuts the count again; 12 saved moves would become 12 * 4 /
        // 5 = 9. The uncut number is the one compared with the first run.
        const int moves = session->GetMovesCount();
        game.sessions->StartSession(session, 0);
        EXPECT_EQ(session->GetMovesCount(), moves * 4 / 5) << "a resumed session gets the move cut too";
        EXPECT_TRUE(game.RunUntil([&] { return session->isPlaying; }));
        return fmt::format("moves {} {}", moves, Game::State());
    });
    EXPECT_EQ(resumed, played);
    // Guards against two equal but empty descriptions.
    EXPECT_NE(played.find("SimpleChip:"), std::string::npos) << played;
    EXPECT_EQ(played.find("score 0 "), std::string::npos) << "three moves score something: " << played;
}

TEST_F(SessionSaveTest, ADamagedOrForeignSaveLoadsAsAbsentAndIsLeftInPlace) {
    Game game(3);
    game.StartLevel(2);
    SessionInfo::current()->Save(true);
    PreferenceStore& store = Preferences::store();
    const std::string text = *store.GetString(SessionInfo::sessionSaveKey);
    // The untouched save has to load first, so that each null below can be put down to the damage.
    ASSERT_NE(SessionInfo::Load(), nullptr);

    struct Case {
        const char* what;
        std::string text;
        std::string checksum;
    };
    std::string changed = text;
    // The search text is seven characters long, so the offset lands on the first digit of the
    // score. The edit changes the text only if that digit is not already 9.
    changed[changed.find("score=\"") + 7] = '9';
    // Most of these texts carry a checksum that fits, so that it is the content which gets them
    // refused. The first keeps the checksum of the unchanged text and must fail on the mismatch.
    const Case cases[] = {
        {"one character changed", changed, Utils::CheckSumText(text)},
        {"not XML", "this is not a save", Utils::CheckSumText("this is not a save")},
        {"a level that does not exist", "<session level_number=\"999\" score=\"0\" moves_count=\"3\" color_mask=\"\" "
                                        "boosterSelected=\"False\" deepIndex=\"0\"/>",
         ""},
        {"no checksum", text, ""},
    };
    for (Case c : cases) {
        // An empty checksum is a placeholder, filled in from the text of a case that looks like a
        // session. The unknown level thus arrives with a matching checksum and can be refused only
        // for its number. The loop takes a copy because of this write.
        if (c.checksum.empty() && c.text.rfind("<session", 0) == 0) c.checksum = Utils::CheckSumText(c.text);
        store.SetString(SessionInfo::sessionSaveKey, c.text);
        store.SetString(SessionInfo::sessionCheckSumKey, c.checksum);
        // The key is removed outright, since the step above may have filled in a matching checksum
        // for this case.
        if (std::string(c.what) == "no checksum") store.DeleteKey(SessionInfo::sessionCheckSumKey);
        EXPECT_EQ(SessionInfo::Load(), nullptr) << c.what;
        EXPECT_EQ(store.GetString(SessionInfo::sessionSaveKey), c.text) << "the stored text stays: " << c.what;
    }
    SessionInfo::RemoveSavedSession();
    EXPECT_FALSE(store.HasKey(SessionInfo::sessionSaveKey));
    EXPECT_FALSE(store.HasKey(SessionInfo::sessionCheckSumKey));
}

TEST(SessionStart, MovesAreCutToFourFifthsThenExtraMovesAdded) {
    struct Case {
        int designed;
        int extra;
        int expected;
    };
    // The cut rounds down and the extra moves come on top: 20 gives 16, 1 gives 0, and 3 gives 2
    // plus 2 extra, so 4. A negative extra takes nothing away: 10 gives 8, not 7.
    for (const Case c : {Case{20, 0, 16}, Case{1, 0, 0}, Case{3, 2, 4}, Case{10, -1, 8}}) {
        Game game(1);
        ASSERT_EQ(LevelAssistant::SelectDesign(1, true), LevelAssistant::pageLevelSelected);
        auto session = std::make_shared<SessionInfo>(*LevelDesign::selected());
        // Overrides the move count of the level, so the cases do not depend on the shipped design.
        session->SetMove(c.designed);
        game.sessions->StartSession(session, c.extra);
        EXPECT_EQ(session->GetMovesCount(), c.expected) << c.designed << " moves, " << c.extra << " extra";
    }
}

TEST(SessionBake, ADeepLevelStartsWithAWindowOfTheDesignHeightAndItsEdges) {
    Game game(5);
    LevelAssistant& levels = game.world.levels();
    levels.loadOneLevel(10);  // 8 wide, 20 rows deep, a window of 8 rows that starts at the top
    const LevelDesign& design = *levels.GetDesign(10);
    ASSERT_TRUE(design.deep);
    SessionInfo session(design);
    const area& window = session.activeArea();
    EXPECT_EQ(window.size, (int2{design.width(), design.height()}));
    // Rows count upwards, so a window at the top starts at 20 - 8 = 12 and covers rows 12 to 19.
    EXPECT_EQ(window.position, (int2{0, design.deepHeight - design.height()}));
    EXPECT_EQ(ILiveContent::GetAll<DeepLevelEdges>().size(), 1u) << "the window's edges are made with it";
}

TEST(SessionBake, MaskAndOpeningColours) {
    Game game(5);
    LevelAssistant& levels = game.world.levels();
    levels.loadOneLevel(14);  // six colours, fixed mask 0..5, colours not random
    const LevelDesign& design = *levels.GetDesign(14);
    SessionInfo session(design);
    ASSERT_EQ(session.colorMask.size(), 6u);
    // A fixed mask maps each colour to itself; a pair with two different colours would mean the
    // mask had been shuffled.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(session.colorMask[i].first, session.colorMask[i].second);
    // No opening line of three: every designed slot got a colour and none matches two neighbours in a row.
    std::map<int2, ItemColor> colors;
    // These are the slots of the session's own design after baking, not those of the design passed
    // in.
    for (const SlotSettings& s : session.design().slots) {
        const LevelParameter* p = s.chip()->FindParameterByName("color");
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(ItemColorUtils::IsPhysicalColor(p->itemColor));
        colors[s.position] = p->itemColor;
    }
    for (const auto& [cell, color] : colors) {
        // Looking right and up is enough, because a line of three is always seen from its lowest
        // cell: one over columns 2, 3 and 4 is found from 2.
        for (int2 step : {int2{1, 0}, int2{0, 1}}) {
            const auto a = colors.find(cell + step);
            const auto b = colors.find(cell + step * 2);
            // A line needs all three cells, so gaps and the edge of the field end the check.
            if (a == colors.end() || b == colors.end()) continue;
            EXPECT_FALSE(a->second == color && b->second == color) << "a ready line at " << cell.ToString();
        }
    }
}

TEST(SessionBake, SameLevelSameRunSameMaskAndDesignedPurpleBecomesRed) {
    Game game(11);
    LevelAssistant& levels = game.world.levels();
    levels.loadOneLevel(1);
    const LevelDesign& design = *levels.GetDesign(1);
    EXPECT_EQ(SessionInfo::GetMask(design), SessionInfo::GetMask(design)) << "stable within one run";

    LevelDesign fixed = design.Clone();
    fixed.randomizeColors = false;
    fixed.Mask().clear();
    // With random colours off and the mask emptied, the session must build a plain one itself:
    // colours 0 to 3, in order.
    fixed.colorCount = 4;
    fixed.slots.front().chip()->Parameter("color").itemColor = ItemColor::Purple;
    // The unbaked session shows the mask on its own; the full constructor below also bakes the
    // slots, where the Purple set above has to come out Red.
    const auto session = SessionInfo::Unbaked(fixed);
    ASSERT_EQ(session->colorMask.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(session->colorMask[i].second, static_cast<ItemColor>(i));
    SessionInfo baked(fixed);
    EXPECT_EQ(baked.design().slots.front().chip()->FindParameterByName("color")->itemColor, ItemColor::Red);
}

TEST(SessionBake, TheMaskFollowsTheDesignAndTheDrawnSeedAloneInEveryWorld) {
    // The level popup shows the goals of a design in the map's world; the level plays it in a world of
    // its own, from another game seed. With the seed drawn for the design the colours must agree
    // (level 3 leaves two of its colours open for the game to pick).
    const auto masks = [](std::uint64_t gameSeed) {
        Game game(gameSeed);
        LevelAssistant& levels = game.world.levels();
        std::vector<std::vector<std::pair<ItemColor, ItemColor>>> out;
        for (int level = 1; level <= static_cast<int>(levels.designs.size()); ++level) {
            levels.loadOneLevel(level);
            // The engine gets a different state in each world: for level 3 it is 7922 in the first
            // and 15841 in the second. A mask that drew from it could then differ between the two.
            Random::engine().Seed(gameSeed * 7919 + static_cast<std::uint64_t>(level));
            // The accessor returns a reference, so the drawn seed can be pinned to one value for
            // both worlds. It is set again for each level in case the loading or an earlier mask
            // moved it.
            Project::randomSeed() = 123;
            out.push_back(SessionInfo::GetMask(*levels.GetDesign(level)));
        }
        return out;
    };
    // The first world is gone before the second is built, so the two never exist together.
    const auto first = masks(1), second = masks(2);
    // The loop indexes both lists by the length of the first.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], second[i]) << "level " << i + 1;
        // A colour left open for the game must have been settled by now, not merely be the same in
        // both worlds.
        for (const auto& [from, to] : first[i])
            EXPECT_TRUE(ItemColorUtils::IsPhysicalColor(to)) << "level " << i + 1;
    }
}

TEST(SessionScore, StarsAreAnnouncedOncePerChange) {
    Game game(2);
    game.world.levels().loadOneLevel(1);
    SessionInfo session(*game.world.levels().GetDesign(1));
    int stars = 0, changes = 0;
    // These listeners refer to locals through static events, so the clear at the end must be
    // reached. A fatal ASSERT in between would return early and skip it.
    Project::onReachedTheStar().AddListener([&] { ++stars; });
    Project::onScoreChanged().AddListener([&] { ++changes; });
    session.AddScorePoint(0);
    EXPECT_EQ(changes, 1) << "a zero score still announces a change";
    // Starting from zero, this one call passes the first and second thresholds together, which
    // gives two stars but one announcement.
    session.AddScorePoint(session.design().secondStarScore);
    EXPECT_EQ(stars, 1) << "two thresholds crossed in one call announce once";
    EXPECT_EQ(session.GetStarCount(), 2);
    session.SetMove(0);
    // Burning a move at zero reports failure and leaves the count at 0 rather than taking it to
    // -1.
    EXPECT_FALSE(session.BurnMove());
    EXPECT_EQ(session.GetMovesCount(), 0);
    EXPECT_TRUE(session.OutOfLimit());
    Project::ClearDelegates();
}

}  // namespace
}  // namespace cascade

namespace cascade {
namespace {

TEST(StartUp, ResumesASavedSessionOrShowsTheLevelList) {
    std::vector<std::string> pages;
    // The store is held outside both worlds, so the save outlives the first one and is what the
    // second starts from.
    const auto store = std::make_shared<MemoryStore>();
    {
        Game game(4, store);
        // Installed before the game starts, so that the first page shown is recorded.
        RuleServices::hooks().showPage = [&](const std::string& page) { pages.push_back(page); };
        game.world.StartGame();
        // The result is not checked here; if ten frames bring no page, the comparison that follows
        // fails on the empty list.
        game.RunUntil([&] { return !pages.empty(); }, 10);
        EXPECT_EQ(pages, (std::vector<std::string>{"LevelList"})) << "no saved session: the map";
        game.StartLevel(2);  // plays and saves itself
    }
    ASSERT_TRUE(store->HasKey(SessionInfo::sessionSaveKey));
    // Forgets the page of the first start, so the final count covers the second start alone.
    pages.clear();
    {
        Game game(5, store);
        RuleServices::hooks().showPage = [&](const std::string& page) { pages.push_back(page); };
        game.world.StartGame();
        // There may be no current session until the saved one is taken up, so the pointer is
        // tested first.
        ASSERT_TRUE(game.RunUntil([] { return SessionInfo::current() && SessionInfo::current()->isPlaying; }));
        EXPECT_EQ(SessionInfo::current()->level(), 2) << "the saved level resumes at start-up";
        EXPECT_EQ(std::count(pages.begin(), pages.end(), "LevelList"), 0);
    }
}

}  // namespace
}  // namespace cascade
