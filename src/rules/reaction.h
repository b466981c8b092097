// Reaction: something the field does on its own between moves (ice spreads, water rises, ...). One
// instance per reaction class; the level rule gathers the suitable ones when a session starts.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/routine/routine.h"

namespace cascade {

enum class ReactionType : int { Move = 1, Match = 2 };
enum class ReactionResult : int { Gravity = 0, GravityAndRepeate = 1, Complete = 2 };

inline bool SharesFlag(ReactionType a, ReactionType b) { return (static_cast<int>(a) & static_cast<int>(b)) != 0; }

class Reaction {
public:
    virtual ~Reaction() = default;
    // Lower runs first.
    virtual int GetPriority() const = 0;
    // The reaction's work for one move; it may yield a ReactionResult.
    virtual Routine React() = 0;
    virtual ReactionType GetReactionType() const = 0;
    virtual bool IsSuitable() const { return true; }

    // One instance of every registered reaction class, in registration order.
    static std::vector<Reaction*> GetReactions();
    // Registers a reaction class (from a static initialiser of its file).
    static bool Register(std::function<std::unique_ptr<Reaction>()> factory);
};

}  // namespace cascade
