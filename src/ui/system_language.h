// SystemLanguage: the languages a device can report, numbered as stored in old saves ("English" is
// 10). A language is written and read by its name; the command line also takes ISO 639-1 codes.
#pragma once

#include <optional>
#include <string_view>

namespace cascade {

enum class SystemLanguage : int {
    Afrikaans = 0, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
    English = 10, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
    Indonesian = 20, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian,
    Russian = 30, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
    ChineseSimplified = 40, ChineseTraditional, Unknown,
};

// "English" for English; "Unknown" for a value outside the enumeration.
std::string_view LanguageName(SystemLanguage language);
// The language of that exact name ("German"); nothing for any other text.
std::optional<SystemLanguage> ParseLanguage(std::string_view name);
// What a person types: a name in any case ("german"), or an ISO 639-1 code with an optional region
// or encoding ("de", "de_AT.UTF-8").
std::optional<SystemLanguage> LanguageFromCode(std::string_view code);
// The language's ISO 639-1 code ("de"); nothing for the languages without one.
std::optional<std::string_view> LanguageCode(SystemLanguage language);

}  // namespace cascade
