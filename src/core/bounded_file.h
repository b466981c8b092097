// Reading a file a person names on the command line, whatever the path turns out to be: a regular
// file of at most a given size, read no further than that even if it grows meanwhile. Directories,
// devices (/dev/zero), FIFOs and sockets are refused without being opened, so nothing blocks or
// grows without bound.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace cascade {

// Throws std::runtime_error naming the file: "FILE: a FIFO, not KIND", "FILE: N bytes, more than KIND
// may have (M bytes)", "FILE: no such file". `kind` reads like "a level file".
std::string ReadBoundedRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                   std::string_view kind);

// Whether the path names something (of any type), without opening it.
bool PathExists(const std::filesystem::path& path);

}  // namespace cascade
