/*
 * Loads a whole file into memory under a byte limit, checking the path's type and reported size
 * before opening it. The size check gives an early refusal with the exact figure, while the capped
 * read afterwards enforces the limit on what is actually delivered.
 */
#include "core/bounded_file.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

namespace cascade {
namespace {

namespace fs = std::filesystem;

std::string KindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "a directory";
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::character:
            return "a character device";
        case fs::file_type::block:
            return "a block device";
        default:
            return "not a regular file";
    }
}

}  // namespace

// Follows symbolic links, so a dangling link counts as absent. The error code overload turns a
// failed lookup into false instead of an exception.
bool PathExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::status(path, error));
}

std::string ReadBoundedRegularFile(const fs::path& path, std::size_t maxBytes, std::string_view kind) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);  // stat: a FIFO is not opened
    if (!fs::exists(status)) throw std::runtime_error(fmt::format("{}: no such file", path.string()));
    if (!fs::is_regular_file(status))
        throw std::runtime_error(fmt::format("{}: {}, not {}", path.string(), KindOf(status.type()), kind));
    // A failed size query is not fatal, since the read below applies the limit anyway.
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size > maxBytes)
        throw std::runtime_error(fmt::format("{}: {} bytes, more than {} may have ({} bytes)", path.string(),
                                             size, kind, maxBytes));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("{}: cannot be opened for reading", path.string()));
    // Read no more than the limit, even if the file grows while it is read.
    std::string text(maxBytes + 1, '\0');
    // The buffer's one spare byte reveals excess: with a limit of 4, a 4-byte file yields 4 and
    // passes, a longer one yields 5 and is refused.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A shorter file sets the stream's fail bit, so the count, not the stream state, tells how
    // much arrived.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes)
        throw std::runtime_error(
            fmt::format("{}: more than {} may have ({} bytes)", path.string(), kind, maxBytes));
    return text;
}

}  // namespace cascade
