/*
 * Fills empty generator slots with new chips during play, and reads and writes the level settings
 * that decide which chips come. Shared tables built from the chip prototypes hold one controller
 * per special kind, and setting up a slot writes its chances and switches into their masks under
 * its cell. The slot's routine then waits, checks that a chip may be made, and creates the next
 * queued colour, else the first special kind that agrees, else a plain chip.
 */
#include "physics/slot_generator.h"
#include "platform/scene/world_state.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "content/simple_chip.h"
#include "core/content.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "level/level_design.h"
#include "platform/log.h"
#include "rules/level_rule.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(SlotGenerator, ISlotModifier, [](auto& f) {
    f.Add("charge", &SlotGenerator::charge).Add("delay", &SlotGenerator::delay);
})

namespace {

// `generated` borrows the controllers that `probability` and `condition` own, so the three have to
// be replaced together.
struct GeneratorTables {
    bool initialized = false;
    Handle<Content> registry;  // the registry the tables were built from
    SlotGenerator::KindTable<GeneratedWithProbability> probability;
    SlotGenerator::KindTable<GeneratedWithCondition> condition;
    std::vector<std::pair<Handle<IChip>, GeneratedChipController*>> generated;
};

GeneratorTables& Tables() { return WorldState::Of<GeneratorTables>(); }

std::string KindName(const Handle<IChip>& prototype) {
    const IChip* chip = prototype.get();
    return chip && chip->node() ? chip->node()->name() : std::string();
}

}  // namespace

bool GenerationActive() {
    // There is no session manager yet: a current session that is being played stands for it.
    const SessionInfo* session = SessionInfo::current();
    return session && session->isPlaying;
}

bool ReadyToGenerate(const Slot* slot) {
    if (!GenerationActive()) return false;
    if (!slot || slot->chip() || slot->block) return false;
    if (ISlotContent::AnyGravityLocker()) return false;
    LevelRule* rule = LevelRule::current();
    if (!rule) return false;
    // This query can change the game: it starts Gravity when the rule is waiting. It stands after
    // the other checks so that the mode switches only when this slot can really take a chip.
    if (rule->GetMode() == PlayingMode::Wait) rule->SetMode(PlayingMode::Gravity);
    // The mode is read again after the possible switch, so modes other than Gravity refuse
    // generation.
    return rule->GetMode() == PlayingMode::Gravity;
}

void SlotGenerator::InitializeContent() {
    GeneratorTables& t = Tables();
    Content* registry = Content::main();
    // Tables built from another registry are thrown away, and the masks in their controllers go
    // with them. Slots then have to be set up again to get their chances back.
    if (t.initialized && t.registry.get() == registry) return;
    t = GeneratorTables{};
    t.initialized = true;
    t.registry = registry;
    for (IChip* chip : Content::GetPrefabList<IChip>()) {
        // Tested first, so a kind that carries both interfaces is driven by its condition alone.
        if (auto* kind = dynamic_cast<const IGeneratedWithCondition*>(chip)) {
            t.condition.emplace_back(chip, std::make_unique<GeneratedWithCondition>(kind));
        } else if (dynamic_cast<const IGeneratedWithProbability*>(chip)) {
            t.probability.emplace_back(chip, std::make_unique<GeneratedWithProbability>());
        }
    }
    // Condition kinds go in ahead of probability kinds, and Logic takes the first that agrees, so
    // a condition that holds wins over any chance.
    for (const auto& [chip, controller] : t.condition) t.generated.emplace_back(chip, controller.get());
    for (const auto& [chip, controller] : t.probability) t.generated.emplace_back(chip, controller.get());
}

bool SlotGenerator::initialized() { return Tables().initialized; }

void SlotGenerator::ResetContent() { Tables() = GeneratorTables{}; }

const SlotGenerator::KindTable<GeneratedWithProbability>& SlotGenerator::probabilityPrefabs() {
    InitializeContent();
    return Tables().probability;
}

