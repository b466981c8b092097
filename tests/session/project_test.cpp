/*
 * Registers listeners on the static events of Project and checks what ClearDelegates does to them,
 * and how a single Event treats listeners that come and go. The first tests work on state shared
 * by the whole process, so a listener stays attached until something clears or removes it. A table
 * of type-erased rows lets one loop drive events with different signatures, and a size comparison
 * ties that table to the Events struct. The last test builds a world to read loaded settings and
 * to sample the range of the drawn seed.
 */
#include "session/project.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/random.h"
#include "platform/scene/scene.h"
#include "session/game_world.h"

namespace cascade {
namespace {

TEST(Project, ClearDelegatesLeavesNoListenerOfTheSession) {
    Scene scene;
    int heard = 0;
    Project::onLevelStart().AddListener([&] { ++heard; });
    Project::onSlotContentDestroyed().AddListener([&](ISlotContent*) { ++heard; });
    Project::onPlayingModeChanged().AddListener([&](PlayingMode) { ++heard; });
    // Hearing one call before the clear proves this listener was attached; without it, a count
    // that stays at 1 later would say nothing.
    Project::onLevelStart().Invoke();
    EXPECT_EQ(heard, 1);
    Project::ClearDelegates();
    Project::onLevelStart().Invoke();
    // The null piece is harmless because the listener ignores its argument. A listener that
    // survived the clear would push the count past 1.
    Project::onSlotContentDestroyed().Invoke(nullptr);
    Project::onPlayingModeChanged().Invoke(PlayingMode::Wait);
    EXPECT_EQ(heard, 1);
}

// Every event of Project, by name; a new event must be added here too (the size check says so).
struct EventRow {
    const char* name;
    std::function<int()> add;  // adds a listener that does nothing, gives its id
    std::function<std::size_t()> count;
    std::function<void(int)> remove;
    // Size of the event's own type, summed by the test to notice an event without a row.
    std::size_t size;
};

// The member pointer lets E be deduced, so events of any signature give the same row type. The
// closures keep that pointer and look the event up on each call.
template <typename E>
EventRow Row(const char* name, E Project::Events::*event) {
    return {name, [event] { return (Project::events().*event).AddListener([](auto&&...) {}); },
            [event] { return (Project::events().*event).listenerCount(); },
            [event](int id) { (Project::events().*event).RemoveListener(id); }, sizeof(E)};
}

std::vector<EventRow> EventTable() {
    return {Row("onReleaseStack", &Project::Events::onReleaseStack),
            Row("onStartFillingStack", &Project::Events::onStartFillingStack),
            Row("onSlotContentDestroyed", &Project::Events::onSlotContentDestroyed),
            Row("onSomeContentDestroyed", &Project::Events::onSomeContentDestroyed),
            Row("onSlotContentPrepareToDestroy", &Project::Events::onSlotContentPrepareToDestroy),
            Row("onChipCrush", &Project::Events::onChipCrush),
            Row("onStartWaitingNextMove", &Project::Events::onStartWaitingNextMove),
            Row("onLevelCreate", &Project::Events::onLevelCreate),
            Row("onLevelStart", &Project::Events::onLevelStart),
            Row("onLevelComplete", &Project::Events::onLevelComplete),
            Row("onLevelEnd", &Project::Events::onLevelEnd),
            Row("onLevelFailed", &Project::Events::onLevelFailed),
            Row("onLevelClose", &Project::Events::onLevelClose),
            Row("onAllTargetsIsReached", &Project::Events::onAllTargetsIsReached),
            Row("onScoreChanged", &Project::Events::onScoreChanged),
            Row("onReachedTheStar", &Project::Events::onReachedTheStar),
            Row("onSuperMatch", &Project::Events::onSuperMatch),
            Row("onStackCountChanged", &Project::Events::onStackCountChanged),
            Row("onSwapSuccess", &Project::Events::onSwapSuccess),
            Row("onHitSolution", &Project::Events::onHitSolution),
            Row("onPlayingModeChanged", &Project::Events::onPlayingModeChanged)};
}

TEST(Project, ClearDelegatesClearsEveryEvent) {
    Scene scene;
    const std::vector<EventRow> table = EventTable();
    std::size_t size = 0;
    for (const EventRow& row : table) size += row.size;
    // The sum matches only while Events holds nothing but its events, without padding, so a plain
    // field added there would fail here too.
    ASSERT_EQ(size, sizeof(Project::Events)) << "an event of Project is missing from this table";

    std::vector<int> before;
    for (const EventRow& row : table) {
        // Ids are stored in table order, so before[i] belongs to table[i]. The count of exactly 1
        // also demands that no earlier listener was left on the event.
        before.push_back(row.add());
        ASSERT_EQ(row.count(), 1u) << row.name;
    }
    Project::ClearDelegates();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const EventRow& row = table[i];
        EXPECT_EQ(row.count(), 0u) << row.name << " kept a listener of the session";
        // A piece that outlives the clear removes its old id: that must not take a newer listener.
        row.add();
        // If the clear restarted the numbering, the new listener could get the same id as
        // before[i], and this call would drop the count to 0.
        row.remove(before[i]);
        EXPECT_EQ(row.count(), 1u) << row.name << ": an id from before the clear removed a newer listener";
    }
}

TEST(Project, ListenersRunInOrderAndMayRemoveThemselves) {
    Event<int> event;
    std::vector<int> calls;
    int second = 0;
    event.AddListener([&](int v) { calls.push_back(v); });
    // The closure reads the id by reference because AddListener has not returned it yet; a copy
    // would hold 0 and remove the wrong listener.
    second = event.AddListener([&](int v) {
        calls.push_back(v * 10);
        // This removal happens while Invoke is still running this very listener, so Event has to
        // tolerate a change of its list in mid-call.
        event.RemoveListener(second);
    });
    event.Invoke(1);
    event.Invoke(2);
    // Invoke(1) records 1 and then 10; the second listener is gone by Invoke(2), which records 2
    // alone.
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
}

TEST(Project, SettingsComeFromDataAndTheSeedStaysInRange) {
    GameWorld world{GameWorld::Options().WithSeed(3)};
    EXPECT_FLOAT_EQ(world.project().slot_offset, 0.7f);
    EXPECT_FLOAT_EQ(world.project().chip_max_velocity, 17.0f);
    for (int i = 0; i < 200; ++i) {
        Project::DrawRandomSeed();
        // Both bounds are inclusive: 9 and 998 pass, 8 and 999 fail.
        EXPECT_GE(Project::randomSeed(), 9);
        EXPECT_LE(Project::randomSeed(), 998);
    }
}

}  // namespace
}  // namespace cascade
