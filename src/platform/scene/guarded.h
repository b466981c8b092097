// Runs one hook of a part under the error guard: a failing hook is logged and the frame goes on,
// as one broken piece must not stop the game.
#pragma once

#include <exception>

#include "platform/log.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

template <typename F>
void Guarded(const Part* part, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{}.{} of \"{}\" failed: {}", part->Class().name(), hook, part->name(), e.what());
    }
}

}  // namespace cascade
