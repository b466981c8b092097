// The headers nearly every file of the program includes, compiled once per target. Marked as a
// system header so the library code in them is warned about as it is without precompiling.
#pragma GCC system_header
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <pugixml.hpp>
