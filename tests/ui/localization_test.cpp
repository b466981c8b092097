// Phrases by key, the choice of language, labels with live values and the refresh broadcast.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "art/art_atlas.h"
#include "level/level_design.h"
#include "platform/log.h"
#include "platform/prefs/memory_store.h"
#include "platform/prefs/preferences.h"
#include "platform/render/world_text.h"
#include "platform/scene/node.h"
#include "profile/profile_assistant.h"
#include "rules/level_rule.h"
#include "rules/match_three_swap_rule.h"
#include "rules/rule_services.h"
#include "session/session_info.h"
#include "support/world_fixture.h"
#include "ui/dynamic_label.h"
#include "ui/item_counter.h"
#include "ui/label_sources.h"
#include "ui/language_selector.h"
#include "ui/localization_assistant.h"
#include "ui/toolkit/ui_text.h"
#include "ui/ui_assistant.h"
#include "view/game_view.h"
#include "view/interface_view.h"
#include "view/level_start.h"

namespace cascade {
namespace {

// Log lines of one level while the object lives.
class LogLines {
public:
    // The callback holds a pointer to this object, so the destructor has to remove it before the
    // lines go away.
    explicit LogLines(LogLevel level) {
        id_ = Log::AddCallback([this, level](LogLevel at, std::string_view line) {
            // Only the exact level counts: an error is not gathered by an object that listens for
            // warnings. The line is copied, since a string_view does not own its text.
            if (at == level) lines.emplace_back(line);
        });
    }
    ~LogLines() { Log::RemoveCallback(id_); }
    int Containing(std::string_view text) const {
        int n = 0;
        // Adds 1 for a line that holds the text, however often the text occurs within it.
        for (const std::string& line : lines) n += line.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

std::shared_ptr<MemoryStore> StoreWithLanguage(std::optional<std::string> language) {
    auto store = std::make_shared<MemoryStore>();
    // With nullopt the key stays unset, which is how a first start looks; an empty string would be
    // a stored value.
    if (language) store->SetString(LocalizationAssistant::kLanguageKey, *language);
    return store;
}

// A world of the shipped data, speaking `language`.
GameWorld::Options ShippedWorld(const std::string& language) {
    return GameWorld::Options().WithName("Test").WithStore(StoreWithLanguage(language));
}

// --- Choosing the language ---------------------------------------------------------------------

constexpr const char* kAssistantContent = R"x(<content>
  <prototype name="Both"><part class="LocalizationAssistant"><languages><item>English</item><item>German</item></languages></part></prototype>
  <prototype name="GermanOnly"><part class="LocalizationAssistant"><languages><item>German</item></languages></part></prototype>
  <prototype name="GermanRussian"><part class="LocalizationAssistant"><languages><item>German</item><item>Russian</item></languages></part></prototype>
  <prototype name="Defaulted"><part class="LocalizationAssistant" use_system_language_by_default="0" default_language="German">
    <languages><item>English</item><item>German</item></languages></part></prototype>
</content>)x";

TEST(LocalizationChoice, StoredThenDeviceThenEnglishThenFirstListed) {
    struct Case {
        const char* prototype;
        std::optional<std::string> stored;
        const char* device;
        SystemLanguage current;
    };
    // The cases with a stored name that cannot be used show that the device is asked only when
    // nothing is stored: "Both" with "Russian" or "Klingon" stored ends in English although the
    // device says German and German is listed. "GermanOnly" has no English to fall back on, so its
    // first entry is taken.
    const Case cases[] = {
        {"Both", std::nullopt, "German", SystemLanguage::German},   // first start: the device's language
        {"Both", std::nullopt, "French", SystemLanguage::English},  // not listed, English is
        {"Both", std::nullopt, "Unknown", SystemLanguage::English},
        {"GermanRussian", std::nullopt, "French", SystemLanguage::German},  // neither: the first listed
        {"Both", "German", "English", SystemLanguage::German},              // the player's choice wins
        {"Both", "Russian", "German", SystemLanguage::English},             // stored but no longer listed
        {"GermanOnly", "Russian", "English", SystemLanguage::German},
        {"Both", "Klingon", "German", SystemLanguage::English},          // a stored name that is no language
        {"Defaulted", std::nullopt, "English", SystemLanguage::German},  // the default, not the device
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prototype) + " stored " + c.stored.value_or("-") + " device " + c.device);
        // Each case gets its own store and world, so the language that one case writes back cannot
        // become the stored choice of the next.
        auto store = StoreWithLanguage(c.stored);
        GameWorld world(testing::TestWorld(kAssistantContent).WithStore(store));
        EXPECT_EQ(LocalizationAssistant::main(), nullptr);  // a world without the shipped prototype has none
        const std::string device = c.device;
        // The hook has to be in place before Instantiate, because the language is already chosen
        // when that call returns. The lambda keeps its own copy of the name.
        LocalizationAssistant::systemLanguage() = [device] { return device; };
        auto* assistant =
            world.scene().Instantiate(*Content::GetPrefab(c.prototype))->GetPart<LocalizationAssistant>();
        ASSERT_EQ(LocalizationAssistant::main(), assistant);
        EXPECT_EQ(assistant->current_language, c.current);
        // The language in use is what the store keeps.
        EXPECT_EQ(store->GetString(LocalizationAssistant::kLanguageKey),
                  std::string(LanguageName(c.current)));
        // Choosing a language also loads its phrases; a current language with an empty table would
        // make the labels show bare keys.
        EXPECT_FALSE(assistant->phrases.empty());
    }
}

TEST(LocalizationChoice, TheSelectorStepsThroughTheListAndWrapsBothWays) {
    GameWorld world(testing::TestWorld(kAssistantContent).WithStore(StoreWithLanguage("English")));
    auto* assistant =
        world.scene().Instantiate(*Content::GetPrefab("Both"))->GetPart<LocalizationAssistant>();
    // The list is English, German and the start is English at index 0. The steps +1, +1, -1
    // therefore go to German, over the end back to English, and over the start to German again.
    EXPECT_EQ(SelectLanguage(+1), SystemLanguage::German);
    EXPECT_EQ(LocalizationAssistant::Get("hud/moves"), "Züge");
    EXPECT_EQ(assistant->current_language, SystemLanguage::German);
    EXPECT_EQ(SelectLanguage(+1), SystemLanguage::English);  // past the last: the first
    EXPECT_EQ(SelectLanguage(-1), SystemLanguage::German);   // before the first: the last
    // A step is stored like a first choice, so the language is kept for the next start.
    EXPECT_EQ(Preferences::store().GetString(LocalizationAssistant::kLanguageKey), "German");
}

// --- Phrases -----------------------------------------------------------------------------------

TEST(Phrases, AMissingKeyShowsTheKeyAndIsLoggedOnce) {
    GameWorld world(ShippedWorld("English"));
    ASSERT_NE(LocalizationAssistant::main(), nullptr);
    // Created after the world, so that warnings from its start do not enter the counts below.
    LogLines warnings(LogLevel::Warning);
    EXPECT_EQ(LocalizationAssistant::Get("hud/moves"), "moves");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LocalizationAssistant::Get("no/such/key"), "no/such/key");
    EXPECT_EQ(warnings.Containing("no/such/key"), 1);
    // The total of one line also shows that the key that was found, "hud/moves", left no warning.
    EXPECT_EQ(warnings.lines.size(), 1u);
    // A new language is a new table: the key is missing (and told) once more there.
    LocalizationAssistant::main()->LearnLanguage(SystemLanguage::German);
    EXPECT_EQ(LocalizationAssistant::Get("no/such/key"), "no/such/key");
    EXPECT_EQ(warnings.Containing("no/such/key"), 2);
}