const SlotGenerator::KindTable<GeneratedWithCondition>& SlotGenerator::conditionPrefabs() {
    InitializeContent();
    return Tables().condition;
}

const std::vector<std::pair<Handle<IChip>, GeneratedChipController*>>& SlotGenerator::generatedChips() {
    InitializeContent();
    return Tables().generated;
}

void SlotGenerator::Initialize() {
    ISlotContent::Initialize();
    InitializeContent();
}

void SlotGenerator::OnSetupByContentInfo(Slot* target, const SlotContent& info) {
    InitializeContent();
    Slot* at = target ? target : slot.get();
    if (at) {
        for (const auto& [chip, controller] : Tables().probability) {
            const LevelParameter* p = info.FindParameterByName(GeneratedWithProbability::Key(KindName(chip)));
            // A missing parameter writes 0, and below false, instead of being skipped. The tables
            // can outlive a level, so a skipped cell would keep the setting of an earlier one.
            controller->SetProbabilityMask(at->position, p ? p->Float : 0.0f);
        }
        for (const auto& [chip, controller] : Tables().condition) {
            const LevelParameter* p = info.FindParameterByName(GeneratedWithCondition::Key(KindName(chip)));
            controller->SetConditionMask(at->position, p && p->Bool());
        }
    }
    if (const LevelParameter* p = info.FindParameterByName(chargeKey); p && !p->Text.empty()) {
        try {
            // If parsing throws, the assignment does not happen and `charge` keeps its former
            // value.
            charge = ParseCharge(p->Text);
        } catch (const std::exception& e) {
            Log::Warning("SlotGenerator: charge \"{}\" is not a colour list ({})", p->Text, e.what());
        }
    }
    StartGenerating();
}

void SlotGenerator::OnSetup(Slot*) { StartGenerating(); }

bool SlotGenerator::CanBeSetInNewSlot(const LevelDesign& design, const SlotSettings& slotSettings) const {
    const int height = design.deep ? design.deepHeight : design.height();
    // Only the top row is allowed: with a height of 9 that is y = 8. A deep level is measured by
    // its full depth.
    return slotSettings.position.y == height - 1;
}

bool SlotGenerator::IsTagVisible(const SlotSettings& slotSettings) const {
    return slotSettings.HasContent(node() ? node()->name() : std::string("SlotGenerator"));
}

void SlotGenerator::Serialize(pugi::xml_node) const {}

void SlotGenerator::Deserialize(pugi::xml_node, SlotContent&) {}

void SlotGenerator::WriteLevelContent(const SlotContent& info, pugi::xml_node element) {
    InitializeContent();
    for (const auto& [chip, controller] : Tables().probability) {
        const std::string key = GeneratedWithProbability::Key(KindName(chip));
        const LevelParameter* p = info.FindParameterByName(key);
        // Written even when the level has no such parameter, as 0.00. Two decimals are kept, so a
        // chance of 0.004 is saved as 0.00 and reads back as no chance.
        element.append_child(key.c_str()).append_attribute("value") = fmt::format("{:.2f}", p ? p->Float : 0.0f).c_str();
    }
    for (const auto& [chip, controller] : Tables().condition) {
        const std::string key = GeneratedWithCondition::Key(KindName(chip));
        const LevelParameter* p = info.FindParameterByName(key);
        element.append_child(key.c_str()).append_attribute("value") = (p && p->Bool()) ? "1" : "0";
    }
    if (const LevelParameter* p = info.FindParameterByName(chargeKey); p && !p->Text.empty()) {
        const std::vector<ItemColor> colors = ParseCharge(p->Text);
        if (!colors.empty()) element.append_child(chargeKey).text() = FormatCharge(colors).c_str();
    }
}

