// The player's profile: items, statistics, its stored XML with the checksum, its JSON form, and the
// session-end bookkeeping.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/checksum.h"
#include "platform/log.h"
#include "platform/prefs/memory_store.h"
#include "platform/prefs/preferences.h"
#include "platform/render/world_text.h"
#include "platform/scene/scene.h"
#include "profile/comparer.h"
#include "profile/current_user.h"
#include "profile/life_system_task.h"
#include "profile/profile_assistant.h"
#include "profile/reference.h"
#include "profile/user_utils.h"
#include "profile_fixture.h"
#include "rules/rule_services.h"
#include "session/game_world.h"
#include "session/session_info.h"
#include "ui/item_counter.h"
#include "ui/label_sources.h"
#include "ui/ui_assistant.h"

namespace cascade {
namespace {

using testing::ProfileGame;

// Each test begins with a started game on its own empty store, with no frame run yet. user() asks
// CurrentUser::main() at each call instead of keeping a reference, so after a restart or
// ClearData() the same expression reads the profile that is current then.
class Profile : public ::testing::Test {
protected:
    void SetUp() override { game.Start(); }
    CurrentUser& user() { return *CurrentUser::main(); }
    ProfileGame game;
};

TEST_F(Profile, ANewPlayerStartsOnLevelOneWithTheFirstStartInventory) {
    EXPECT_EQ(user().level(), 1);
    EXPECT_TRUE(user().IsEmpty());
    EXPECT_EQ(user()[ItemID::life], 5);
    EXPECT_EQ(user()[ItemID::coin], 200);
    EXPECT_FALSE(user().hardwareID.empty());
}

TEST_F(Profile, TheFirstStartInventoryListsEveryItemKind) {
    for (ItemID item : kAllItemIDs)
        EXPECT_TRUE(ProfileAssistant::InitialCount(item).has_value()) << ItemName(item);
}

// operator[] is not a plain read: asked for an item without an entry, it stores the first-start
// count, which then gets written. The search for item 101 therefore has to come before the read;
// the other way round it would find the entry.
TEST_F(Profile, ReadingANeverHeldItemStoresItsFirstCountInTheWrittenProfile) {
    EXPECT_EQ(user().SerializeText().find("item=\"101\""), std::string::npos);
    EXPECT_EQ(user()[ItemID::firework], 1);
    EXPECT_NE(user().SerializeText().find("item=\"101\" count=\"1\""), std::string::npos);
}

// Writing the count already held, 200 over 200, adds no event. Going on to 150 adds one whose sum
// is the difference, 150 - 200 = -50, while the Total key carries the new count. The profile also
// stops being empty through this change, with no level played.
TEST_F(Profile, TheItemWriterReportsChangesOnlyAndEachChangeOnce) {
    user().Set(ItemID::coin, 200);  // unchanged
    user().Set(ItemID::coin, 150);
    const auto events = game.analytics->Named("Item Count Changed");
    // Fatal on purpose: the next lines index events[0], which an empty list does not have.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].sum, -50.0f);
    EXPECT_EQ(events[0].keys, (std::vector<std::string>{"ItemID:coin", "Balance:-50", "Total:150"}));
    EXPECT_FALSE(user().IsEmpty());
}

// Labels read the profile: a counter shows the held count and follows every change of it, and an
// item no kind names reads as unknown rather than as zero.
TEST_F(Profile, CountersOnScreenShowTheProfilesCountsAsTheyChange) {
    // The text part is added before the counter that shows its count through it. No frame is run
    // in this test, so the later text can change only through the profile's change notice.
    Node* node = game.world->scene().CreateNode("Coins");
    node->AddPart<WorldText>();
    auto* counter = node->AddPart<ItemCounter>();
    counter->Refresh();
    EXPECT_EQ(counter->label->text, "200");
    user().Set(ItemID::coin, 260);
    EXPECT_EQ(counter->label->text, "260") << "the writer's change reaches the screen without a frame";
    EXPECT_EQ(LabelSources::ReadItem("nothing").kind, ItemReading::Kind::UnknownItem);
    user().Set(ItemID::life, 7);
    // The source is a callable, so it is checked for being set before it is called. Extra lives
    // are those above the first five: 7 - 5 = 2.
    ASSERT_TRUE(LabelSources::Of().extraLives);
    EXPECT_EQ(LabelSources::Of().extraLives().value_or(-1), 2);
    ASSERT_TRUE(LabelSources::Of().userLevel);
    EXPECT_EQ(LabelSources::Of().userLevel().value_or(-1), 1);
}

// The level follows the highest scored level and ignores gaps: scores on 1 and 5 give 5 + 1 = 6,
// although 2 to 4 were not played. The total adds the best scores, 10 + 10 = 20, and a level
// without a statistic scores 0.
TEST_F(Profile, TheLevelIsOneAfterTheHighestScoredLevel) {
    user().UpdateLevelStatistic(1, [](User::LevelStatistic& s) { s.bestScore = 10; });
    EXPECT_EQ(user().level(), 2);
    user().UpdateLevelStatistic(5, [](User::LevelStatistic& s) { s.bestScore = 10; });
    EXPECT_EQ(user().level(), 6);
    EXPECT_EQ(user().GetTotalScore(), 20);
    EXPECT_EQ(user().GetScore(3), 0);
}

// A profile with something in every part.
void Fill(CurrentUser& u) {
    u.name = "Ann";
    u.userID = "account-7";
    u.lastSave = testing::TestNow();
    u.Set(ItemID::coin, 1234);
    u.inventory[77] = 3;  // a number that names no kind is kept
    // The fields are best score, all sessions, won, failed and escaped, and the last three add up
    // to the second: 1 + 2 + 1 = 4. Level 3 was lost twice without a score, which gives the
    // readers a statistic with a zero best score to keep.
    u.UpdateLevelStatistic(2, [](User::LevelStatistic& s) { s = {900, 4, 1, 2, 1}; });
    u.UpdateLevelStatistic(3, [](User::LevelStatistic& s) { s = {0, 2, 0, 2, 0}; });
    u.lifeSystem->nextLifeTime = testing::TestNow() + std::chrono::minutes(7);
    u.lifeSystem->unlimitedLivesEnd = testing::TestNow() + std::chrono::hours(1);
}

TEST_F(Profile, TheXmlFormReadsBackToTheSameProfile) {
    Fill(user());
    const std::string text = user().SerializeText();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    const auto back = CurrentUser::Deserialize(doc.document_element());
    // Comparing the two texts covers each part the writer puts out; the checks below pin down
    // values that a reader and writer sharing the same mistake could still agree on.
    EXPECT_EQ(back->SerializeText(), text);
    EXPECT_EQ(back->sessionCount, 6);  // the sum of the total counts
    EXPECT_EQ(back->sessions.at(2), (User::LevelStatistic{900, 4, 1, 2, 1}));
    EXPECT_EQ(back->lifeSystem->nextLifeTime, user().lifeSystem->nextLifeTime);
    EXPECT_EQ(back->lastSave, testing::TestNow());
    // rfind with position 0 can match only at the start, so this asks that the text begins with
    // the user element and that lastSave is its first attribute.
    EXPECT_EQ(text.rfind("<user lastSave=\"", 0), 0u) << text;
}

TEST_F(Profile, TotalScoreIsReadButNeverWritten) {
    pugi::xml_document doc;
    doc.load_string(user().SerializeText().c_str());
    // The attribute is added by hand because the writer does not produce it. The value is read
    // into nTotalScore and dropped again when the profile is next written.
    doc.document_element().append_attribute("TOTALSCORE") = "4242";
    const auto back = CurrentUser::Deserialize(doc.document_element());
    EXPECT_EQ(back->nTotalScore, 4242);
    EXPECT_EQ(back->SerializeText().find("TOTALSCORE"), std::string::npos);
}

// Sets an attribute, there before or not.
void Put(pugi::xml_node element, const char* name, const char* value) {
    // Removing an absent attribute does nothing, so both cases work. Without the removal, an
    // attribute already there would be doubled, and a lookup by name would still find the old
    // value first.
    element.remove_attribute(name);
    element.append_attribute(name) = value;
}

// Reading is all or nothing. One damaged spot makes Deserialize give a new profile, without the
// name and sessions that were still readable, while TryDeserialize returns null and tells the
// reason.
TEST_F(Profile, AMalformedProfileReadsAsANewOneNotAPartialOne) {
    Fill(user());
    const std::string good = user().SerializeText();
    struct Case {
        const char* what;
        std::function<void(pugi::xml_node)> damage;
    };
    // Each entry damages one spot of an otherwise good profile: a missing part, a missing
    // attribute, text that does not parse as a whole number, or a moment out of range. Two moments
    // sit a single tick outside the limits, so a range check that is off by one shows up here.
    const std::vector<Case> cases{
        {"no dailyspin", [](pugi::xml_node u) { u.remove_child("dailyspin"); }},
        {"no inventory", [](pugi::xml_node u) { u.remove_child("inventory"); }},
        {"no life", [](pugi::xml_node u) { u.remove_child("life"); }},
        {"a statistic without its failed count",
         [](pugi::xml_node u) { u.child("sessions").child("session").remove_attribute("failed"); }},
        {"a count that is no number",
         [](pugi::xml_node u) { u.child("inventory").child("item").attribute("count") = "12x"; }},
        {"a moment that is no number", [](pugi::xml_node u) { u.child("life").attribute("time") = "soon"; }},
        // Moments outside 1970..2200 would overflow the clock's arithmetic.
        {"a moment past the year 2200",
         [](pugi::xml_node u) { Put(u.child("life"), "time", "9223372036854775807"); }},
        {"a moment before 1970", [](pugi::xml_node u) { Put(u.child("dailyspin"), "time", "-1"); }},
        {"a last save past the year 2200",
         [](pugi::xml_node u) { Put(u, "lastSave", "693937152000000001"); }},
        {"a moment just before 1970",
         [](pugi::xml_node u) { Put(u.child("life"), "unlimited", "621355967999999999"); }},
    };
    for (const Case& c : cases) {
        // The document is loaded afresh for each case, so that one damage does not carry over and
        // hide whether the next is noticed by itself.
        pugi::xml_document doc;
        doc.load_string(good.c_str());
        c.damage(doc.document_element());
        const auto back = CurrentUser::Deserialize(doc.document_element());
        EXPECT_TRUE(back->sessions.empty()) << c.what;
        EXPECT_TRUE(back->name.empty()) << c.what;
        std::string problem;
        EXPECT_EQ(CurrentUser::TryDeserialize(doc.document_element(), &problem), nullptr) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
    }
}

// JSON carries less than XML. Of a statistic only the best score comes back, so level 2 returns as
// 900 with zero counts, and the account id is lost. Level 3 still has an entry despite its score
// of 0, and the total is 900 + 0.
TEST_F(Profile, TheJsonFormCarriesNamesItemsBestScoresAndTaskMoments) {
    Fill(user());
    const std::string json = user().SerializeJSON();
    const auto back = CurrentUser::DeserializeJSON(json);
    EXPECT_EQ(back->name, "Ann");
    EXPECT_EQ(back->hardwareID, user().hardwareID);
    EXPECT_EQ(back->userID, "");  // not carried
    EXPECT_EQ(back->inventory, user().inventory);
    EXPECT_EQ(back->sessions.at(2), (User::LevelStatistic{900, 0, 0, 0, 0}));
    EXPECT_EQ(back->sessions.at(3).bestScore, 0);
    EXPECT_EQ(back->nTotalScore, 900);
    EXPECT_EQ(back->lifeSystem->nextLifeTime, user().lifeSystem->nextLifeTime);
    EXPECT_EQ(back->lifeSystem->unlimitedLivesEnd, user().lifeSystem->unlimitedLivesEnd);
    EXPECT_EQ(back->SerializeJSON(), json);
}

TEST_F(Profile, UnreadableJsonGivesANewProfile) {
    // The texts cover an empty input, a root that is no object, an item key that is no number,
    // values of the wrong type, and the largest and smallest 64-bit moments, which parse as
    // numbers but lie outside the accepted range.
    for (const char* text :
         {"", "[1,2]", R"({"inventory":{"x":1}})", R"({"life":{"time":"soon"}})", R"({"score":{"2":"high"}})",
          R"({"life":{"time":9223372036854775807}})", R"({"rewardedspin":{"time":-9223372036854775808}})"}) {
        const auto back = CurrentUser::DeserializeJSON(text);
        EXPECT_TRUE(back->inventory.empty()) << text;
        EXPECT_TRUE(back->sessions.empty()) << text;
    }
}

TEST_F(Profile, AStoredProfileWithAWrongChecksumLoadsNewButIsKeptAsideAndLogged) {
    Fill(user());
    user().Save();
    // Edited by hand: the checksum no longer matches.
    std::string text = *game.store->GetString(UserUtils::userSaveKey);
    // The new name is as long as the old one and the XML stays well formed, so the checksum alone
    // can tell that the text was changed.
    text.replace(text.find("Ann"), 3, "Bob");
    game.store->SetString(UserUtils::userSaveKey, text);

    std::vector<std::string> errors;
    // The callback has to be in place before the restart, since the stored profile is read during
    // Start. It writes to a local vector by reference, so it is removed again before the test
    // ends.
    const int id = Log::AddCallback([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    game.Start();  // a restart
    Log::RemoveCallback(id);

    EXPECT_TRUE(user().name.empty());
    EXPECT_TRUE(user().sessions.empty());
    EXPECT_EQ(game.store->GetString(UserUtils::damagedSaveKey), text);
    // Loading leaves the damaged text under its own key, so the next start meets the same damage
    // again. That is what the second start below relies on.
    EXPECT_EQ(game.store->GetString(UserUtils::userSaveKey), text);  // until the next write
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("currentUser.damaged"), std::string::npos) << errors[0];

    // A second start on the same damage keeps one copy; a different damage gets the next key.
    game.Start();
    EXPECT_FALSE(game.store->HasKey("currentUser.damaged.2"));
    // This text gets a matching checksum and so passes that test, but it lacks the required parts
    // and fails as a profile. Both kinds of damage are kept aside, and since the first copy
    // differs, this one goes to the key with the suffix 2.
    game.store->SetString(UserUtils::userSaveKey, "<user/>");
    game.store->SetString(UserUtils::userCheckSumKey, Utils::CheckSumText("<user/>"));
    game.Start();
    EXPECT_EQ(game.store->GetString("currentUser.damaged.2"), "<user/>");
}

// Inspecting reports the mismatch but, unlike a start on the same store, puts no copy aside.
TEST_F(Profile, InspectingAStoredProfileChangesNothing) {
    Fill(user());
    user().Save();
    game.store->SetString(UserUtils::userCheckSumKey, "1");
    const auto stored = UserUtils::InspectStoredProfile(*game.store);
    EXPECT_EQ(stored.state, UserUtils::StoredState::ChecksumMismatch);
    EXPECT_FALSE(game.store->HasKey(UserUtils::damagedSaveKey));
}

TEST_F(Profile, ASavedProfileSurvivesARestart) {
    Fill(user());
    user().Save();
    const std::string text = user().SerializeText();
    game.Start();
    EXPECT_EQ(user().SerializeText(), text);
    EXPECT_EQ(user().name, "Ann");
}

// The four ends run on one profile and one level, so each row holds the running state after its
// end, not the effect of that end alone; reordering the rows changes the expected numbers.
TEST_F(Profile, EachSessionEndCountsInTheStatisticTheLivesAndTheStore) {
    // A saved session is planted before the first end, which has to remove it. The later rounds
    // check that it stays away.
    game.store->SetString(SessionInfo::sessionSaveKey, "<session/>");
    game.store->SetString(SessionInfo::sessionCheckSumKey, "1");
    struct Case {
        RuleServices::SessionEnd end;
        User::LevelStatistic stat;
        int lives;
        const char* event;
    };
    RuleServices::SessionEnd win{true, false, true, 4, 700};
    RuleServices::SessionEnd loss{false, false, true, 4, 300};
    RuleServices::SessionEnd escape{false, true, true, 4, 100};
    // The third flag is false here, unlike in the escape above: the statistic still counts the
    // escape, but no life is taken.
    RuleServices::SessionEnd earlyEscape{false, true, false, 4, 0};
    // The best score stays at 700 because the later scores are lower. Lives go 5, 4, 3, 3: the win
    // costs none, the loss and the first escape one each, the early escape none.
    const std::vector<Case> cases{
        {win, {700, 1, 1, 0, 0}, 5, "Level Session Complete"},
        {loss, {700, 2, 1, 1, 0}, 4, "Level Session Failed"},
        {escape, {700, 3, 1, 1, 1}, 3, "Level Session Escaped"},
        {earlyEscape, {700, 4, 1, 1, 2}, 3, "Level Session Escaped"},
    };
    int sessions = 0;
    EXPECT_EQ(user()[ItemID::life], 5);
    for (const Case& c : cases) {
        RuleServices::OnSessionEnded(c.end);
        ++sessions;
        EXPECT_EQ(user().sessions.at(4), c.stat) << c.event;
        EXPECT_EQ(user().sessionCount, sessions);
        EXPECT_EQ(user()[ItemID::life], c.lives) << c.event;
        // Escapes are the third and fourth ends, so their event count is sessions - 2, that is 1
        // and then 2. The win and the loss are each reported once.
        EXPECT_EQ(game.analytics->Named(c.event).size(),
                  c.event == std::string("Level Session Escaped") ? sessions - 2 : 1u);
        // No Save() is called here: ending a session writes the profile by itself, after the
        // statistic and the lives have been updated, so the stored text equals the current one.
        EXPECT_EQ(game.store->GetString(UserUtils::userSaveKey), user().SerializeText());
        EXPECT_FALSE(game.store->HasKey(SessionInfo::sessionSaveKey));
    }
    EXPECT_EQ(RuleServices::StatisticOf(4).escapedCount, 2);
    EXPECT_EQ(RuleServices::StatisticOf(4).sessionCount, 4);
}

TEST_F(Profile, LivesRunOutAndTheLevelAsksForThem) {
    // Five losses use up the five lives of the first start.
    for (int i = 0; i < 5; ++i) RuleServices::OnSessionEnded({false, false, true, 1, 0});
    EXPECT_EQ(user()[ItemID::life], 0);
    EXPECT_FALSE(RuleServices::HasLife());
    EXPECT_EQ(Reference::Get("HasLife"), 0);
    user().lifeSystem->Refuel();
    EXPECT_TRUE(RuleServices::HasLife());
}

// The extra lives are 8 - 5 = 3. The time counts as unknown because no query was answered, and a
// name that does not exist also reads as 0, so the value alone does not tell the two apart.
TEST_F(Profile, NamedValuesAndComparisons) {
    user().Set(ItemID::life, 8);
    EXPECT_EQ(Reference::Get("ExtraLifes"), 3);
    EXPECT_EQ(Reference::Get("TimeIsKnown"), 0);
    EXPECT_EQ(Reference::Get("no such name"), 0);
    EXPECT_EQ(Reference::Keys(), (std::vector<std::string>{"ExtraLifes", "HasLife", "Ready Rewarded Ad",
                                                           "TimeIsKnown", "UnlimitedLifesSpan"}));

    using Op = Comparer::ComparisonOperator;
    using Source = Comparer::Value::ComparisonSource;
    struct Case {
        Op op;
        Comparer::Value a;
        Comparer::Value b;
        bool result;
    };
    // A value reads just the field its source selects. The others are fillers: extra also carries
    // the coin kind, yet it yields 3 and not 200.
    const Comparer::Value coins{Source::Item, 0, "", ItemID::coin};                 // 200
    const Comparer::Value extra{Source::Reference, 0, "ExtraLifes", ItemID::coin};  // 3
    const Comparer::Value n200{Source::Number, 200, "", ItemID::coin};
    // The last row uses an operator outside the named ones on two equal values: the result is
    // false and not an error.
    const std::vector<Case> cases{
        {Op::Less, extra, n200, true},           {Op::Greater, extra, n200, false},
        {Op::Equal, coins, n200, true},          {Op::EqualLess, coins, n200, true},
        {Op::EqualGreater, extra, coins, false}, {static_cast<Op>(9), coins, n200, false},
    };
    for (const Case& c : cases) {
        Comparer comparer;
        comparer.comparionOperator = c.op;
        comparer.valueA = c.a;
        comparer.valueB = c.b;
        EXPECT_EQ(comparer.GetResult(), c.result) << static_cast<int>(c.op);
    }
}

// Both places have to be cleared, the profile in memory and the text in the store. The restart on
// the same store shows that nothing of the old player comes back.
TEST_F(Profile, ClearDataStartsANewProfileAndForgetsTheStoredOne) {
    Fill(user());
    user().Save();
    ProfileAssistant::main()->ClearData();
    EXPECT_TRUE(user().sessions.empty());
    EXPECT_FALSE(game.store->HasKey(UserUtils::userSaveKey));
    game.Start();
    EXPECT_TRUE(user().name.empty());
}

// A world let go while a later one is current takes its profile's listeners from its own events,
// not from the later world's (whose listeners carry the same ids).
TEST(ProfileWorlds, AWorldLetGoFirstLeavesTheListenersOfALaterWorld) {
    // Two worlds must be alive together here, which ProfileGame does not allow, as its Start drops
    // the old world first. Each gets its own store, and the second is built later and so is the
    // current one.
    auto first = std::make_unique<GameWorld>(GameWorld::Options().WithStore(std::make_shared<MemoryStore>()));
    GameWorld second(GameWorld::Options().WithStore(std::make_shared<MemoryStore>()));
    const std::size_t listening = UIAssistant::onShowPageIn(second.scene().state()).listenerCount();
    // With no listeners at the start, the comparison below would hold at 0 == 0 and show nothing.
    ASSERT_GT(listening, 0u);
    first.reset();
    EXPECT_EQ(UIAssistant::onShowPageIn(second.scene().state()).listenerCount(), listening);
}

}  // namespace
}  // namespace cascade
