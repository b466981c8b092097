/*
 * Translates between languages, their names and their two-letter codes through one table. A row's
 * index is the enumeration value, so lookups by language index the table directly and lookups by
 * text scan it and cast the index back. Rows must therefore stay in step with the enumeration. The
 * returned views point at string literals and stay valid for the whole run.
 */
#include "ui/system_language.h"

#include <cctype>
#include <string>

namespace cascade {
namespace {

struct LanguageEntry {
    const char* name;
    const char* code;  // ISO 639-1; empty where the language has none of its own
};

// In enumeration order.
constexpr LanguageEntry kLanguages[] = {
    {"Afrikaans", "af"}, {"Arabic", "ar"},     {"Basque", "eu"},       {"Belarusian", "be"}, {"Bulgarian", "bg"},
    {"Catalan", "ca"},   {"Chinese", "zh"},    {"Czech", "cs"},        {"Danish", "da"},     {"Dutch", "nl"},
    {"English", "en"},   {"Estonian", "et"},   {"Faroese", "fo"},      {"Finnish", "fi"},    {"French", "fr"},
    {"German", "de"},    {"Greek", "el"},      {"Hebrew", "he"},       {"Hungarian", "hu"},  {"Icelandic", "is"},
    {"Indonesian", "id"}, {"Italian", "it"},   {"Japanese", "ja"},     {"Korean", "ko"},     {"Latvian", "lv"},
    {"Lithuanian", "lt"}, {"Norwegian", "no"}, {"Polish", "pl"},       {"Portuguese", "pt"}, {"Romanian", "ro"},
    {"Russian", "ru"},   {"SerboCroatian", "sh"}, {"Slovak", "sk"},    {"Slovenian", "sl"},  {"Spanish", "es"},
    {"Swedish", "sv"},   {"Thai", "th"},       {"Turkish", "tr"},      {"Ukrainian", "uk"},  {"Vietnamese", "vi"},
    {"ChineseSimplified", ""}, {"ChineseTraditional", ""}, {"Unknown", ""},
};
// 43 rows, so 42 (Unknown) is the last index accepted and 43 is out of range.
constexpr int kCount = static_cast<int>(sizeof(kLanguages) / sizeof(kLanguages[0]));

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

std::string_view LanguageName(SystemLanguage language) {
    const int index = static_cast<int>(language);
    return index >= 0 && index < kCount ? kLanguages[index].name : "Unknown";
}

std::optional<std::string_view> LanguageCode(SystemLanguage language) {
    const int index = static_cast<int>(language);
    if (index < 0 || index >= kCount || !*kLanguages[index].code) return std::nullopt;
    return std::string_view(kLanguages[index].code);
}

std::optional<SystemLanguage> ParseLanguage(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (name == kLanguages[i].name) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

// Tries the whole text as a name first, then the part before the first separator as a code.
// "de_AT.UTF-8" becomes "de_at.utf-8", its head is "de", and row 15 gives German. The region is
// dropped, so "zh-TW" gives Chinese, not ChineseTraditional.
std::optional<SystemLanguage> LanguageFromCode(std::string_view code) {
    const std::string lower = Lower(code);
    for (int i = 0; i < kCount; ++i)
        if (lower == Lower(kLanguages[i].name)) return static_cast<SystemLanguage>(i);
    // "de_AT.UTF-8" and "de-AT" name German.
    const std::string_view head = std::string_view(lower).substr(0, lower.find_first_of("_-.@"));
    // Without this check an empty head would equal the empty code of ChineseSimplified and return
    // that language.
    if (head.size() != 2) return std::nullopt;
    for (int i = 0; i < kCount; ++i)
        if (head == kLanguages[i].code) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

}  // namespace cascade
