// Where the player's files live: the profile directory and the preference file inside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cascade {

inline constexpr std::string_view kPreferenceFileName = "prefs.sqlite";
// The analytics events of the player's games, one JSON object a line.
inline constexpr std::string_view kAnalyticsFileName = "analytics.jsonl";

// $XDG_DATA_HOME/cascade when XDG_DATA_HOME is set and absolute (as the XDG base directory rules ask),
// else $HOME/.local/share/cascade. Throws std::runtime_error when no home directory can be found.
std::filesystem::path DefaultProfileDirectory();

// The same rule over given values of XDG_DATA_HOME and HOME.
std::filesystem::path ProfileDirectoryFor(std::optional<std::string_view> xdgDataHome,
                                          std::optional<std::string_view> home);

// The directory given on the command line (--profile DIR), made absolute; the default without one.
// Throws std::runtime_error for an empty directory name.
std::filesystem::path ResolveProfileDirectory(const std::optional<std::string>& override);

inline std::filesystem::path PreferenceFilePath(const std::filesystem::path& profileDirectory) {
    return profileDirectory / kPreferenceFileName;
}

}  // namespace cascade
