// A short headless run of the engine that shows its pieces working together.
#pragma once

#include "app/commands.h"

namespace cascade {

int RunEngineSmoke(const GlobalOptions& options);

}  // namespace cascade
