/*
 * Chooses the profile directory: an explicit override first, then an absolute XDG_DATA_HOME, then
 * the home directory. The rule itself takes its inputs as arguments, and DefaultProfileDirectory
 * feeds it from the environment and the user database.
 */
#include "platform/prefs/profile_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace cascade {
namespace {

// Keeps unset (nullopt) apart from set but empty. The view points into the environment, so it must
// not outlive a change to that variable.
std::optional<std::string_view> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string_view(value);
}

// The account's home from the user database, for sessions started without HOME.
std::optional<std::string> AccountHome() {
    // sysconf gives -1 when there is no fixed limit; 16384 bytes are used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error to getpwuid_r: it returns 0 and leaves found null, hence
    // the separate check.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) {
        return std::nullopt;
    }
    // Copied because pw_dir points into the local buffer.
    return std::string(found->pw_dir);
}

}  // namespace

std::filesystem::path ProfileDirectoryFor(std::optional<std::string_view> xdgDataHome,
                                          std::optional<std::string_view> home) {
    if (xdgDataHome && !xdgDataHome->empty()) {
        const std::filesystem::path dataHome(*xdgDataHome);
        // A relative value such as "data" is ignored and the home rule applies.
        if (dataHome.is_absolute()) return dataHome / "cascade";
    }
    if (!home || home->empty()) {
        throw std::runtime_error("Cannot find the home directory for the profile; give one with --profile");
    }
    return std::filesystem::path(*home) / ".local" / "share" / "cascade";
}

std::filesystem::path DefaultProfileDirectory() {
    std::optional<std::string> home;
    if (const auto fromEnvironment = Environment("HOME"); fromEnvironment && !fromEnvironment->empty()) {
        home = std::string(*fromEnvironment);
    } else {
        // A failed lookup is no error yet: home stays empty, which matters only if XDG_DATA_HOME
        // is unusable too.
        home = AccountHome();
    }
    return ProfileDirectoryFor(Environment("XDG_DATA_HOME"), home);
}

std::filesystem::path ResolveProfileDirectory(const std::optional<std::string>& override) {
    if (!override) return DefaultProfileDirectory();
    // An empty text is a mistake (an unset variable in a script), never a request for the real profile.
    if (override->empty()) throw std::runtime_error("--profile needs a folder; an empty one is not accepted");
    // Resolved against the current directory: "saves" run from /tmp becomes /tmp/saves, and later
    // directory changes don't move it.
    return std::filesystem::absolute(*override);
}

}  // namespace cascade
