/*
 * Gives goals their shared machinery: listening to events, refreshing counters, building counters
 * from templates and counting through flying effects. Derived goals override the virtual hooks,
 * whose versions here do nothing or return empty values. Field listeners added with Listen change
 * a goal's numbers, and Control then pushes those numbers to the registered counters. Collect can
 * delay a count until an effect lands, and until then the flight list lets InFlight report it as
 * pending. Callbacks hold a Handle to the goal, so one that fires after the goal is gone does
 * nothing.
 */
#include "session/level_goal.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "content/content_presentation.h"
#include "content/slot_piece.h"
#include "core/content.h"
#include "field/field_assistant.h"
#include "level/level_goal_info.h"
#include "session/goals/target_counter.h"

namespace cascade {

CASCADE_REGISTER_PART(ILevelGoal, ILiveContent, CASCADE_NO_FIELDS)

void ILevelGoal::Initialize() {
    ILiveContent::Initialize();
    sound = GetPart<ContentSound>();
    // Initialize runs when the goal is emitted and again after the bake; listen only once.
    if (control && controlListener_) control->RemoveListener(controlListener_);
    // The old id was removed above while control still pointed at the event that issued it. Zero
    // means not listening, so a null event from GetControlEvent leaves no stale id behind.
    controlListener_ = 0;
    control = GetControlEvent();
    if (control) {
        Handle<ILevelGoal> self(this);
        controlListener_ = control->AddListener([self] {
            if (ILevelGoal* goal = self.get()) goal->Control();
        });
    }
}

void ILevelGoal::OnKill() {
    ILiveContent::OnKill();
    Unsubscribe();
}

// Runs the removers that Listen stored, each bound to its own event and id. The control listener
// is separate and stays, so a goal can call this from SetInfo and still have its counters
// refreshed.
void ILevelGoal::StopListening() {
    for (const auto& remove : unsubscribe_) remove();
    unsubscribe_.clear();
}

void ILevelGoal::Unsubscribe() {
    StopListening();
    if (control && controlListener_) control->RemoveListener(controlListener_);
    controlListener_ = 0;
}

bool ILevelGoal::IsComplete() { return false; }
bool ILevelGoal::IsFailed() { return false; }
// With no control event, counters refresh only through direct calls to Control, such as those made
// by Collect and ForceUpdateCounters.
Event<>* ILevelGoal::GetControlEvent() { return nullptr; }
std::vector<TargetCounter*> ILevelGoal::GetCurrentCounters(SessionInfo*) { return {}; }

std::vector<TargetCounter*> ILevelGoal::GetPreviewCounters(ILevelGoal*, const LevelDesign&, const LevelGoalInfo&,
                                                           PreviewType) {
    return {};
}

void ILevelGoal::SetInfo(const LevelGoalInfo&, SessionInfo*) {}
void ILevelGoal::ShowValue(TargetCounter*) {}
int ILevelGoal::GetAssess(const Slot*) { return 0; }
void ILevelGoal::Serialize(pugi::xml_node) const {}
void ILevelGoal::Deserialize(pugi::xml_node, LevelGoalInfo&) const {}

// The counter is held by Handle, so it may be destroyed without telling the goal; Control drops
// the empty handle on its next run.
void ILevelGoal::SubsribeToUpdate(TargetCounter* counter) {
    if (counter) counters.emplace_back(counter);
}

void ILevelGoal::Control() {
    std::erase_if(counters, [](const Handle<TargetCounter>& c) { return !c; });
    // ShowValue is virtual and may change the counters list, so the loop walks a copy and tests
    // each handle again before using it.
    const std::vector<Handle<TargetCounter>> snapshot = counters;
    for (const Handle<TargetCounter>& c : snapshot)
        if (TargetCounter* counter = c.get(); counter && !counter->complete) ShowValue(counter);
    // Counters are refreshed before this test, so the final value is shown before listening ends.
    // Later direct calls to Control still refresh any counter not marked complete.
    if (control && controlListener_ && IsComplete()) {
        control->RemoveListener(controlListener_);
        controlListener_ = 0;
    }
}

void ILevelGoal::ForceUpdateCounters() { Control(); }

// Strips the suffix, then puts a space before each capital that follows a non-capital:
// ColorCollectionGoal becomes ColorCollection, then "Color Collection". Adjacent capitals stay
// together, and a class named just "Goal" keeps its name because the suffix must be shorter than
// the name.
std::string ILevelGoal::GetName(const PartClass& cls) {
    if (&cls == &ILevelGoal::StaticClass() || !cls.IsA(ILevelGoal::StaticClass())) return {};
    std::string name = cls.name();
    const std::string_view suffix = postfix;
    if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    std::string spaced;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (i > 0 && std::isupper(c) && !std::isupper(static_cast<unsigned char>(name[i - 1]))) spaced += ' ';
        spaced += name[i];
    }
    return spaced;
}

