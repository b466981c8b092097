// IChipPhysic: a falling strategy — where the chip of a slot may move now. One shared instance per
// kind, registered by name ("Straight", "Realistic").
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/capabilities.h"

namespace cascade {

class Slot;

class IChipPhysic {
public:
    virtual ~IChipPhysic() = default;

    // The slot the chip in `current` should move into now, or nullptr.
    virtual Slot* GetFallingSlot(Slot* current) = 0;
    // False only when GetFallingSlot(current) would certainly find nothing and change nothing (draw
    // no random number), so a caller may skip asking; resting chips ask every frame.
    virtual bool MayFall(const Slot* current) const = 0;
    // Set-up for a new level, after the slot graph is built.
    virtual void Initialize() {}
    // Whether this is the default strategy: it carries the IDefault marker.
    virtual bool isDefault() const { return dynamic_cast<const IDefault*>(this) != nullptr; }
    // The class name, e.g. "StraightChipPhysic".
    virtual std::string typeName() const = 0;

    // Every concrete strategy by its name (the class name without "ChipPhysic", spaced before capitals).
    static const std::map<std::string, IChipPhysic*>& physics();
    static IChipPhysic* defaultPhysic();
    // The named strategy, or the default one for an empty or unknown name.
    static IChipPhysic* Find(const std::string& name);
    static bool IsAvailableForFalling(const Slot* slot);
    static std::string GetName(const IChipPhysic* physic);
    // The registry name formed from a class name ("FooBarChipPhysic" -> "Foo Bar").
    static std::string NameOfType(const std::string& typeName);
};

}  // namespace cascade
