// IReactionProvider: something in the session that reacts at the end of every move (the rule runs the
// routine it hands out among its move reactions). Kept minimal until the reactions system exists.
#pragma once

#include <pugixml.hpp>

#include "platform/routine/routine.h"

namespace cascade {

class IReactionProvider {
public:
    virtual ~IReactionProvider() = default;
    // A fresh run of the provider's reaction for one move.
    virtual Routine GetReactorLogic() = 0;
    // The provider's state in the session save, as attributes of its element.
    virtual void Serialize(pugi::xml_node element) const = 0;
    virtual void Deserialize(pugi::xml_node element) = 0;
};

}  // namespace cascade
