/*
 * Counts down moves and, when the count runs out, adds chips of randomly picked kinds to the field
 * at short intervals. Reaction handles one move and hands the drop to AddChips, while Serialize
 * and Deserialize carry the countdown, ranges and kinds through a save.
 */
#include "physics/chips_provider.h"

#include <string>

#include "core/content.h"
#include "core/urandom.h"
#include "core/utils.h"
#include "field/field_assistant.h"
#include "platform/log.h"

namespace cascade {

ChipsProvider::ChipsProvider(IntRange period, IntRange count, std::vector<Handle<IChip>> kinds)
    : movesPeriod(period), chipsCount(count), prefabs(std::move(kinds)) {
    moves = URandom::main()->Range(movesPeriod);
}

Routine ChipsProvider::Reaction() {
    --moves;
    // With `moves` at 3 the drop comes on the third run; a value of 0 or 1 drops on the next one.
    if (moves < 1) {
        // Redrawn before the drop starts, so a save made while chips are still being added already
        // holds the new countdown.
        moves = URandom::main()->Range(movesPeriod);
        co_yield AddChips(2);
    }
}

Routine ChipsProvider::AddChips(int count) {
    if (count < 0) count = URandom::main()->Range(chipsCount);
    std::vector<const IChip*> kinds;
    for (const Handle<IChip>& h : prefabs)
        if (const IChip* chip = h.get()) kinds.push_back(chip);
    while (count > 0) {
        // Counted down even if no chip can be added, so the loop ends without a field or kinds.
        // The wait follows the last chip too: two chips take 0.2 s.
        --count;
        FieldAssistant* field = FieldAssistant::main();
        if (field && !kinds.empty()) {
            const IChip* kind = Utils::GetRandom(kinds);
            field->Add(kind, nullptr, ItemColor::Unknown);
        }
        co_yield WaitSeconds{0.1};
    }
}

void ChipsProvider::Serialize(pugi::xml_node element) const {
    element.append_attribute("moves") = moves;
    element.append_attribute("period") = movesPeriod.ToString().c_str();
    element.append_attribute("count") = chipsCount.ToString().c_str();
    std::string names;
    for (const Handle<IChip>& h : prefabs) {
        const IChip* chip = h.get();
        if (!chip || !chip->node()) continue;
        if (!names.empty()) names += ',';
        names += chip->node()->name();
    }
    element.append_attribute("prefabs") = names.c_str();
}

void ChipsProvider::Deserialize(pugi::xml_node element) {
    // A missing attribute keeps the present value here and for both ranges, but the kinds are
    // cleared regardless, so a missing "prefabs" leaves none.
    moves = element.attribute("moves").as_int(moves);
    if (pugi::xml_attribute a = element.attribute("period")) movesPeriod = IntRange::Parse(a.value());
    if (pugi::xml_attribute a = element.attribute("count")) chipsCount = IntRange::Parse(a.value());
    prefabs.clear();
    const std::string names = element.attribute("prefabs").value();
    std::size_t start = 0;
    while (start < names.size()) {
        // Without a further comma, find returns npos and min cuts it to the end of the text. For
        // "a,b" the pieces start at 0 and 2, then start becomes 4 and the loop ends.
        const std::size_t end = std::min(names.find(',', start), names.size());
        const std::string name = names.substr(start, end - start);
        if (IChip* chip = Content::GetPrefab<IChip>(name)) prefabs.emplace_back(chip);
        else if (!name.empty()) Log::Warning("ChipsProvider: no chip prototype named \"{}\"", name);
        start = end + 1;
    }
}

[[maybe_unused]] static const bool kChipsProviderRegistered =
    IReactionProvider::Register("ChipsProvider", [] { return std::make_unique<ChipsProvider>(); });

}  // namespace cascade
