// HitContext: why a hit happens and which slots are hit together (a matched line, a blast area).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/handle.h"

namespace cascade {

class Slot;

enum class HitReason : int { Unknown = 0, Matching = 1, BombExplosion = 2, Reaction = 3 };

class HitContext {
public:
    std::vector<Handle<Slot>> group;
    HitReason reason = HitReason::Unknown;
    // Tells apart the contexts with a group, in the order they were made (0 for one without a group);
    // listeners that hear of one from several pieces use it to know it is the same.
    std::uint64_t serial = 0;

    // A context without a group raises nothing.
    explicit HitContext(HitReason reason = HitReason::Unknown) : reason(reason) {}
    // A context with a group (possibly empty, possibly one slot) raises onHitSolution, so layered
    // pieces next to a match learn of it.
    HitContext(HitReason reason, const std::vector<Slot*>& slots);
    HitContext(HitReason reason, Slot* slot);

    std::vector<Slot*> slots() const;
};

}  // namespace cascade
