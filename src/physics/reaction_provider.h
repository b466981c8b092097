// IReactionProvider: something in the session that reacts at the end of every move (the rule runs the
// routine it hands out among its move reactions). Kept minimal until the reactions system exists.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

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
    // The class name, which names the provider's element in the session save.
    virtual const char* ClassName() const = 0;

    // A new provider of the named class (made with its default constructor), or null.
    static std::unique_ptr<IReactionProvider> Create(std::string_view className);
    // Registers a provider class (from a static initialiser of its file).
    static bool Register(const char* className, std::function<std::unique_ptr<IReactionProvider>()> factory);
};

}  // namespace cascade
