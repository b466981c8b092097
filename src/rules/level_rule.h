// LevelRule: the base of the game rules. One rule instance is made per session from the design's rule
// prototype and drives the level from loading to the result page through its playing modes:
//
//   Wait → Matching → Gravity → Matching … → Reaction → Shuffle → TargetChecking → ResourceChecking
//        → Wait, or Bonus → YouWin, or YouLose.
//
// Each mode runs a pipeline of three stages (Pre, the concrete rule's SessionModes, Post); a stage
// ends the mode by yielding the next PlayingMode.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "content/item_color.h"
#include "core/live_content.h"
#include "core/side.h"
#include "platform/math.h"
#include "platform/scene/world_state.h"
#include "platform/routine/routine.h"
#include "rules/playing_mode.h"
#include "rules/reaction.h"

namespace cascade {

class CompleteBonus;
class IReactionProvider;
class SessionInfo;

// A named praise of the rule (combo feedback): its score is added and its text shown.
struct ScoreBonus {
    std::string name;
    int score = 1;
    std::string clip;
    std::string text;
    int id = 0;
    static void Describe(StructFields<ScoreBonus>& fields);
};

class LevelRule : public ILiveContent {
    CASCADE_PART(LevelRule)
public:
    enum class GenerationType : int { AllUnkonwn = 0, EvenSlots = 1, OddSlots = 2, EvenFinal = 3 };

    // A queued end-of-move reaction: a factory of fresh step routines.
    struct Reactor {
        std::function<Routine()> provider;
        Reaction* reaction = nullptr;
        Routine logic;
        explicit Reactor(std::function<Routine()> p, Reaction* r = nullptr)
            : provider(std::move(p)), reaction(r), logic(provider()) {}
        void Reset() { logic = provider(); }
    };

    int movesOfferPrice = 10;
    int movesOfferCount = 5;
    int matchDate = 0;
    int startMatchingDate = 0;
    bool targetIsReached = false;
    std::vector<ScoreBonus> scoreBonus;
    std::string soundTrack = "None";
    PlayingMode mode = PlayingMode::NA;
    std::vector<Reaction*> reactions;
    std::vector<std::unique_ptr<Reactor>> reactors;
    int eachMoveReaction = -1;
    int matchDateMemory = -1;
    Handle<CompleteBonus> bonus;

    // The rule of the session in play.
    static LevelRule* current();
    // Some chip is on its way to its slot's centre.
    static bool AnyChipFalling();
    static void SetCurrent(LevelRule* rule);

    // Starts the session routine and the input routine.
    void Run();
    PlayingMode GetMode() const { return mode; }
    // Only out of Wait: sets the mode and raises onPlayingModeChanged; otherwise logs an error.
    void SetMode(PlayingMode newMode);
    // Debug controls: straight to YouWin / YouLose, only out of Wait.
    void Complete();
    void Fail();
    // Puts the shuffleable chips in a random order until the field has a move and no ready match.
    bool Shuffle(bool immediate);
    // The extra-moves offer.
    Routine NoMoreMoves();
    // The extra-moves offer's question in the current language: title, text and the two answers
    // (take the moves, give up), with the price and the count filled into the phrases.
    struct Offer {
        std::string title, description;
        std::vector<std::string> answers;
    };
    Offer MovesOffer() const;

    void Initialize() override;
    virtual std::vector<std::string> RequriedLocalizationKeys() const;
    // The concrete rule's stage of a mode's pipeline.
    virtual Routine SessionModes(PlayingMode m);
    // Input, every frame while play is possible.
    virtual void Control(bool isBegan, bool isPress, bool isOverUI, Vector2 point) = 0;
    virtual bool IsThereAnyMoves() = 0;
    virtual bool IsThereAnySolutions() = 0;
    // Colours allowed for an opening slot given its neighbours' colours (by side).
    virtual std::vector<ItemColor> ColorGeneration(const std::vector<ItemColor>& colors,
                                                   const std::map<Side, ItemColor>& nears, GenerationType type) = 0;
    // Rule parameters in the session save.
    virtual void Serialize(pugi::xml_node element) const;
    virtual void Deserialize(pugi::xml_node element);

    // Whether the session routine is playing the level (from its start until the field is removed);
    // drivers and watchdogs stop waiting once it is not.
    bool sessionRunning() const { return sessionRunning_; }

protected:
    void Update() override;

private:
    Routine SessionRoutine();
    Routine ModePipeline(PlayingMode m);
    Routine PreSessionModes(PlayingMode m);
    // The parts of PreSessionModes: the functions give the mode that ends the stage, if any; the
    // routines are waited on (a nested routine's values would not reach the pipeline).
    std::optional<PlayingMode> PrepareWait(const SessionInfo& session);
    std::optional<PlayingMode> QueueMoveReactions(const SessionInfo& session);
    Routine StepReactor(Reactor& reactor, ReactionResult& result);
    std::optional<PlayingMode> FinishReactor(Reactor& reactor, ReactionResult result);
    std::optional<PlayingMode> CheckTargets(SessionInfo& session);
    Routine RunBonus(const SessionInfo& session);
    Routine PostSessionModes(PlayingMode m);
    Routine YouWinOrLose(bool win);
    void GenerateRectionList(ReactionType type);
    bool sessionRunning_ = false;
};

// The running game's rule.
struct CurrentRuleState {
    Handle<LevelRule> rule;
};

inline LevelRule* LevelRule::current() {
    const CurrentRuleState* state = WorldState::FindCurrent<CurrentRuleState>();
    return state ? state->rule.get() : nullptr;
}

}  // namespace cascade
