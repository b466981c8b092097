// TargetCounter: one goal counter of the goal panel — the text it shows, the point that flying
// collection effects aim at, and its completion. TargetCounterColor is the counter of one colour.
#pragma once

#include <string>

#include "content/item_color.h"
#include "platform/scene/handle.h"
#include "platform/scene/part_class.h"

namespace cascade {

class ContentAnimator;
class ILevelGoal;

class TargetCounter : public Part {
    CASCADE_PART(TargetCounter)
public:
    // Authored: the text element, and where collection effects fly to (the counter itself when absent).
    Handle<Node> counter;
    Handle<Node> nodeTarget;
    // Taken from the same object when it is created.
    Handle<ContentAnimator> animator;
    // The goal it shows.
    Handle<ILevelGoal> mode;
    bool complete = false;
    // What the text element shows.
    std::string text;

    void SetGoal(ILevelGoal* goal) { mode = goal; }
    void ShowValue(const std::string& value) { text = value; }
    // Hides the text element and plays "Complete".
    void Complete();
    // Where a collection effect for this counter flies.
    Node* FlightTarget() const;

protected:
    void OnCreate() override;
};

class TargetCounterColor : public TargetCounter {
    CASCADE_PART(TargetCounterColor)
public:
    ItemColor color() const { return color_; }
    // Paints every colour-tinting part below the counter.
    void SetColor(ItemColor value);

private:
    ItemColor color_ = ItemColor::Unknown;
};

}  // namespace cascade
