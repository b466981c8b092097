/*
 * Turns a designer's file argument into text in two steps: an existing path is read from disk
 * under the size cap, and a bare name that matches nothing there is looked up among the data
 * folder's levels.
 */
#include "level/level_file_read.h"

#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "core/bounded_file.h"
#include "level/level_assistant.h"
#include "platform/resources/resources.h"

namespace cascade {

std::string ReadLevelFile(const std::string& file, std::size_t maxBytes) {
    const std::filesystem::path path(file);
    if (PathExists(path)) return ReadBoundedRegularFile(path, maxBytes, "a level file");
    // A name with a folder part, like "maps/level_3", can only mean a path, so it skips the lookup
    // by name.
    if (path.has_parent_path() || path.is_absolute())
        throw std::runtime_error(fmt::format("{}: no such file", file));
    // A bare name: a level of the data folder ("level_3" or "level_3.xml").
    if (auto text = Resources::TryLoadText(std::string(LevelAssistant::levelFolder) + file)) return std::move(*text);
    throw std::runtime_error(fmt::format("{}: no such file, and no level of that name in {}", file,
                                         (Resources::DataDirectory() / LevelAssistant::levelFolder).string()));
}

}  // namespace cascade