TEST(Phrases, WithoutAnAssistantEveryKeyShowsItself) {
    // The stored German has no effect here: the content is empty, so there is no assistant to read
    // it and no table to look in.
    GameWorld world(testing::TestWorld("<content/>").WithStore(StoreWithLanguage("German")));
    EXPECT_EQ(LocalizationAssistant::main(), nullptr);
    EXPECT_EQ(LocalizationAssistant::Get("hud/moves"), "hud/moves");
}

TEST(Phrases, TheFileIsReadByPositionAndBadFilesGiveAnEmptyTable) {
    LogLines errors(LogLevel::Error);
    const LocalizationAssistant::PhraseTable table = LocalizationAssistant::Parse(
        R"(<anything><phrase k="a" v="first"/><note key="b" text="ignored"/><phrase text="x" key="y"/>)"
        R"(<phrase only="lonely"/><phrase key="a" text="later wins"/><phrase key="u" text="Grüße"/></anything>)",
        "test");
    // Three entries remain of the six elements. The note is not a phrase, the phrase with a single
    // attribute has no text, and the second "a" replaces the first, which leaves "a", "x" and "u".
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table.at("a"), "later wins");
    EXPECT_EQ(table.at("x"), "y");  // the first attribute is the key whatever its name
    EXPECT_EQ(table.at("u"), "Grüße");
    EXPECT_EQ(table.count("b"), 0u);
    EXPECT_TRUE(errors.lines.empty());

    // The text breaks off inside a tag. The parser has to give back an empty table instead of a
    // partial one, and the error has to carry the name passed in, here "broken".
    EXPECT_TRUE(LocalizationAssistant::Parse("<phrases><phrase key='a'", "broken").empty());
    EXPECT_EQ(errors.Containing("broken"), 1);
    EXPECT_TRUE(LocalizationAssistant::Parse("", "empty").empty());
    // No French phrases are shipped, so loading them gives an empty table like the bad texts
    // above.
    EXPECT_TRUE(LocalizationAssistant::Load(SystemLanguage::French).empty());
}

