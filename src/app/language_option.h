// The `--lang CODE` option of the commands that show the game: a language the game ships, by ISO
// 639-1 code ("de") or name ("German").
#pragma once

#include <optional>
#include <string>

namespace cascade {

// The language's name when the game has its phrases; nothing otherwise, with `error` saying why and
// naming the languages there are.
std::optional<std::string> ResolveLanguageOption(const std::string& code, std::string& error);

}  // namespace cascade
