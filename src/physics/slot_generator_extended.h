// SlotGeneratorExtended: a generator that picks, by weight, among designed chip records (any kind,
// with its design values), each produced with the session's colours.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "content/slot_piece.h"
#include "level/slot_content.h"
#include "level/slot_settings.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/field_traits.h"

namespace cascade {

// A design record authored as an element: attributes "name" and "type", one "p" child per parameter.
template <>
struct FieldTraits<SlotContent> {
    static void Copy(const SlotContent& from, SlotContent& to, const CopyContext&) { to = from; }
    static void Read(SlotContent& value, const FieldSource& source, const ReadContext&) {
        if (source.element) value = SlotContent::Deserialize(source.element);
    }
    static void Write(const SlotContent& value, FieldSink& sink) { value.Serialize(sink.element, sink.name.c_str()); }
    static constexpr bool kIsScalar = false;
};

class SlotGeneratorExtended : public ISlotModifier, public INeedToBeSetup {
    CASCADE_PART(SlotGeneratorExtended)
public:
    static constexpr const char* tagName = "GeneratorExtended";
    static constexpr const char* weight_parameter = "_weight";
    static constexpr const char* caseElement = "case";

    struct Case {
        SlotContent content;
        float weight = 1.0f;

        // The record as a "case" element's text, its weight written as the parameter "_weight".
        std::string ToText() const;
        // A "case" element's text; the weight from "_weight", 1 when missing. Throws LevelFormatError.
        static Case Parse(std::string_view text);
        static Case FromElement(pugi::xml_node element);
        void WriteElement(pugi::xml_node parent) const;

        static void Describe(StructFields<Case>& fields) {
            fields.Add("content", &Case::content).Add("weight", &Case::weight);
        }
    };

    std::vector<Case> cases;
    float delay = 0.2f;

    // Reads every parameter of the record as one case (when it has any; else the authored cases stay)
    // and starts generating.
    void OnSetupByContentInfo(Slot* slot, const SlotContent& info) override;
    void OnSetup(Slot* slot) override;
    bool IsTagVisible(const SlotSettings& slot) const;

    // A generator keeps no state of its own in the session save.
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, SlotContent& info) override;

    // The level-file form: one "case" element per parameter of the record (whose text is the case),
    // and back: the n-th "case" element's text into the parameter "case<n>", n counted from 1.
    static void WriteLevelContent(const SlotContent& info, pugi::xml_node element);
    static void ReadLevelContent(pugi::xml_node element, SlotContent& info);
    // The record of a generator with these cases, as the level file stores it.
    static SlotContent MakeContentInfo(const std::string& name, const std::vector<Case>& cases);

    // The case the draw r in [0, total weight) falls on; nullptr when the walk finds none.
    const Case* Pick(float r) const;
    Routine Logic();
    bool generating() const { return routine_.IsRunning(); }

private:
    void StartGenerating();
    // Emits the case's piece in the slot with the session's colours and sets it up with the record.
    void Produce(const Case& chosen, Slot* slot);
    RoutineHandle routine_;
};

}  // namespace cascade
