// StrikeEffect: an effect that flies from a bomb or booster to a target and does the game's work when
// it arrives (onReach, then onReachRoutine), holding gravity meanwhile so the field stays still. Its
// kinds say how it moves: NodeEffect on a curve bent sideways, CollectionEffect the same carrying a
// piece's icon, RocketEffect at constant speed with a vanishing sideways offset.
#pragma once

#include <functional>
#include <optional>

#include "content/effect.h"
#include "core/ranges.h"
#include "platform/math.h"

namespace cascade {

class ISlotContent;
class Sprite;
class TrailRenderer;

class StrikeEffect : public IEffect {
    CASCADE_PART(StrikeEffect)
public:
    bool isComplete = false;
    std::function<void()> onReach = [] {};
    // Work run on arrival and waited for, after onReach; may be empty. It should call a coroutine
    // function with its arguments by value, not be a coroutine lambda (its captures would die first).
    std::function<Routine()> onReachRoutine;
    bool gravityLocker = true;
    Handle<Node> target;
    Vector3 targetPosition;
    Vector3 startPosition;

    void Launch() override;
    bool IsComplete() const override { return isComplete; }
    void SetTarget(Node* targetNode) { target = targetNode; }
    void SetTarget(Vector3 point) { targetPosition = point; }
    // The flight has reached its target (its arrival work has started).
    bool arrived() const { return arrived_; }

    // The position for this frame on the way to the target.
    virtual Vector3 GetNewPosition(Vector3 to) = 0;
    virtual Routine Death() { co_return; }

    // The flight: holds gravity, moves every frame, does the arrival work, then lets gravity go.
    Routine Logic();

protected:
    void OnKill() override;
    // Where the flight itself stands (without the lift shown on top of it).
    Vector3 pathPosition() const { return pathPosition_; }

private:
    Vector3 pathPosition_;
    bool arrived_ = false;
    // A child named `name` is moved up beside the effect (so it stays where it is) and shown.
    void ReleaseChild(const char* name);
};

class NodeEffect : public StrikeEffect {
    CASCADE_PART(NodeEffect)
public:
    Handle<TrailRenderer> trail;
    // Authored as "(min,max)".
    FloatRange speed{2.0f, 2.0f};
    FloatRange offsetDistace{0.0f, 0.0f};
    FloatRange offsetAngle{0.0f, 0.0f};
    float _speed = 0.0f;
    Vector3 offset;
    float time = 1.0f;

    void Initialize() override;
    Vector3 GetNewPosition(Vector3 to) override;
    Routine Death() override;
};

class CollectionEffect : public NodeEffect {
    CASCADE_PART(CollectionEffect)
public:
    Handle<Sprite> icon;

    // Shows the piece's "Icon" child in `icon`, in the colour when physical and the icon follows it,
    // scaled to keep the size of the icon it replaces.
    void SetItem(const ISlotContent* piece, ItemColor color);
    void SetOrder(int v);
};

class RocketEffect : public StrikeEffect {
    CASCADE_PART(RocketEffect)
public:
    FloatRange speed{2.0f, 2.0f};
    FloatRange offsetDistace{0.0f, 0.0f};
    FloatRange offsetAngle{0.0f, 0.0f};
    float _speed = 0.0f;
    Vector3 offset;
    std::optional<float> distance;

    void Initialize() override;
    Vector3 GetNewPosition(Vector3 to) override;
};

}  // namespace cascade