// The placeholders of a phrase, "{name}" each.
std::set<std::string> Placeholders(const std::string& text) {
    // A set, so a translation may put its placeholders in another order or repeat one and still
    // compare equal.
    std::set<std::string> names;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        // An opening brace that is never closed adds nothing. The length includes both braces: for
        // "{v}" at position 0 the closing one is at 2, which gives 3 characters.
        if (close != std::string::npos) names.insert(text.substr(open, close - open + 1));
    }
    return names;
}

TEST(Phrases, EveryShippedLanguageHasEveryEnglishKeyWithTheSamePlaceholders) {
    const LocalizationAssistant::PhraseTable english = LocalizationAssistant::Load(SystemLanguage::English);
    // Load gives an empty table when it finds nothing, and the loops over the table would then
    // pass without checking a single key, so the test stops here in that case.
    ASSERT_GT(english.size(), 20u);
    // The keys the game's code asks for.
    std::vector<std::string> used = {"hud/moves",        "hud/score",         "hud/level",   "hud/goal-done",
                                     "result/won/title", "result/lost/title", "result/next", "result/retry"};
    for (const std::string& key : MatchThreeSwapRule().RequriedLocalizationKeys()) used.push_back(key);
    // The notifications' keys; "{0}" is the reminder's number, 1 to 3.
    for (const std::string& key : ProfileAssistant::RequriedLocalizationKeys()) {
        // A key with "{0}" stands for three keys. The mask is 3 characters long and is replaced in
        // a fresh copy for each number, so the key itself stays whole for the next one.
        const std::size_t mask = key.find("{0}");
        if (mask == std::string::npos)
            used.push_back(key);
        else
            for (const char* n : {"1", "2", "3"}) used.push_back(std::string(key).replace(mask, 3, n));
    }
    // All the missing keys are reported in one run, each by name, since EXPECT does not stop the
    // loop.
    for (const std::string& key : used) EXPECT_EQ(english.count(key), 1u) << key;

    for (SystemLanguage language : {SystemLanguage::German}) {
        SCOPED_TRACE(std::string(LanguageName(language)));
        const LocalizationAssistant::PhraseTable other = LocalizationAssistant::Load(language);
        // Goes from English to the other language and finds missing or empty phrases and differing
        // placeholders. The loop after it goes the other way and finds keys that only the
        // translation has.
        for (const auto& [key, text] : english) {
            const auto found = other.find(key);
            if (found == other.end()) {
                ADD_FAILURE() << "no phrase for " << key;
                // There is no entry to compare, so the checks below must be skipped: they would
                // read through the end iterator.
                continue;
            }
            EXPECT_FALSE(found->second.empty()) << key;
            EXPECT_EQ(Placeholders(found->second), Placeholders(text)) << key;
        }
        for (const auto& [key, text] : other)
            EXPECT_EQ(english.count(key), 1u) << "a key English has not: " << key;
    }
}

// --- Labels ------------------------------------------------------------------------------------

class Labels : public testing::WorldFixture {
protected:
    // The profile of the shipped world answers the labels; these tests start without its answers
    // and set their own.
    Labels() : WorldFixture(ShippedWorld("English")) { LabelSources::Of() = LabelSources{}; }

