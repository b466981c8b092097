// Project: the game-wide tuning values and the game's event hub. Field happenings that several parts
// react to are raised on its events (the running game's, kept in its world); ClearDelegates removes
// every listener when a session ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/event.h"
#include "core/singleton_assistant.h"
#include "rules/playing_mode.h"

namespace cascade {

class Slot;
class ISlotContent;
class HitContext;

class Project : public SingletonAssistant<Project> {
    CASCADE_PART(Project)
public:
    float chip_acceleration = 20.0f;
    float chip_max_velocity = 17.0f;
    float chip_start_velosity = 4.0f;
    float explosion_multiplier = 1.0f;
    int refilling_time = 30;
    float slot_offset = 0.7f;
    float music_volume_max = 0.4f;
    std::string iosAppID;
    // Store pages; configuration values.
    std::string storePage = "https://cascade.example/store";
    std::string ratePage = "https://cascade.example/rate";
    std::string fallbackPage = "https://cascade.example";

    // Called once per frame by the Project's update.
    static std::function<void()>& update();
    // Part of every colour-mask seed: drawn when Project is made and again at each level selection.
    static int& randomSeed();
    static void DrawRandomSeed();

    // Game-wide events; listeners added during a level are removed by ClearDelegates when it ends.
    struct Events {
        Event<const std::vector<Slot*>&> onReleaseStack;
        Event<> onStartFillingStack;
        Event<ISlotContent*> onSlotContentDestroyed;
        Event<> onSomeContentDestroyed;
        Event<ISlotContent*> onSlotContentPrepareToDestroy;
        Event<> onChipCrush;
        Event<> onStartWaitingNextMove;
        Event<> onLevelCreate;
        Event<> onLevelStart;
        Event<> onLevelComplete;
        Event<> onLevelEnd;
        Event<> onLevelFailed;
        Event<> onLevelClose;
        Event<> onAllTargetsIsReached;
        Event<> onScoreChanged;
        Event<> onReachedTheStar;
        Event<> onSuperMatch;
        Event<> onStackCountChanged;
        Event<> onSwapSuccess;
        Event<const HitContext&> onHitSolution;
        Event<PlayingMode> onPlayingModeChanged;

        // Calls `f` with every event above; ClearDelegates walks them here, so an event added above
        // and not here is not cleared (the tests hold the two lists to each other).
        template <typename F>
        void ForEach(F&& f) {
            f(onReleaseStack);
            f(onStartFillingStack);
            f(onSlotContentDestroyed);
            f(onSomeContentDestroyed);
            f(onSlotContentPrepareToDestroy);
            f(onChipCrush);
            f(onStartWaitingNextMove);
            f(onLevelCreate);
            f(onLevelStart);
            f(onLevelComplete);
            f(onLevelEnd);
            f(onLevelFailed);
            f(onLevelClose);
            f(onAllTargetsIsReached);
            f(onScoreChanged);
            f(onReachedTheStar);
            f(onSuperMatch);
            f(onStackCountChanged);
            f(onSwapSuccess);
            f(onHitSolution);
            f(onPlayingModeChanged);
        }
    };
    static Events& events();
    static Event<const std::vector<Slot*>&>& onReleaseStack() { return events().onReleaseStack; }
    static Event<>& onStartFillingStack() { return events().onStartFillingStack; }
    static Event<ISlotContent*>& onSlotContentDestroyed() { return events().onSlotContentDestroyed; }
    static Event<>& onSomeContentDestroyed() { return events().onSomeContentDestroyed; }
    static Event<ISlotContent*>& onSlotContentPrepareToDestroy() { return events().onSlotContentPrepareToDestroy; }
    static Event<>& onChipCrush() { return events().onChipCrush; }
    static Event<>& onStartWaitingNextMove() { return events().onStartWaitingNextMove; }
    static Event<>& onLevelCreate() { return events().onLevelCreate; }
    static Event<>& onLevelStart() { return events().onLevelStart; }
    static Event<>& onLevelComplete() { return events().onLevelComplete; }
    static Event<>& onLevelEnd() { return events().onLevelEnd; }
    static Event<>& onLevelFailed() { return events().onLevelFailed; }
    static Event<>& onLevelClose() { return events().onLevelClose; }
    static Event<>& onAllTargetsIsReached() { return events().onAllTargetsIsReached; }
    static Event<>& onScoreChanged() { return events().onScoreChanged; }
    static Event<>& onReachedTheStar() { return events().onReachedTheStar; }
    static Event<>& onSuperMatch() { return events().onSuperMatch; }
    static Event<>& onStackCountChanged() { return events().onStackCountChanged; }
    static Event<>& onSwapSuccess() { return events().onSwapSuccess; }
    static Event<const HitContext&>& onHitSolution() { return events().onHitSolution; }
    static Event<PlayingMode>& onPlayingModeChanged() { return events().onPlayingModeChanged; }

    // Removes every listener of every event above.
    static void ClearDelegates();

    // The store page of this game on the running platform, and the page the rate prompt opens.
    std::string storeAppLink() const { return fallbackPage; }
    std::string internalAppLink() const { return fallbackPage; }

    // Raised when the Project is destroyed, so labels stop calling back into a dead scene.
    static std::function<void()>& onDestroyed();

protected:
    void OnCreate() override { DrawRandomSeed(); }
    void Update() override {
        if (const auto& u = update()) u();
    }
    void OnDestroy() override {
        if (const auto& d = onDestroyed()) d();
    }
};

}  // namespace cascade
