// The text checksum that guards stored texts (the profile, the interrupted level): a weighted sum over
// the text's UTF-16 code units. It detects damage, not tampering; no key takes part.
#pragma once

#include <string>
#include <string_view>

namespace cascade::Utils {

double CheckSum(std::string_view text);
// The stored form: general decimal text with at most 15 significant digits ("1.23456789012345E+15"
// above 10^15, plain digits below).
std::string CheckSumText(std::string_view text);

}  // namespace cascade::Utils
