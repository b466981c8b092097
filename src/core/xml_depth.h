// Guards for the XML readers: the readers walk elements recursively, so a document nested deeper than
// any real file is refused before it is read; and pugixml's byte offsets as the line numbers people see.
#pragma once

#include <cstddef>
#include <string_view>

#include <pugixml.hpp>

namespace cascade {

// Deeper than any level or content file needs; far below what the recursive readers' stack holds.
inline constexpr int maxXmlDepth = 256;

// The first element (in document order) nested more than `maxDepth` elements below `root`, or a null
// node. Walks without recursion, so any depth is safe.
pugi::xml_node FirstTooDeep(pugi::xml_node root, int maxDepth = maxXmlDepth);

// The 1-based line of a byte offset into `text`; 0 for a negative offset.
int LineOfOffset(std::string_view text, std::ptrdiff_t offset);

}  // namespace cascade
