// Reference: named integer values computed from the current profile when asked for, so data (store
// entries, pages) can show or gate things by them: "ExtraLifes", "HasLife", "TimeIsKnown",
// "UnlimitedLifesSpan" and "Ready Rewarded Ad".
#pragma once

#include <string>
#include <vector>

namespace cascade::Reference {

// 0 for a name that is not one of them.
int Get(const std::string& name);
// The names, in ascending order of their text.
std::vector<std::string> Keys();

}  // namespace cascade::Reference