const PartClass* ILevelGoal::GetModeByName(std::string_view name) {
    // GetName returns an empty string for classes that are not goals, so an empty name would
    // otherwise match the first of them.
    if (name.empty()) return nullptr;
    for (const PartClass* cls : PartClass::All())
        if (GetName(*cls) == name) return cls;
    return nullptr;
}

int ILevelGoal::RequiredInt(const LevelGoalInfo& record, std::string_view name) const {
    const LevelParameter* p = record.FindParameterByName(name);
    if (!p) throw GoalSetupError(fmt::format("The goal {} needs the parameter \"{}\"", Class().name(), name));
    return p->Int();
}

int ILevelGoal::OptionalInt(const LevelGoalInfo& record, std::string_view name, int fallback) {
    const LevelParameter* p = record.FindParameterByName(name);
    return p ? p->Int() : fallback;
}

// The template serves only for its node's name; the item obtained under that name is what gets
// this goal. Callers must handle null, which comes back for a missing template, a template without
// a node or a failed lookup.
TargetCounter* ILevelGoal::MakeCounter(const TargetCounter* counterTemplate) {
    if (!counterTemplate || !counterTemplate->node()) return nullptr;
    TargetCounter* counter = Content::GetItem<TargetCounter>(counterTemplate->node()->name());
    if (counter) counter->SetGoal(this);
    return counter;
}

TargetCounter* ILevelGoal::MakePreviewCounter(const TargetCounter* counterTemplate, ILevelGoal* goal, PreviewType type,
                                              const std::string& targetText) {
    TargetCounter* counter = MakeCounter(counterTemplate);
    if (!counter) return nullptr;
    // MakeCounter has attached this goal, so the counter is attached again to the goal whose value
    // it should show. For Current, that goal's own ShowValue fills in the text.
    ILevelGoal* shown = goal ? goal : this;
    counter->SetGoal(shown);
    switch (type) {
        case PreviewType::Target: counter->ShowValue(targetText); break;
        case PreviewType::Complete: counter->Complete(); break;
        case PreviewType::Current: shown->ShowValue(counter); break;
    }
    return counter;
}

void ILevelGoal::Collect(const Node* effectPrototype, Node* picture, Vector3 from, TargetCounter* counter,
                         ItemColor tint, bool tinted, int key, std::function<void()> count) {
    // An effect destroyed before arriving never calls Land, so its entry is dropped here.
    std::erase_if(flights_, [](const Flight& f) { return !f.effect; });
    Node* target = counter ? counter->FlightTarget() : nullptr;
    // Without an effect, or with no counter to fly to (headless play), the count changes at once.
    if (!effectPrototype || !target) {
        count();
        Control();
        return;
    }
    Node* copy = nullptr;
    // The prototype's name is tried first as live content, then as a plain item. If the copy has
    // no collection effect part, it is destroyed and the count happens at once.
    if (ILiveContent* live = Content::Emit<ILiveContent>(effectPrototype->name())) copy = live->node();
    else copy = Content::GetItem(effectPrototype->name());
    IGoalCollectionEffect* effect = copy ? copy->GetPart<IGoalCollectionEffect>() : nullptr;
    if (!effect) {
        if (copy) copy->Destroy();
        count();
        Control();
        return;
    }
    if (FieldAssistant* field = FieldAssistant::main())
        if (Node* root = field->sceneFolder.get()) copy->SetParent(root);
    // The local transform is reset after parenting, and the world position is set last; in the
    // other order the reset would undo the starting point.
    copy->SetLocalPosition(Vector3{});
    copy->SetLocalRotation(0.0f);
    copy->SetLocalScale(Vector3::one());
    copy->SetPosition(from);

    const int id = nextFlight_++;
    // The flight is recorded before Play, so InFlight includes it from the start and an effect
    // that arrives immediately still finds its entry to remove.
    flights_.push_back(Flight{id, key, Handle<Node>(copy)});
    effect->SetItem(picture, tint);
    effect->SetTarget(target);
    if (tinted) effect->Repaint(tint);
    Handle<ILevelGoal> self(this);
    effect->AddOnReach([self, id, count] {
        ILevelGoal* goal = self.get();
        if (!goal) return;
        // The flight is removed before count runs, so code inside count no longer sees this item
        // as pending as well as counted.
        goal->Land(id);
        count();
        goal->Control();
    });
    effect->Play();
}

void ILevelGoal::Land(int flightId) {
    std::erase_if(flights_, [flightId](const Flight& f) { return f.id == flightId; });
}

// Matches the key exactly and skips destroyed effects that Collect has not yet pruned. With 5
// pieces remaining and 2 flying under a key, 3 are still free to be collected.
int ILevelGoal::InFlight(int key) const {
    return static_cast<int>(
        std::count_if(flights_.begin(), flights_.end(), [key](const Flight& f) { return f.key == key && f.effect; }));
}

}  // namespace cascade
