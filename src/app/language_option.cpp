/*
 * Resolves a language given on the command line in two steps: the text must denote a known
 * language, and the resources must hold phrases under that language's name. Either failure returns
 * nothing and fills the error with the languages found by scanning the data folder; success leaves
 * the error untouched.
 */
#include "app/language_option.h"

#include <filesystem>
#include <set>

#include <fmt/format.h>

#include "platform/resources/resources.h"
#include "ui/system_language.h"

namespace cascade {
namespace {

// The languages with a phrase file in the data folder, by name.
std::string ShippedLanguages() {
    std::set<std::string> names;
    // With an error code, a folder that cannot be opened yields no entries instead of throwing,
    // and the result is "none".
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Resources::DataDirectory() / "Languages", ignored))
        if (entry.path().extension() == ".xml") names.insert(entry.path().stem().string());
    std::string list;
    for (const std::string& name : names) {
        const std::optional<SystemLanguage> language = ParseLanguage(name);
        // Files whose stem is not a language name are left out.
        if (!language) continue;
        const std::optional<std::string_view> code = LanguageCode(*language);
        list += fmt::format("{}{}{}", list.empty() ? "" : ", ", name, code ? fmt::format(" ({})", *code) : "");
    }
    return list.empty() ? "none" : list;
}

}  // namespace

std::optional<std::string> ResolveLanguageOption(const std::string& code, std::string& error) {
    const std::optional<SystemLanguage> language = LanguageFromCode(code);
    if (!language) {
        error = fmt::format("--lang: '{}' is no language; the game has {}", code, ShippedLanguages());
        return std::nullopt;
    }
    const std::string name(LanguageName(*language));
    if (!Resources::Locate("Languages/" + name)) {
        error = fmt::format("--lang: the game has no phrases in {}; it has {}", name, ShippedLanguages());
        return std::nullopt;
    }
    return name;
}

}  // namespace cascade
