/*
 * Finds the text of a level in a fixed order: an existing path first, then, for a bare name, a
 * level of the data folder. For a file on disk the kind is checked before opening, and the size is
 * limited twice, by the reported size and by the bytes really read. Failures detected here throw
 * std::runtime_error with a message that begins with the path or name.
 */
#include "level/level_file_read.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "level/level_assistant.h"
#include "platform/resources/resources.h"

namespace cascade {
namespace {

namespace fs = std::filesystem;

std::string KindOf(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory: return "a directory";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    default: return "not a regular file";
    }
}

std::string ReadRegularFile(const fs::path& path, std::size_t maxBytes) {
    std::error_code error;
    // When the size cannot be told, error is set and this check is skipped; the bounded read below
    // still enforces the limit.
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size > maxBytes)
        throw std::runtime_error(fmt::format("{}: {} bytes, more than a level file may have ({} bytes)",
                                             path.string(), size, maxBytes));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("{}: cannot be opened for reading", path.string()));
    // Read no more than the limit, even if the file grows while it is read.
    std::string text(maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // With maxBytes 100 the buffer holds 101 bytes: a 40-byte file shrinks the text to 40, while a
    // count of 101 proves the file is over the limit. A short read sets the stream's fail state,
    // which is expected here.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes)
        throw std::runtime_error(
            fmt::format("{}: more than a level file may have ({} bytes)", path.string(), maxBytes));
    return text;
}

}  // namespace

std::string ReadLevelFile(const std::string& file, std::size_t maxBytes) {
    const fs::path path(file);
    std::error_code error;
    // The error_code overload does not throw for a missing path; the returned status alone decides
    // what happens next.
    const fs::file_status status = fs::status(path, error);  // stat: a FIFO is not opened
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status))
            throw std::runtime_error(fmt::format("{}: {}, not a level file", file, KindOf(status.type())));
        return ReadRegularFile(path, maxBytes);
    }
    // A name with a folder in it, such as "maps/level_3", is meant as a path and does not fall
    // back to the data folder.
    if (path.has_parent_path() || path.is_absolute())
        throw std::runtime_error(fmt::format("{}: no such file", file));
    // A bare name: a level of the data folder ("level_3" or "level_3.xml").
    if (auto text = Resources::TryLoadText(std::string(LevelAssistant::levelFolder) + file)) return std::move(*text);
    throw std::runtime_error(fmt::format("{}: no such file, and no level of that name in {}", file,
                                         (Resources::DataDirectory() / LevelAssistant::levelFolder).string()));
}

}  // namespace cascade
