// Project: the game-wide tuning values and the global event hub. Field happenings that several parts
// react to are raised on its static events; ClearDelegates removes every listener when a session ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/event.h"
#include "core/singleton_assistant.h"
#include "rules/level_rule.h"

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
    static inline std::function<void()> update = [] {};
    // Part of every colour-mask seed: drawn when Project is made and again at each level selection.
    static inline int randomSeed = 0;
    static void DrawRandomSeed();

    static inline Event<const std::vector<Slot*>&> onReleaseStack;
    static inline Event<> onStartFillingStack;
    static inline Event<ISlotContent*> onSlotContentDestroyed;
    static inline Event<> onSomeContentDestroyed;
    static inline Event<ISlotContent*> onSlotContentPrepareToDestroy;
    static inline Event<> onChipCrush;
    static inline Event<> onStartWaitingNextMove;
    static inline Event<> onLevelCreate;
    static inline Event<> onLevelStart;
    static inline Event<> onLevelComplete;
    static inline Event<> onLevelEnd;
    static inline Event<> onLevelFailed;
    static inline Event<> onLevelClose;
    static inline Event<> onAllTargetsIsReached;
    static inline Event<> onScoreChanged;
    static inline Event<> onReachedTheStar;
    static inline Event<> onSuperMatch;
    static inline Event<> onStackCountChanged;
    static inline Event<> onSwapSuccess;
    static inline Event<const HitContext&> onHitSolution;
    static inline Event<PlayingMode> onPlayingModeChanged;

    // Removes every listener of every event above.
    static void ClearDelegates();

    // The store page of this game on the running platform, and the page the rate prompt opens.
    std::string storeAppLink() const { return fallbackPage; }
    std::string internalAppLink() const { return fallbackPage; }

    // Raised when the Project is destroyed, so labels stop calling back into a dead scene.
    static inline std::function<void()> onDestroyed = [] {};

protected:
    void OnCreate() override { DrawRandomSeed(); }
    void Update() override {
        if (update) update();
    }
    void OnDestroy() override {
        if (onDestroyed) onDestroyed();
    }
};

}  // namespace cascade
