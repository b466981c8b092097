// Chip kinds that generators may produce besides plain chips, and the per-slot rules that decide when.
#pragma once

#include <map>
#include <string>

#include "core/int2.h"

namespace cascade {

// The kind can be produced by a SlotGenerator besides plain chips.
class IGenerated {
public:
    virtual ~IGenerated() = default;
};

// Produced with a probability designed per generator slot.
class IGeneratedWithProbability : public IGenerated {};

// Produced where enabled per slot, when the kind's own condition holds.
class IGeneratedWithCondition : public IGenerated {
public:
    virtual bool GenerationCondition() const = 0;
};

class GeneratedChipController {
public:
    virtual ~GeneratedChipController() = default;
    // Whether the kind is produced now at the generator in this cell.
    virtual bool CanItBeGenerated(int2 position) = 0;
};

class GeneratedWithProbability : public GeneratedChipController {
public:
    static constexpr const char* keyFormat = "probability_{0}";
    static std::string Key(const std::string& kind) { return "probability_" + kind; }

    std::map<int2, float> mask;

    void SetProbabilityMask(int2 position, float probability);
    float GetMask(int2 position) const;
    // An engine-random draw in [0,1) below the slot's probability; no draw at probability 0.
    bool CanItBeGenerated(int2 position) override;
};

class GeneratedWithCondition : public GeneratedChipController {
public:
    static constexpr const char* keyFormat = "condition_{0}";
    static std::string Key(const std::string& kind) { return "condition_" + kind; }

    const IGeneratedWithCondition* chip = nullptr;  // the kind's prototype
    std::map<int2, bool> mask;

    explicit GeneratedWithCondition(const IGeneratedWithCondition* prototype = nullptr) : chip(prototype) {}

    void SetConditionMask(int2 position, bool enable) { mask[position] = enable; }
    bool GetMask(int2 position) const;
    // Enabled at the slot, and the kind's own condition holds (asked only when enabled).
    bool CanItBeGenerated(int2 position) override;
};

}  // namespace cascade
