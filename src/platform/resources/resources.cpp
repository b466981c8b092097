/*
 * Turns a relative resource path into text: the path is checked, joined to the data folder, probed
 * with a few extensions, and the file is read whole. One mutex guards the folder, the caching flag
 * and the cache. It is not recursive, so it must be released before calling anything that reaches
 * DataDirectory.
 */
#include "platform/resources/resources.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include <fmt/format.h>

namespace cascade {
namespace fs = std::filesystem;
namespace {

std::mutex gMutex;
std::optional<fs::path> gDataDirectory;
bool gCaching = false;
std::unordered_map<std::string, std::string> gCache;  // by the path as asked, under the data folder

// Judges the path's parts alone, without touching the disk: "a/../b" is refused even though it
// would stay inside, and symbolic links are not followed.
bool IsSafeRelative(const fs::path& p) {
    if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const fs::path& part : p)
        if (part == "..") return false;
    return true;
}

fs::path FindDataDirectory() {
    const fs::path exe = ExecutableDirectory();
    // The first existing folder wins. For /opt/game/bin/app these are /opt/game/bin/data,
    // /opt/game/data and /opt/game/share/cascade/data.
    for (const fs::path& candidate : {exe / "data", exe.parent_path() / "data", exe / "../share/cascade/data"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec);
    }
    return fs::path(CASCADE_SOURCE_DATA_DIR);
}

}  // namespace

fs::path ExecutableDirectory() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

void Resources::SetDataDirectory(fs::path directory) {
    std::lock_guard lock(gMutex);
    gDataDirectory = std::move(directory);
    // Cache keys are relative paths, so kept texts from the old folder would otherwise answer for
    // the new one.
    gCache.clear();
}

void Resources::SetCaching(bool on) {
    std::lock_guard lock(gMutex);
    gCaching = on;
    if (!on) gCache.clear();
}

fs::path Resources::DataDirectory() {
    std::lock_guard lock(gMutex);
    if (!gDataDirectory) gDataDirectory = FindDataDirectory();
    return *gDataDirectory;
}

std::optional<fs::path> Resources::Locate(std::string_view path) {
    const fs::path relative(path);
    if (!IsSafeRelative(relative)) return std::nullopt;
    const fs::path base = DataDirectory() / relative;
    std::error_code ec;
    if (fs::is_regular_file(base, ec)) return base;
    for (const char* extension : {".xml", ".txt", ".json"}) {
        fs::path withExtension = base;
        // Appends to the file name and replaces nothing: "level.v2" becomes "level.v2.xml".
        withExtension += extension;
        if (fs::is_regular_file(withExtension, ec)) return withExtension;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::TryLoadText(std::string_view path) {
    {
        std::lock_guard lock(gMutex);
        if (gCaching)
            if (const auto it = gCache.find(std::string(path)); it != gCache.end()) return it->second;
    }
    const auto file = Locate(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    std::lock_guard lock(gMutex);
    // Caching may have been switched off during the read, so it is asked again; if two threads
    // read the same path, the first text stays.
    if (gCaching) gCache.emplace(std::string(path), text.str());
    return text.str();
}

std::string Resources::LoadText(std::string_view path) {
    if (!IsSafeRelative(fs::path(path)))
        throw ResourceError(fmt::format("Resource path \"{}\" must be relative to the data folder", path));
    if (auto text = TryLoadText(path)) return std::move(*text);
    throw ResourceError(fmt::format("Resource \"{}\" not found in {} (tried the name as given and with .xml, .txt, .json)",
                                    path, DataDirectory().string()));
}

}  // namespace cascade
