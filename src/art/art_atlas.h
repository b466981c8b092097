// The game's pictures, all painted and packed into one texture atlas by one call.
#pragma once

#include "platform/render/atlas.h"

namespace cascade::art {

// Every picture of the catalogue at `scale`, packed with 2 px of extruded padding. Throws
// render::AtlasError if they do not fit the largest atlas.
render::Atlas BuildAtlas(float scale = 1.0f);

}  // namespace cascade::art