    DynamicLabel* MakeLabel(const std::string& text, std::vector<DynamicLabel::Mask> masks,
                            bool localized = false) {
        Node* node = scene.CreateNode("Label");
        // The node stays inactive while its parts are added and set; otherwise the label could
        // show its text before it has its template and masks.
        node->SetActive(false);
        node->AddPart<WorldText>();
        auto* label = node->AddPart<DynamicLabel>();
        label->localized = localized;
        (localized ? label->key : label->text) = text;
        label->masks = std::move(masks);
        node->SetActive(true);  // shows its text as it becomes active
        return label;
    }
    static std::string Shown(const DynamicLabel* label) { return label->textMesh->text; }

    // A level in play: level 3 with its stars, 120 points scored.
    void PlayLevel3() {
        // Starting the level also selects its design, which the placeholder test reads back
        // through LevelDesign::selected().
        const LevelStart start = StartLevel(world, 3);
        ASSERT_TRUE(start.session) << start.error;
        session = start.session;
        session->AddScorePoint(120);
    }
    std::shared_ptr<SessionInfo> session;
};

TEST_F(Labels, EveryPlaceholderKindIsFilledWithItsLiveValue) {
    // The level has to be in play before the labels are made, since they show their text as they
    // become active and read the session's values then.
    PlayLevel3();
    const LevelDesign& design = *LevelDesign::selected();
    struct Case {
        const char* word;
        std::string expected;
    };
    // Without a profile: counts read 0, timers what the game shows without the trusted time.
    const Case bare[] = {
        {"CurrentLevel", "3"},
        {"CurrentScore", std::to_string(session->GetScore())},
        {"FirstStarScore", std::to_string(design.firstStarScore)},
        {"SecondStarScore", std::to_string(design.secondStarScore)},
        {"ThirdStarScore", std::to_string(design.thirdStarScore)},
        {"CurrentMoves", std::to_string(session->GetMovesCount())},
        {"BestScore", "0"},
        {"LifesCount", "0"},
        {"ExtraLifesCount", "0"},
        {"Curent User Level", "0"},
        {"LifeTimer", "..."},
        {"DailySpinTimer", "Offline"},
        {"RewardedSpinTimer", "NO ADS"},
        {"ProductName", "Cascade"},
        {"ProductVersion", CASCADE_VERSION},
        {"ProductCompany", "Cascade Games"},
    };
    for (const Case& c : bare) {
        // The placeholder stands twice in the template, so a fill that replaces only the first one
        // fails. For the first case the result is "<3|3>".
        DynamicLabel* label = MakeLabel("<{v}|{v}>", {{"v", c.word, false}});
        EXPECT_EQ(Shown(label), "<" + c.expected + "|" + c.expected + ">") << c.word;  // both occurrences
    }
    // Score and moves must differ from 0, or the cases above could not tell a live value from the
    // 0 shown when a source is missing.
    EXPECT_GT(session->GetScore(), 0);
    EXPECT_NE(session->GetMovesCount(), 0);

    // With the profile's hooks.
    LabelSources& sources = LabelSources::Of();
    // One hook serves both the item placeholders and the count of lives: "LifesCount" reads 4
    // below because it asks for the item "life". Other names are reported as unknown, which is a
    // different answer from a count of 0.
    sources.item = [](std::string_view name) {
        if (name == "coin") return ItemReading::Of(250);
        if (name == "life") return ItemReading::Of(4);
        return ItemReading{ItemReading::Kind::UnknownItem};
    };
    sources.bestScore = [] { return 900LL; };
    sources.userLevel = [] { return 12LL; };
    sources.extraLives = [] { return -2LL; };  // never shown below 0
    // 360309.7 seconds give "100:05:09": the hours do not wrap at 24 and the fraction is cut, not
    // rounded.
    sources.lifeTimer = [] { return FormatTimerSpan(100 * 3600 + 5 * 60 + 9.7); };
    sources.dailySpinTimer = [] { return FormatTimerSpan(59); };
    // No hook is set for the rewarded spin, so its text stays as it was without a profile.
    const Case profiled[] = {
        {"BestScore", "900"},
        {"LifesCount", "4"},
        {"ExtraLifesCount", "0"},
        {"Curent User Level", "12"},
        {"LifeTimer", "100:05:09"},
        {"DailySpinTimer", "00:00:59"},
        {"RewardedSpinTimer", "NO ADS"},
    };
    for (const Case& c : profiled)
        EXPECT_EQ(Shown(MakeLabel("{v}", {{"v", c.word, false}})), c.expected) << c.word;

    // Item placeholders name the item inside their key.
    const Case items[] = {
        {"item:coin", "250"}, {"item:coin7", "250"},   {"item:gem", "{WrongKey}"},
        {"coin", "{N/A}"},    {"items:coin", "{N/A}"}, {"item:", "{N/A}"},
    };
    // With the last mask field true the key itself says what to show. "item:coin7" still reads
    // coin, so the digit after the name is dropped. "item:gem" has the right form but an unknown
    // name and gives "{WrongKey}"; keys without the exact prefix "item:" or without a name after
    // it give "{N/A}".
    for (const Case& c : items)
        EXPECT_EQ(Shown(MakeLabel("{" + std::string(c.word) + "}", {{c.word, "", true}})), c.expected)
            << c.word;

    // A localized template, its masks in order; an unknown word leaves the shown text as it was.
    DynamicLabel* level = MakeLabel("hud/level", {{"level", "CurrentLevel", false}}, true);
    EXPECT_EQ(Shown(level), "level 3");
    LogLines errors(LogLevel::Error);
    // Both the key and the masks change, yet the old text stays: an unknown word gives up the
    // whole update and not just its own placeholder.
    level->masks.push_back({"x", "NoSuchWord", false});
    level->key = "hud/score";
    level->UpdateLabel();
    // The second update meets the same unknown word, but the error may be logged only once; a
    // label that refreshes all the time would otherwise flood the log.
    level->UpdateLabel();
    EXPECT_EQ(Shown(level), "level 3");
    EXPECT_EQ(errors.Containing("NoSuchWord"), 1);

    // A label cut to its box cuts characters, not bytes.
    DynamicLabel* gift = MakeLabel("{v} Überraschung", {{"v", "CurrentLevel", false}});
    gift->maxCharacters = 8;
    gift->UpdateLabel();
    // The ellipsis counts towards the limit: "3 Überr" is 7 characters and "…" is the eighth. A
    // cut by bytes would come out shorter, as "Ü" takes two bytes in UTF-8.
    EXPECT_EQ(Shown(gift), "3 Überr…");
}

