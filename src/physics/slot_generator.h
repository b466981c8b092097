// SlotGenerator: a slot modifier that refills its (usually top) slot whenever it is empty while chips
// may fall: first its charge of colours, then special kinds by per-slot probability or condition,
// else a plain chip of a random session colour.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "content/slot_piece.h"
#include "level/slot_content.h"
#include "level/slot_settings.h"
#include "physics/generated.h"
#include "platform/routine/routine_scheduler.h"

namespace cascade {

class SlotGenerator : public ISlotModifier, public INeedToBeSetup, public IDefaultSlotContent {
    CASCADE_PART(SlotGenerator)
public:
    static constexpr const char* tagName = "Generator";
    static constexpr const char* chargeKey = "charge";

    // Colours produced first, in order.
    std::vector<ItemColor> charge;
    // Seconds between two checks of the slot.
    float delay = 0.2f;

    // The tables shared by every generator, built once from the registry's chip prototypes marked
    // IGenerated (rebuilt only when the registry itself is replaced, as between test fixtures).
    template <typename C>
    using KindTable = std::vector<std::pair<Handle<IChip>, std::unique_ptr<C>>>;
    static void InitializeContent();
    static bool initialized();
    static void ResetContent();
    static const KindTable<GeneratedWithProbability>& probabilityPrefabs();
    static const KindTable<GeneratedWithCondition>& conditionPrefabs();
    // Condition kinds first, then probability kinds, each in registry order.
    static const std::vector<std::pair<Handle<IChip>, GeneratedChipController*>>& generatedChips();

    void Initialize() override;
    // Fills the controllers' masks for this slot (and the charge, when the record carries one) and
    // starts generating.
    void OnSetupByContentInfo(Slot* slot, const SlotContent& info) override;
    // Made during play: starts generating with the authored values.
    void OnSetup(Slot* slot) override;
    // Only in the top row of the field (of the whole depth on deep levels).
    bool CanBeSetInNewSlot(const LevelDesign& design, const SlotSettings& slot) const override;
    bool IsTagVisible(const SlotSettings& slot) const;

    // A generator keeps no state of its own in the session save: its design record holds it all.
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, SlotContent& info) override;

    // The level-file form inside the slot's content element: "probability_<kind>" and
    // "condition_<kind>" elements with a "value", and "charge" as colour numbers joined by ";".
    static void WriteLevelContent(const SlotContent& info, pugi::xml_node element);
    static void ReadLevelContent(pugi::xml_node element, SlotContent& info);
    static std::string FormatCharge(const std::vector<ItemColor>& colors);
    static std::vector<ItemColor> ParseCharge(std::string_view text);

    Routine Logic();
    bool generating() const { return routine_.IsRunning(); }

private:
    void StartGenerating();
    RoutineHandle routine_;
};

// Whether generators may run now: a session is being played.
bool GenerationActive();
// The gate shared by both generator kinds: the slot is free, nothing holds gravity, and the rule is
// in Gravity (an empty generator slot during Wait switches it there).
bool ReadyToGenerate(const Slot* slot);

}  // namespace cascade
