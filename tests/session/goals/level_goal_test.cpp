// What every goal shares: display names, counters, the save form, previews, listeners, and the
// shipped goal prototypes.
#include "session/level_goal.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "content/content_presentation.h"
#include "goal_fixture.h"
#include "level/level_goal_info.h"
#include "session/game_world.h"
#include "session/goals/collection_goal.h"
#include "session/goals/color_collection_goal.h"
#include "session/goals/flood_goal.h"
#include "session/goals/gummy_bear_goal.h"
#include "session/goals/ingredients_goal.h"
#include "session/goals/stars_goal.h"
#include "session/goals/timer_goal.h"

namespace cascade::testing {
namespace {

constexpr int kRed = 0;

TEST(LevelGoalNames, DisplayNamesOfGoalClassesOnly) {
    struct Case {
        const PartClass* cls;
        const char* name;
    };
    // The expected names are the class names split at their capitals, without the ending:
    // ColorCollectionGoal becomes "Color Collection".
    const Case cases[] = {
        {&ColorCollectionGoal::StaticClass(), "Color Collection"}, {&CollectionGoal::StaticClass(), "Collection"},
        {&FloodGoal::StaticClass(), "Flood"},                       {&IngredientsGoal::StaticClass(), "Ingredients"},
        {&TimerGoal::StaticClass(), "Timer"},                       {&GummyBearGoal::StaticClass(), "Gummy Bear"},
        {&StarsGoal::StaticClass(), "Stars"},                       {&ILevelGoal::StaticClass(), ""},
        {&Slot::StaticClass(), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ILevelGoal::GetName(*c.cls), c.name) << c.cls->name();
        if (*c.name) {
            EXPECT_EQ(ILevelGoal::GetModeByName(c.name), c.cls) << c.name;
        }
    }
    // Slot is a known class but no goal, so the lookup has to reject it and not just search all
    // classes by name.
    EXPECT_EQ(ILevelGoal::GetModeByName("Slot"), nullptr);
    EXPECT_EQ(ILevelGoal::GetModeByName(""), nullptr);
}

// 4 × 9 with boxes in the top row, for any goal record.
LevelSpec AnyGoalLevel(const std::string& goals) {
    LevelSpec spec = GoalLevel();
    spec.size = "(4, 9)";
    spec.slots = Block(0, 3, 0, 7, kRed);
    // The four boxes at (0, 8) to (3, 8) are what the all-boxes goal counts; the rows below hold
    // plain chips.
    for (int x = 0; x < 4; ++x) spec.slots += SlotText(x, 8, kRed, {"Box"});
    spec.goals = goals;
    return spec;
}

// One row of the save test: the goal record to start with, a step that moves the goal on, and the
// exact attributes its save must then hold.
struct SaveCase {
    const char* name;
    std::string record;
    // Plays part of the level by setting what remains.
    std::function<void(ILevelGoal*)> progress;
    // Compared as a whole map, so the order of attributes is free but a missing or extra one fails
    // the test.
    std::map<std::string, std::string> attributes;
};

class GoalSaveTest : public GoalFixture, public ::testing::WithParamInterface<SaveCase> {};

// The round trip is save, read into a record, set up a new goal, save again. Both saves must be
// equal, which shows that what is written is also enough to resume from.
TEST_P(GoalSaveTest, RestoredGoalStartsFromTheSavedRemainingNumbers) {
    const SaveCase& c = GetParam();
    Start(AnyGoalLevel(c.record));
    ILevelGoal* goal = session->goals.at(0).get();
    // Progress is set directly on the goal, so the test does not depend on how a move would change
    // it.
    c.progress(goal);

    pugi::xml_document doc;
    pugi::xml_node saved = doc.append_child(goal->name().c_str());
    goal->Serialize(saved);
    std::map<std::string, std::string> written;
    for (pugi::xml_attribute a : saved.attributes()) written[a.name()] = a.value();
    EXPECT_EQ(written, c.attributes);

    // The resume: the prototype fills a fresh record, a fresh goal is set up from it.
    ILevelGoal* prototype = Content::GetPrefab<ILevelGoal>(goal->name());
    ASSERT_NE(prototype, nullptr);
    // The record starts from the prototype, and Deserialize then puts the saved numbers into it;
    // the goal being saved is not involved in the restore.
    LevelGoalInfo record(prototype);
    prototype->Deserialize(saved, record);
    // Without this overwrite the ingredients row would pass on the 1 its progress step left
    // behind, even if SetInfo never wrote the number.
    IngredientsGoal::targetCount() = -1;  // shared: must come back from the record
    auto* restored = Content::Emit<ILevelGoal>(prototype);
    // SetInfo is what carries the record's numbers into the new goal, so it has to run before the
    // second save.
    restored->SetInfo(record, session.get());

    pugi::xml_document again;
    restored->Serialize(again.append_child(goal->name().c_str()));
    std::map<std::string, std::string> rewritten;
    for (pugi::xml_attribute a : again.first_child().attributes()) rewritten[a.name()] = a.value();
    EXPECT_EQ(rewritten, c.attributes);
    // Completion must survive too, not just the numbers that were written.
    EXPECT_EQ(restored->IsComplete(), goal->IsComplete());
}

// The collection row goes through the BoxGoal prototype, whose class is CollectionGoal. The last
// two rows expect no attributes: those goals carry no number of their own, so their progress step
// does nothing.
INSTANTIATE_TEST_SUITE_P(
    Goals, GoalSaveTest,
    ::testing::Values(
        SaveCase{"ColorCollection",
                 GoalRecord("ColorCollectionGoal", {{"count", 2}, {"count_0", 5}, {"count_1", 4}}),
                 [](ILevelGoal* g) {
                     auto* goal = dynamic_cast<ColorCollectionGoal*>(g);
                     // The second colour is already reached. It must be saved as 0 and not left
                     // out, or the colours after it would shift: the result is "3,0".
                     goal->colorTarget[0].second = 3;
                     goal->colorTarget[1].second = 0;
                 },
                 {{"count", "3,0"}}},
        SaveCase{"Collection", GoalRecord("BoxGoal", {{"count", 6}}),
                 [](ILevelGoal* g) { dynamic_cast<CollectionGoal*>(g)->count = 2; }, {{"count", "2"}}},
        SaveCase{"Flood", GoalRecord("FloodGoal", {{"count", 2}}),
                 [](ILevelGoal* g) { dynamic_cast<FloodGoal*>(g)->count = 5; }, {{"count", "5"}}},
        SaveCase{"Ingredients", GoalRecord("IngredientsGoal", {{"target", 4}, {"active", 2}}),
                 [](ILevelGoal*) { IngredientsGoal::targetCount() = 1; }, {{"target", "1"}, {"active", "2"}}},
        SaveCase{"Timer", GoalRecord("TimerGoal", {{"timer", 90}}),
                 [](ILevelGoal* g) { dynamic_cast<TimerGoal*>(g)->time = 42; }, {{"timer", "42"}}},
        SaveCase{"AllTargets", GoalRecord("AllBoxesGoal", {}), [](ILevelGoal*) {}, {}},
        SaveCase{"Stars", GoalRecord("StarsGoal", {}), [](ILevelGoal*) {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

using GoalSaveForm = GoalFixture;

// Reads a hand-written save, so the list form is pinned down apart from what Serialize writes.
TEST_F(GoalSaveForm, AColourSaveRestoresEveryColourAndTheirNumber) {
    Start(AnyGoalLevel(""));
    auto* prototype = Content::GetPrefab<ColorCollectionGoal>("ColorCollectionGoal");
    pugi::xml_document doc;
    pugi::xml_node saved = doc.append_child("ColorCollectionGoal");
    // The list length becomes "count" and each entry its own parameter: "7,0,2" gives count 3 with
    // count_0 = 7, count_1 = 0 and count_2 = 2.
    saved.append_attribute("count") = "7,0,2";
    LevelGoalInfo record(prototype);
    prototype->Deserialize(saved, record);
    EXPECT_EQ(record.FindParameterByName("count")->Int(), 3);
    EXPECT_EQ(record.FindParameterByName("count_0")->Int(), 7);
    EXPECT_EQ(record.FindParameterByName("count_1")->Int(), 0);
    EXPECT_EQ(record.FindParameterByName("count_2")->Int(), 2);

    saved.attribute("count") = "";
    LevelGoalInfo empty(prototype);
    prototype->Deserialize(saved, empty);
    EXPECT_EQ(empty.FindParameterByName("count")->Int(), 0);

    // The first entry is a number and the second is not; one bad entry must reject the whole save
    // instead of restoring part of it.
    saved.attribute("count") = "1,x";
    LevelGoalInfo bad(prototype);
    EXPECT_THROW(prototype->Deserialize(saved, bad), LevelFormatError);
    pugi::xml_document timerDoc;
    LevelGoalInfo timer(Content::GetPrefab<ILevelGoal>("TimerGoal"));
    EXPECT_THROW(timer.prototype->Deserialize(timerDoc.append_child("TimerGoal"), timer), LevelFormatError)
        << "a save without the number";
}

using GoalPreviewTest = GoalFixture;

// Three preview types are covered: Target shows the number from the level design, Complete shows
// finished counters, and Current reads a running goal.
TEST_F(GoalPreviewTest, PreviewsShowTheDesignValueCompletionOrTheLiveValue) {
    Start(AnyGoalLevel(GoalRecord("TimerGoal", {{"timer", 65}}) + GoalRecord("FloodGoal", {{"count", 2}}) +
                       GoalRecord("IngredientsGoal", {{"target", 4}, {"active", 1}}) +
                       GoalRecord("BoxGoal", {{"count", 6}}) + GoalRecord("AllBoxesGoal", {}) +
                       GoalRecord("StarsGoal", {}) +
                       GoalRecord("ColorCollectionGoal", {{"count", 2}, {"count_0", 5}, {"count_1", 4}})));
    const LevelDesign& design = session->design();
    // Texts for the first six records, in the order given above. The timer's 65 seconds read
    // "1:05". The flood record holds 2 but shows 7, which agrees with 9 rows less 2. AllBoxesGoal
    // has no number in its record and shows the 4 boxes on the field, and the stars goal shows 3.
    const char* const expected[] = {"1:05", "7", "4", "6", "4", "3"};
    for (std::size_t i = 0; i < design.goals.size(); ++i) {
        const LevelGoalInfo& record = design.goals[i];
        ILevelGoal* prototype = record.prototype.get();
        SCOPED_TRACE(prototype->name());
        // The null argument stands where a running goal would be passed; the record and the design
        // alone must be enough for these two types.
        const auto target = prototype->GetPreviewCounters(nullptr, design, record, PreviewType::Target);
        const auto done = prototype->GetPreviewCounters(nullptr, design, record, PreviewType::Complete);
        ASSERT_FALSE(target.empty());
        ASSERT_EQ(done.size(), target.size());
        for (TargetCounter* c : done) EXPECT_TRUE(c->complete);
        // Only the seventh record, the colour goal, falls outside the list: it gives one counter
        // per colour, 5 and 4, and so needs the other branch.
        if (i < std::size(expected)) {
            ASSERT_EQ(target.size(), 1u);
            EXPECT_EQ(target[0]->text, expected[i]);
            EXPECT_FALSE(target[0]->complete);
        } else {
            ASSERT_EQ(target.size(), 2u);
            EXPECT_EQ(target[0]->text, "5");
            EXPECT_EQ(dynamic_cast<TargetCounterColor*>(target[0])->color(), ItemColor::Yellow);
            EXPECT_EQ(target[1]->text, "4");
            EXPECT_EQ(dynamic_cast<TargetCounterColor*>(target[1])->color(), ItemColor::Green);
        }
    }

    auto* timer = GoalAt<TimerGoal>(0);
    // Differs from the record's 65, so "0:09" below can only come from the running goal.
    timer->time = 9;
    const auto live = design.goals[0].prototype->GetPreviewCounters(timer, design, design.goals[0], PreviewType::Current);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->text, "0:09");
    EXPECT_EQ(live[0]->mode.get(), timer);
    // Were previews subscribed, the running goal would go on updating counters that belong to a
    // preview.
    EXPECT_TRUE(timer->counters.empty()) << "previews are not subscribed";
}

using GoalBaseTest = GoalFixture;

TEST_F(GoalBaseTest, ControlSkipsCompleteAndDroppedCounters) {
    Start(AnyGoalLevel(GoalRecord("BoxGoal", {{"count", 6}})));
    auto* goal = GoalAt<CollectionGoal>(0);
    // Each call gives a counter of its own, so the three can be treated differently while they
    // watch the same goal.
    TargetCounter* kept = goal->GetCurrentCounters(session.get()).at(0);
    TargetCounter* done = goal->GetCurrentCounters(session.get()).at(0);
    TargetCounter* dropped = goal->GetCurrentCounters(session.get()).at(0);
    for (TargetCounter* c : {kept, done, dropped}) goal->SubsribeToUpdate(c);
    done->Complete();
    // Control would replace this text with the current number if it still refreshed a completed
    // counter.
    done->text = "frozen";
    dropped->node()->Destroy();
    Frames(1);
    goal->count = 4;
    goal->Control();
    EXPECT_EQ(kept->text, "4");
    EXPECT_EQ(done->text, "frozen");
    // Three were subscribed and only the destroyed one is gone. The completed counter stays in the
    // list although it is no longer refreshed.
    EXPECT_EQ(goal->counters.size(), 2u);
}

TEST_F(GoalBaseTest, KilledGoalsStopListening) {
    Start(AnyGoalLevel(GoalRecord("BoxGoal", {{"count", 6}})));
    // Taken after the start, so the goal's own listener is included. Comparing with this number
    // keeps the test independent of who else listens to the event.
    const std::size_t before = Project::onSlotContentPrepareToDestroy().listenerCount();
    auto* goal = GoalAt<CollectionGoal>(0);
    goal->Kill();
    EXPECT_EQ(Project::onSlotContentPrepareToDestroy().listenerCount(), before - 1);
}

// Runs in a world of its own and not in the goal fixture, so the prototypes are looked up in the
// content that world loads.
TEST(ShippedGoals, EveryGoalClassHasAPrototypeNamedAfterIt) {
    GameWorld world{GameWorld::Options().WithName("ShippedGoals")};
    const std::pair<const char*, const PartClass*> goals[] = {
        {"ColorCollectionGoal", &ColorCollectionGoal::StaticClass()},
        {"CollectionGoal", &CollectionGoal::StaticClass()},
        {"FloodGoal", &FloodGoal::StaticClass()},
        {"IngredientsGoal", &IngredientsGoal::StaticClass()},
        {"TimerGoal", &TimerGoal::StaticClass()},
        {"GummyBearGoal", &GummyBearGoal::StaticClass()},
        {"StarsGoal", &StarsGoal::StaticClass()},
    };
    for (const auto& [name, cls] : goals) {
        auto* goal = Content::GetPrefab<ILevelGoal>(name);
        ASSERT_NE(goal, nullptr) << name;
        // Compares the class object itself, so a prototype of a derived or base class would not
        // pass.
        EXPECT_EQ(&goal->Class(), cls) << name;
    }
    // Every goal has a counter template; the colour goal's is a colour counter.
    EXPECT_TRUE(Content::GetPrefab<ColorCollectionGoal>("ColorCollectionGoal")->counter);
    EXPECT_TRUE(Content::GetPrefab<CollectionGoal>("CollectionGoal")->counter);
    EXPECT_TRUE(Content::GetPrefab<FloodGoal>("FloodGoal")->counter);
    EXPECT_TRUE(Content::GetPrefab<IngredientsGoal>("IngredientsGoal")->counter);
    EXPECT_TRUE(Content::GetPrefab<TimerGoal>("TimerGoal")->counter);
    EXPECT_TRUE(Content::GetPrefab<GummyBearGoal>("GummyBearGoal")->counter);
    EXPECT_TRUE(Content::GetPrefab<StarsGoal>("StarsGoal")->counter);
    // The flood goal also needs its soda level object, which the other goals checked here do not
    // have tested.
    EXPECT_NE(Content::GetPrefab<FloodGoal>("FloodGoal")->sodaLevel.get(), nullptr);
    // The timer test listens for a clip named "TestTick", so the clip the game itself plays is
    // checked only here.
    const auto* sound = Content::GetPrefab("TimerGoal")->GetPart<ContentSound>();
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->clips.size(), 1u);
    EXPECT_EQ(sound->clips[0].name, "TickTock");
}

}  // namespace
}  // namespace cascade::testing
