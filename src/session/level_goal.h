// ILevelGoal: base of the level goals (collect colours, collect pieces, raise the water, bring
// ingredients down, beat the clock, free the gummy bears, reach the third star). A goal counts what
// happens on the field through the global events, keeps its own remaining numbers, shows them on its
// counters, rates slots for the automatic player and saves its numbers with the session.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include "content/item_color.h"
#include "core/event.h"
#include "core/live_content.h"
#include "platform/math.h"

namespace cascade {

class ContentSound;
class ISlotContent;
class LevelDesign;
class SessionInfo;
class Slot;
class TargetCounter;
struct LevelGoalInfo;

// Which way the visible window of a deep level travels.
enum class DeepLevelDirection : int { Down = 0, Up = 1 };

// What a goal preview on the level-start and result pages shows.
enum class PreviewType : int { Target = 0, Complete = 1, Current = 2 };

// A goal record that the goal cannot be set up from (a missing parameter, too many colours).
class GoalSetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A goal that steers the visible window of a deep level.
class IDeepLevelGoal {
public:
    virtual ~IDeepLevelGoal() = default;
    virtual DeepLevelDirection GetDirection() const = 0;
    // The wanted shift of the window's lower edge after a move.
    virtual int ChangeDeepIndex() = 0;
};

// What a goal needs of a flying collection effect; the effect part of a goal's `collectionEffect`
// prototype implements it. Without such a part the goal counts at once.
class IGoalCollectionEffect {
public:
    virtual ~IGoalCollectionEffect() = default;
    // The picture to carry: a piece's node (its "Icon" child) or a picture node itself, for `color`.
    virtual void SetItem(Node* source, ItemColor color) = 0;
    virtual void SetTarget(Node* target) = 0;
    virtual void Repaint(ItemColor color) = 0;
    // Called once when the effect reaches its target.
    virtual void AddOnReach(std::function<void()> action) = 0;
    virtual void Play() = 0;
};

class ILevelGoal : public ILiveContent {
    CASCADE_PART(ILevelGoal)
public:
    // Removed from class names to form display names.
    static constexpr const char* postfix = "Goal";

    std::vector<Handle<TargetCounter>> counters;
    Handle<ContentSound> sound;
    // The event after which the counters refresh; the events are static, so a plain pointer.
    Event<>* control = nullptr;

    void Initialize() override;
    void OnKill() override;
    // The base goal counts nothing: never complete, never failed (it serves as a stand-in prototype).
    virtual bool IsComplete();
    virtual bool IsFailed();
    virtual Event<>* GetControlEvent();
    // Makes the live counters of this goal from its counter template and remembers them.
    virtual std::vector<TargetCounter*> GetCurrentCounters(SessionInfo* session);
    // Counters for the level-start and result pages: the design value, completed, or the live value
    // of `goal` (usually this one; for Current the live goal of the session).
    virtual std::vector<TargetCounter*> GetPreviewCounters(ILevelGoal* goal, const LevelDesign& design,
                                                           const LevelGoalInfo& record, PreviewType type);
    // Reads the design parameters and subscribes to the field events.
    virtual void SetInfo(const LevelGoalInfo& record, SessionInfo* session);
    virtual void ShowValue(TargetCounter* counter);
    // How much clearing this slot helps the goal (read by the automatic player).
    virtual int GetAssess(const Slot* slot);
    // The goal's remaining numbers as attributes of its element in the session save.
    virtual void Serialize(pugi::xml_node element) const;
    // Writes the saved numbers back into the record's parameters, so that SetInfo starts from them.
    virtual void Deserialize(pugi::xml_node element, LevelGoalInfo& record) const;

    void SubsribeToUpdate(TargetCounter* counter);
    // Drops absent counters, shows the value on every counter not yet complete, and stops listening
    // to the control event once the goal is complete.
    void Control();
    void ForceUpdateCounters();

    // "Color Collection" for ColorCollectionGoal; empty for anything that is not a goal class.
    static std::string GetName(const PartClass& cls);
    // The goal class with that display name; absent when none.
    static const PartClass* GetModeByName(std::string_view name);

protected:
    // An integer parameter of the record; a missing one fails the set-up.
    int RequiredInt(const LevelGoalInfo& record, std::string_view name) const;
    // An integer parameter for previews, which must not fail: `fallback` when missing.
    static int OptionalInt(const LevelGoalInfo& record, std::string_view name, int fallback = 0);

    // Adds a listener that is ignored once this goal is gone and is removed by OnKill.
    template <typename... A>
    void Listen(Event<A...>& event, std::type_identity_t<std::function<void(A...)>> listener) {
        Handle<ILevelGoal> self(this);
        const int id = event.AddListener([self, listener](A... args) {
            if (self) listener(args...);
        });
        unsubscribe_.push_back([&event, id] { event.RemoveListener(id); });
    }

    // Removes the event listeners added with Listen (SetInfo starts from none).
    void StopListening();

    // A live counter copied from the template (a registry item of its name), showing this goal.
    TargetCounter* MakeCounter(const TargetCounter* counterTemplate);
    // A preview counter from the template: the target text, completed, or `goal`'s live value.
    TargetCounter* MakePreviewCounter(const TargetCounter* counterTemplate, ILevelGoal* goal, PreviewType type,
                                      const std::string& targetText);

    // Counts `piece`: with an effect prototype and a counter to fly to, `count` runs when the effect
    // arrives; otherwise at once. Control follows either way. `key` groups flights (a colour, or 0).
    void Collect(const Node* effectPrototype, Node* picture, Vector3 from, TargetCounter* counter, ItemColor tint,
                 bool tinted, int key, std::function<void()> count);
    // Effects of this key still flying; counted as spent, so a burst does not collect more than remains.
    int InFlight(int key) const;

private:
    struct Flight {
        int id = 0;
        int key = 0;
        Handle<Node> effect;
    };
    void Unsubscribe();
    void Land(int flightId);

    std::vector<std::function<void()>> unsubscribe_;
    int controlListener_ = 0;
    std::vector<Flight> flights_;
    int nextFlight_ = 1;
};

}  // namespace cascade
