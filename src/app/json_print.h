// Indented JSON for people, and the JSON view of a level design.
#pragma once

#include <string>

#include "core/json.h"
#include "level/level_design.h"

namespace cascade {

std::string PrintJson(const JsonValue& value);
JsonValue DescribeDesign(const LevelDesign& design);

}  // namespace cascade