TEST_F(Labels, AnUpdatingLabelRefreshesOncePerDelayOfUnscaledTimeEvenWhileTimeIsFrozen) {
    PlayLevel3();
    DynamicLabel* label = MakeLabel("{s}", {{"s", "CurrentScore", false}});
    label->update = true;
    label->delay = 0.2f;
    // The label is already active when update and delay are set, so the refreshing is switched on
    // by hand.
    label->SetUpdating(true);
    // Scaled time stands still from here on, so a delay counted in it would never end and no
    // refresh would be seen.
    scene.time().timeScale = 0.0f;
    Frames(1);
    int refreshes = 0;
    std::string last = Shown(label);
    for (int frame = 0; frame < 60; ++frame) {  // one second of 1/60 s frames
        // The score grows in every frame so that each refresh changes the text; with a constant
        // score a refresh could not be noticed.
        session->AddScorePoint(1);
        Frames(1);
        if (Shown(label) != last) ++refreshes;
        last = Shown(label);
    }
    // A delay of 0.2 s is 12 frames, so 60 frames hold at most 5 refreshes. Four are accepted too,
    // because a wait that ends one frame late takes 13 frames and only 4 of those fit.
    EXPECT_GE(refreshes, 4);
    EXPECT_LE(refreshes, 5);
}

