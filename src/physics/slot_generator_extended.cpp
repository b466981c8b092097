/*
 * Refills an empty slot with pieces drawn by weight from a list of design records. Setup turns the
 * record's parameters into cases and starts one routine; the routine waits, checks the slot
 * through the gate shared with SlotGenerator, draws a case with Pick and hands it to Produce,
 * which colours and places the piece. A case travels as XML text inside a parameter, and the
 * level-file functions move that text to and from child elements.
 */
#include "physics/slot_generator_extended.h"

#include <sstream>

#include "content/simple_chip.h"
#include "core/content.h"
#include "field/slot.h"
#include "physics/slot_generator.h"
#include "platform/log.h"
#include "platform/random.h"
#include "session/session_info.h"

namespace cascade {

CASCADE_REGISTER_PART(SlotGeneratorExtended, ISlotModifier, [](auto& f) {
    f.Add("cases", &SlotGeneratorExtended::cases).Add("delay", &SlotGeneratorExtended::delay);
})

namespace {

std::string OuterXml(pugi::xml_node element) {
    std::ostringstream out;
    element.print(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace

std::string SlotGeneratorExtended::Case::ToText() const {
    pugi::xml_document document;
    WriteElement(document);
    return OuterXml(document.document_element());
}

SlotGeneratorExtended::Case SlotGeneratorExtended::Case::Parse(std::string_view text) {
    pugi::xml_document document;
    LevelXml::Parse(document, text, "case");
    return FromElement(document.document_element());
}

SlotGeneratorExtended::Case SlotGeneratorExtended::Case::FromElement(pugi::xml_node element) {
    Case result;
    result.content = SlotContent::Deserialize(element);
    // The weight parameter also stays inside content; WriteElement overwrites it from the weight
    // field, so the field wins when the two differ.
    const LevelParameter* weight = result.content.FindParameterByName(weight_parameter);
    result.weight = weight ? weight->Float : 1.0f;
    return result;
}

void SlotGeneratorExtended::Case::WriteElement(pugi::xml_node parent) const {
    SlotContent record = content;
    record.Parameter(weight_parameter).Float = weight;
    record.Serialize(parent, caseElement);
}

void SlotGeneratorExtended::OnSetupByContentInfo(Slot*, const SlotContent& info) {
    if (!info.parameters.empty()) {
        // The new list replaces the authored cases even when every parameter was empty or failed
        // to parse; a routine started then ends at once. One bad parameter costs only its own
        // case.
        std::vector<Case> parsed;
        for (const LevelParameter& p : info.parameters) {
            if (p.Text.empty()) continue;
            try {
                parsed.push_back(Case::Parse(p.Text));
            } catch (const std::exception& e) {
                Log::Warning("SlotGeneratorExtended: parameter \"{}\" is not a case ({})", p.name, e.what());
            }
        }
        cases = std::move(parsed);
    }
    StartGenerating();
}

void SlotGeneratorExtended::OnSetup(Slot*) { StartGenerating(); }

bool SlotGeneratorExtended::IsTagVisible(const SlotSettings& slotSettings) const {
    return slotSettings.HasContent(node() ? node()->name() : std::string("SlotGeneratorExtended"));
}

void SlotGeneratorExtended::Serialize(pugi::xml_node) const {}

void SlotGeneratorExtended::Deserialize(pugi::xml_node, SlotContent&) {}

void SlotGeneratorExtended::WriteLevelContent(const SlotContent& info, pugi::xml_node element) {
    for (const LevelParameter& p : info.parameters) {
        if (p.Text.empty()) continue;
        pugi::xml_document document;
        if (!document.load_buffer(p.Text.data(), p.Text.size()) || !document.document_element()) {
            Log::Warning("SlotGeneratorExtended: parameter \"{}\" is not a case and is not written", p.name);
            continue;
        }
        element.append_copy(document.document_element());
    }
}

void SlotGeneratorExtended::ReadLevelContent(pugi::xml_node element, SlotContent& info) {
    int n = 1;
    for (pugi::xml_node child : element.children(caseElement))
        info.Parameter(std::string(caseElement) + std::to_string(n++)).Text = OuterXml(child);
}

SlotContent SlotGeneratorExtended::MakeContentInfo(const std::string& name, const std::vector<Case>& list) {
    SlotContent info(name, SlotContent::Type::Modifier);
    for (std::size_t i = 0; i < list.size(); ++i)
        info.Parameter(std::string(caseElement) + std::to_string(i + 1)).Text = list[i].ToText();
    return info;
}

// Each weight is taken off r until nothing is left. With weights 1 and 3 and r = 2.5, the first
// case leaves 1.5 and the second -1.5, so the second is chosen. Rounding can leave a small rest
// after the last case; then nothing is chosen.
const SlotGeneratorExtended::Case* SlotGeneratorExtended::Pick(float r) const {
    for (const Case& c : cases) {
        r -= c.weight;
        if (r <= 0.0f) return &c;
    }
    return nullptr;
}

void SlotGeneratorExtended::StartGenerating() {
    // Both setup methods come here, and a second call must not start a second loop on the same
    // slot.
    if (routine_.IsRunning()) return;
    if (!node() || !node()->scene() || !node()->activeInHierarchy()) return;
    routine_ = StartRoutine(Logic());
}

Routine SlotGeneratorExtended::Logic() {
    if (cases.empty()) co_return;
    float sum = 0.0f;
    for (const Case& c : cases) sum += c.weight;
    for (;;) {
        // Waiting comes first, so nothing is produced before one delay has passed and a failed
        // check still yields instead of spinning.
        co_yield WaitSeconds{delay};
        Slot* s = slot.get();
        if (!ReadyToGenerate(s)) continue;
        if (const Case* chosen = Pick(Random::engine().Value() * sum)) Produce(*chosen, s);
    }
}

void SlotGeneratorExtended::Produce(const Case& chosen, Slot* target) {
    // A copy, since the colour is rewritten below and the case must keep its designed one for
    // later draws.
    SlotContent record = chosen.content;
    const Node* prototypeNode = Content::GetPrefab(record.name);
    const ISlotContent* prototype = prototypeNode ? prototypeNode->GetPart<ISlotContent>() : nullptr;
    if (!prototype) {
        Log::Warning("SlotGeneratorExtended: no prototype named \"{}\"", record.name);
        return;
    }
    const auto* prototypeColor = dynamic_cast<const IColored*>(prototype);
    // A physical colour in the record goes through the session's mask; when there is no session,
    // no physical colour or no mask result, a random session colour is used instead.
    if (prototypeColor && (ItemColorUtils::IsColored(prototypeColor->color()) || record.HasParameter("color"))) {
        LevelParameter& color = record.Parameter("color");
        const SessionInfo* session = SessionInfo::current();
        std::optional<ItemColor> shown;
        if (session && ItemColorUtils::IsPhysicalColor(color.itemColor)) shown = session->MaskColor(color.itemColor);
        color.itemColor = shown ? *shown : RandomSessionColor();
    }

    ISlotContent* piece = Content::Emit<ISlotContent>(record.name);
    if (!piece) return;
    if (const LevelParameter* color = record.FindParameterByName("color"); color && piece->colored())
        ISlotContent::Repaint(piece, color->itemColor);
    // The piece gets its slot before the record's values, and that record already carries the
    // settled colour.
    piece->Setup(target);
    if (auto* setup = dynamic_cast<INeedToBeSetup*>(piece)) setup->OnSetupByContentInfo(target, record);
}

}  // namespace cascade