void SlotGenerator::ReadLevelContent(pugi::xml_node element, SlotContent& info) {
    static const std::string probability = "probability_";
    static const std::string condition = "condition_";
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string name = child.name();
        // Called only for names that match, so the "value" of an unrelated element is not parsed.
        // A missing attribute reads as 0.
        const auto value = [&] {
            const pugi::xml_attribute a = child.attribute("value");
            return a ? LevelXml::ParseAttribute(child, "value", a.value(), LevelXml::ParseFloat) : 0.0f;
        };
        // The length test drops an element that is only the prefix and names no kind.
        if (name.starts_with(probability) && name.size() > probability.size()) {
            info.Parameter(name).Float = value();
        } else if (name.starts_with(condition) && name.size() > condition.size()) {
            // Only exactly 1 switches the condition on; 0.5 leaves it off.
            info.Parameter(name).SetBool(value() == 1.0f);
        } else if (name == chargeKey) {
            const std::vector<ItemColor> colors = ParseCharge(LevelXml::TextContent(child));
            // Parsing and formatting again brings the text to one form: " 1; 2;" is stored as
            // "1;2".
            if (!colors.empty()) info.Parameter(chargeKey).Text = FormatCharge(colors);
        }
    }
}

// Colours are stored by number, so renumbering ItemColor would change the meaning of saved
// charges.
std::string SlotGenerator::FormatCharge(const std::vector<ItemColor>& colors) {
    std::string out;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (i) out += ';';
        out += std::to_string(static_cast<int>(colors[i]));
    }
    return out;
}

// Empty pieces are skipped, so "1;;2" gives two colours and an empty text gives none. For "1;" the
// second pass starts at 2, the text's size, where substr still gives an empty piece; start then
// becomes 3 and the loop ends.
std::vector<ItemColor> SlotGenerator::ParseCharge(std::string_view text) {
    std::vector<ItemColor> colors;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        std::string_view piece = text.substr(start, end - start);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
        if (!piece.empty()) colors.push_back(static_cast<ItemColor>(LevelXml::ParseInt(piece)));
        start = end + 1;
    }
    return colors;
}

void SlotGenerator::StartGenerating() {
    // Both set-up paths end here, so this test keeps a slot from running two routines and filling
    // at double pace.
    if (routine_.IsRunning()) return;
    // Without an active node in a scene nothing starts, and a later set-up call has to try again.
    if (!node() || !node()->scene() || !node()->activeInHierarchy()) return;
    routine_ = StartRoutine(Logic());
}

Routine SlotGenerator::Logic() {
    const Handle<IChip> plain(Content::GetPrefab<SimpleChip>(std::function<bool(const SimpleChip*)>(nullptr)));
    for (;;) {
        // The wait comes first in the loop so that each `continue` below passes through it again;
        // a retry without a yield would hang the frame.
        co_yield WaitSeconds{delay};
        Slot* s = slot.get();
        if (!ReadyToGenerate(s)) continue;
        FieldAssistant* field = FieldAssistant::main();
        if (!field) continue;

        if (!charge.empty() && plain) {
            const ItemColor color = charge.front();
            // Colours are used up from the front, one per chip: a charge of 2;3 fixes the first
            // two chips, and from the third on the kind is chosen below. While the charge lasts
            // the controllers are not asked, so they draw no random numbers.
            charge.erase(charge.begin());
            field->CreateNewContent(plain.get(), s, Vector3::zero(), color);
            continue;
        }
        const IChip* kind = plain.get();
        for (const auto& [chip, controller] : generatedChips()) {
            if (chip && controller->CanItBeGenerated(s->position)) {
                kind = chip.get();
                // Later kinds are not asked once one agrees, so a kind's effective chance also
                // depends on those listed before it. With two kinds at 0.5 each, the second comes
                // in a quarter of the cases.
                break;
            }
        }
        // `kind` is null when there is no plain prototype and no special kind agreed; the slot
        // then stays empty until the next round.
        if (kind) field->CreateNewContent(kind, s, Vector3::zero(), ItemColor::Unknown);
    }
}

}  // namespace cascade