TEST_F(Labels, ALanguageSwitchRefreshesEveryVisibleLabelAndADestroyedOneLeavesTheBroadcast) {
    PlayLevel3();
    const render::Atlas atlas = art::BuildAtlas();
    GameView view(world, atlas, {540, 960});
    InterfaceView pages(world, atlas, "Field");
    render::DrawList list;
    view.BuildDrawList(list);
    Frames(1);
    // Looks the node up by its path at each call, so every check reads the text that is on the
    // scene at that moment.
    const auto bar = [&](const char* path) { return scene.Find(path)->GetPart<UiText>()->text; };
    EXPECT_EQ(bar("FieldTopBar/Bar/MovesLabel"), "moves");
    EXPECT_EQ(bar("FieldTopBar/Bar/Gauge/ScoreLabel"), "score");
    EXPECT_EQ(bar("FieldTopBar/Bar/Level"), "level 3");
    DynamicLabel* own = MakeLabel("result/next", {}, true);
    DynamicLabel* literal = MakeLabel("{m} / 3", {{"m", "CurrentMoves", false}});
    const std::string literalText = Shown(literal);

    // Only the broadcast: no frame, no layout in between.
    EXPECT_EQ(SelectLanguage(+1), SystemLanguage::German);
    EXPECT_EQ(bar("FieldTopBar/Bar/MovesLabel"), "Züge");
    EXPECT_EQ(bar("FieldTopBar/Bar/Gauge/ScoreLabel"), "Punkte");
    EXPECT_EQ(bar("FieldTopBar/Bar/Level"), "Level 3");
    EXPECT_EQ(Shown(own), "weiter");
    // This label's template is not a phrase, and the moves did not change, so the refresh gives
    // the same text again.
    EXPECT_EQ(Shown(literal), literalText);

    // A hidden label shows the new language when it appears.
    pages.ui()->ShowPage("YouLose", true);
    // The page is drawn once after it is shown and before its texts are read.
    pages.Draw(view.Camera(), list);
    EXPECT_EQ(bar("UI/YouLose/Box/Title"), "Keine Züge mehr");
    EXPECT_EQ(bar("UI/YouLose/Box/Retry/Label"), "nochmal");

    // Dynamic labels are in the same broadcast as the item counters, so destroying one label has
    // to lower this count by exactly one.
    const std::size_t subscribers = ItemCounter::subscriberCount();
    own->node()->Destroy();
    Frames(1);
    EXPECT_EQ(ItemCounter::subscriberCount(), subscribers - 1);
    // Steps from German past the end back to English. The broadcast runs once more after the label
    // is gone, which shows that the remaining labels are still reached.
    SelectLanguage(+1);
    EXPECT_EQ(bar("FieldTopBar/Bar/MovesLabel"), "moves");
}

TEST_F(Labels, AnItemCounterShowsZeroWithoutAProfileAndTheCountOnEveryBroadcast) {
    Node* node = scene.CreateNode("Coins");
    node->AddPart<WorldText>();
    auto* counter = node->AddPart<ItemCounter>();
    // The fixture has cleared the sources, so there is no item hook to ask and the counter falls
    // back to 0.
    counter->Refresh();
    EXPECT_EQ(counter->label->text, "0");
    long long coins = 30;
    // The hook reads coins by reference, so it sees later changes: the counter goes from 0
    // straight to 45 and the 30 is never shown. It may be called only while this local variable
    // lives.
    LabelSources::Of().item = [&coins](std::string_view) { return ItemReading::Of(coins); };
    coins = 45;
    ItemCounter::RefreshAll();
    EXPECT_EQ(counter->label->text, "45");
}

// --- The extra-moves offer -----------------------------------------------------------------------

TEST(ExtraMovesOffer, PriceAndCountAreFilledInThePhrasesOfTheLanguage) {
    struct Case {
        const char* language;
        const char* title;
        const char* question;
        const char* accept;
        const char* decline;
    };
    const Case cases[] = {
        {"English", "No more moves", "Watch a short video and get 5 more moves!", "+5 moves", "Give up"},
        {"German", "Keine Züge mehr", "Sieh dir ein kurzes Video an und erhalte 5 weitere Züge!", "+5 Züge",
         "Aufgeben"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // A new world for each language, so the stored language is read at the start as in a real
        // run.
        GameWorld world(ShippedWorld(c.language));
        const LevelStart start = StartLevel(world, 1);
        ASSERT_TRUE(start.session) << start.error;
        std::vector<std::string> asked;
        RuleServices::SetAutoAnswer([&asked](const std::string& title, const std::string& question,
                                             const std::vector<std::string>& answers) {
            // Puts title, question and answers into one flat list, so that a single comparison
            // below checks the texts, their order and the number of answers.
            asked = {title, question};
            asked.insert(asked.end(), answers.begin(), answers.end());
            return 1;
        });
        LevelRule* rule = start.session->rule.get();
        ASSERT_NE(rule, nullptr);
        // No frame is run after this, so the routine has to ask its question in its first step for
        // the check below to find it.
        rule->StartRoutine(rule->NoMoreMoves());
        EXPECT_EQ(asked, (std::vector<std::string>{c.title, c.question, c.accept, c.decline}));
    }
}

}  // namespace
}  // namespace cascade
