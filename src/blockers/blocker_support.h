// What the blockers and modifiers share: the test for "a matching destruction next to it", the hit a
// piece deals its own slot when that happens, the per-game flags the spreading reactions read, and
// small field queries.
#pragma once

#include <functional>
#include <vector>

#include "content/slot_piece.h"

namespace cascade {

// Flags shared by the pieces and their end-of-move reactions; one set per game.
struct BlockerFlags {
    // An ice or a lava chip finished its destruction since the reaction last looked.
    bool iceCrushed = false;
    bool lavaCrushed = false;
    // The rule's match step when an ingredient was last destroyed.
    int ingredientLastDestroyDate = 0;
};

namespace Blockers {

BlockerFlags& Flags();

// Whether `destroyed` is a chip whose last hit was a match, on `near`'s cell or an orthogonal
// neighbour of it. With `stonesExcluded` a stone chip (or a lava chip) does not count.
bool MatchedNextTo(const ISlotContent* destroyed, const Slot* near, bool stonesExcluded);
// Hits the slot with no context and shows 10 points per hit at it in its colour.
int HitOwnSlot(Slot* slot);
// The straight neighbours of the slots, without duplicates and without the slots themselves, that
// are active and pass the test; in the order of the slots, each one's in Right, Top, Left, Bottom.
std::vector<Slot*> StraightNeighbours(const std::vector<Slot*>& slots, const std::function<bool(const Slot*)>& keep);
// The rule's current match step (0 without a rule).
int MatchDate();
// The frame time the rule's routines run on (a whole second without a rule, so loops over it end).
float DeltaTime();

}  // namespace Blockers

// A piece that hits its own slot when a chip is destroyed by a match on its cell or beside it (stone,
// ice, sandwich). The listener lives while the piece is live.
class NeighbourMatchListener {
public:
    // Starts listening for `piece`: its own slot is hit when the test passes and `ready` (when given)
    // agrees.
    void Listen(ISlotContent* piece, bool stonesExcluded, std::function<bool()> ready);
    void Stop();

private:
    int id_ = 0;
};

}  // namespace cascade
