// The capability interfaces of slot pieces. The game tests whether a piece implements one before
// using it (dynamic_cast), never by a type code.
#pragma once

#include <string>
#include <vector>

#include "content/item_color.h"
#include "platform/routine/routine.h"

namespace cascade {

class Slot;
class LevelDesign;
struct SlotSettings;
struct SlotContent;
class ILevelGoal;
class LevelRule;
class IChip;
struct int2;

// The piece has a colour; matching, colour goals and repainting use it.
class IColored {
public:
    virtual ~IColored() = default;
    virtual ItemColor color() const = 0;
    virtual void SetColor(ItemColor color) = 0;
};

// A hit removes one layer before the piece is destroyed.
class ILayered {
public:
    virtual ~ILayered() = default;
    virtual int GetLayerCount() const = 0;
    virtual int layer() const = 0;
    virtual void SetLayer(int layer) = 0;
    virtual void OnChangeLayer(int layer) = 0;
    virtual int destroyLayerReward() const = 0;
};

// A hit that no layer absorbs destroys the piece.
class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    // The piece's own destruction animation.
    virtual Routine Destroying() = 0;
    virtual int destroyReward() const = 0;
    virtual bool destroying() const = 0;
};

// The piece may be moved by a shuffle.
class IShuffled {
public:
    virtual ~IShuffled() = default;
};

// The chip combines with another when swapped onto it.
class IMixable {
public:
    virtual ~IMixable() = default;
    virtual int GetMixingLogicPriority() const = 0;
    virtual Routine Mixing(IChip* secondChip) = 0;
};

// The piece is a bomb. Explode sets it off by hitting its own slot (the completion bonus uses it).
class IBomb {
public:
    virtual ~IBomb() = default;
    virtual void Explode() = 0;
};

// The piece covers several slots.
class IBigObject {
public:
    virtual ~IBigObject() = default;
    virtual std::vector<Slot*> GetSlots() const = 0;
    virtual void BigSetup(Slot* slot) = 0;
    virtual std::vector<int2> Shape() const = 0;
    virtual Color GetEditorColor() const = 0;
};

// The piece declares the goals it belongs with.
class IGoalExclusive {
public:
    virtual ~IGoalExclusive() = default;
    virtual bool IsCompatibleWithGoal(const ILevelGoal* goal) const = 0;
};

// The piece declares the rules it belongs with.
class ILevelRuleExclusive {
public:
    virtual ~ILevelRuleExclusive() = default;
    virtual bool IsCompatibleWith(const LevelRule* rule) const = 0;
};

// The default choice of its kind.
class IDefault {
public:
    virtual ~IDefault() = default;
};

// The default content of a new slot; FieldAssistant.Add replaces only such chips.
class IDefaultSlotContent {
public:
    virtual ~IDefaultSlotContent() = default;
    virtual bool CanBeSetInNewSlot(const LevelDesign& design, const SlotSettings& slot) const = 0;
};

// The piece reads its design values when the field is built, or sets itself up when made in play.
class INeedToBeSetup {
public:
    virtual ~INeedToBeSetup() = default;
    virtual void OnSetupByContentInfo(Slot* slot, const SlotContent& info) = 0;
    virtual void OnSetup(Slot* slot) = 0;
};

class IAnimated {
public:
    virtual ~IAnimated() = default;
    virtual std::vector<std::string> GetAnimationNames() const = 0;
};

class ISounded {
public:
    virtual ~ISounded() = default;
    virtual std::vector<std::string> GetSoundNames() const = 0;
};

}  // namespace cascade
