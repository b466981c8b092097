// ChipsProvider: every few moves, replaces random plain chips on the field by chips of given kinds
// (the pearl booster uses it).
#pragma once

#include <vector>

#include "content/slot_piece.h"
#include "core/ranges.h"
#include "physics/reaction_provider.h"

namespace cascade {

class ChipsProvider : public IReactionProvider {
public:
    // Moves left until the next drop.
    int moves = 0;
    // Moves between drops.
    IntRange movesPeriod;
    // Chips per drop when a drop is asked for without a count.
    IntRange chipsCount;
    // Chip prototypes to drop.
    std::vector<Handle<IChip>> prefabs;

    ChipsProvider() = default;
    const char* ClassName() const override { return "ChipsProvider"; }
    // `moves` starts at a random value in the period.
    ChipsProvider(IntRange movesPeriod, IntRange chipsCount, std::vector<Handle<IChip>> prefabs);

    Routine GetReactorLogic() override { return Reaction(); }
    // One move: counts down and drops two chips when the count runs out.
    Routine Reaction();
    // Drops `count` chips (a random count in chipsCount when negative), one every 0.1 s.
    Routine AddChips(int count);

    // Attributes "moves", "period", "count" and "prefabs" (prototype names joined by ",").
    void Serialize(pugi::xml_node element) const override;
    // Unknown prototype names are left out.
    void Deserialize(pugi::xml_node element) override;
};

}  // namespace cascade
