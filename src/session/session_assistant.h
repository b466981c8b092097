// SessionAssistant: starts a level session from a chosen design or a restored save, leaves a level on
// the player's request, restarts it or moves on to the next.
#pragma once

#include <memory>
#include <vector>

#include "core/singleton_assistant.h"
#include "level/level_design.h"
#include "platform/routine/routine.h"

namespace cascade {

class SessionInfo;
class IChip;
class IBlock;
class ISlotModifier;
class LevelRule;

class SessionAssistant : public SingletonAssistant<SessionAssistant> {
    CASCADE_PART(SessionAssistant)
public:
    bool save_sessions = true;
    std::vector<Handle<IChip>> chipPrefabs;
    std::vector<Handle<IBlock>> blockPrefabs;
    std::vector<Handle<ISlotModifier>> modifierPrefabs;
    std::vector<Handle<LevelRule>> rules;

    // Fills the prototype lists from the registry.
    void Initialize();

    // A new session from the design, baked with colour generation.
    void StartSession(const LevelDesign& design);
    // Starts the session (a new one from the selected design when null): moves cut to four fifths,
    // then the extra moves added, then the rule runs.
    void StartSession(std::shared_ptr<SessionInfo> session, int extraMoves);
    // The player leaves the running level.
    void Quit();
    void Continue();
    void PlayNextLevel();
    void RestartLevel();
    Routine PlayLevelRoutine(int level);
    // The level the play-level routine (a retry, the next level) is taking the player to, from the
    // map page it shows first until it selects the level; 0 otherwise. A window that plays the map in
    // a world of its own opens that level's popup there.
    int levelToPlay() const { return levelToPlay_; }

    // Debug commands.
    void CompleteTheLevel();
    void FailTheLevel();

    // A page was shown (the interface's page event): a page tagged "SOUNDTRACK", while a session
    // exists, cross-fades the music to the rule's soundTrack unless it is already playing.
    void OnShowPage(bool hasSoundtrackTag);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    int pageListener_ = 0;
    int levelToPlay_ = 0;
};

}  // namespace cascade
