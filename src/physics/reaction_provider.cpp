/*
 * Maps class names to factories, so that a provider can be made from its name once that name is
 * registered.
 */
#include "physics/reaction_provider.h"

#include <map>
#include <string>

namespace cascade {
namespace {

// Created on first use, so static initialisers in other files can register in whatever order they
// run.
std::map<std::string, std::function<std::unique_ptr<IReactionProvider>()>, std::less<>>& Classes() {
    static std::map<std::string, std::function<std::unique_ptr<IReactionProvider>()>, std::less<>> classes;
    return classes;
}

}  // namespace

std::unique_ptr<IReactionProvider> IReactionProvider::Create(std::string_view className) {
    const auto it = Classes().find(className);
    return it == Classes().end() ? nullptr : it->second();
}

bool IReactionProvider::Register(const char* className, std::function<std::unique_ptr<IReactionProvider>()> factory) {
    // For a duplicate name emplace keeps the first factory.
    Classes().emplace(className, std::move(factory));
    return true;
}

}  // namespace cascade
