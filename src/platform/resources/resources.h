// Text resources shipped with the game, loaded by path relative to the data folder:
// LoadText("Levels/level_3") reads data/Levels/level_3.xml.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace cascade {

class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Resources {
public:
    // The folder given on the command line; otherwise "data" next to the executable (or one level
    // up), otherwise the source tree's data folder.
    static void SetDataDirectory(std::filesystem::path directory);
    static std::filesystem::path DataDirectory();

    // The path may name the file with or without its extension (.xml, .txt and .json are tried).
    // A path that is absolute or climbs out of the data folder with ".." is refused.
    static std::string LoadText(std::string_view path);
    static std::optional<std::string> TryLoadText(std::string_view path);
    static std::optional<std::filesystem::path> Locate(std::string_view path);

    // With caching on, each text is read from disk once and kept (a batch of headless games reads
    // the same files again and again); turning it off forgets what was kept.
    static void SetCaching(bool on);
};

// The folder holding the running executable.
std::filesystem::path ExecutableDirectory();

}  // namespace cascade
