// Reads a level file a designer names on the command line: a path, or the name of a level of the data
// folder. Whatever the path is, it returns the text or throws with a message that says what is wrong.
#pragma once

#include <cstddef>
#include <string>

namespace cascade {

// Larger than any level file a field of at most 12 × 50 slots needs, by far.
inline constexpr std::size_t maxLevelFileBytes = 64u << 20;

// A regular file of at most `maxBytes`; else the name ("level_3" or "level_3.xml") of a level in the
// data folder when `file` names no path. Directories, devices, FIFOs and sockets are refused without
// being opened; a missing path is reported as missing.
std::string ReadLevelFile(const std::string& file, std::size_t maxBytes = maxLevelFileBytes);

}  // namespace cascade
