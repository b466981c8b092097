/*
 * Picks a language at creation, loads its phrases from an XML resource and answers lookups by key.
 * OnCreate and the language selector both go through LearnLanguage, which stores the choice and
 * replaces the whole table. Missing or unreadable phrases give an empty table rather than an
 * exception, and lookups then fall back to the keys.
 */
#include "ui/localization_assistant.h"

#include <algorithm>
#include <optional>

#include <pugixml.hpp>

#include "core/xml_depth.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "platform/resources/resources.h"
#include "platform/scene/world_state.h"

namespace cascade {

CASCADE_REGISTER_PART(LocalizationAssistant, Part, [](auto& fields) {
    fields.Add("languages", &LocalizationAssistant::languages)
        .Add("default_language", &LocalizationAssistant::default_language)
        .Add("use_system_language_by_default", &LocalizationAssistant::use_system_language_by_default);
})

namespace {

// Kept in the world's state, so replacing the source in one world leaves the others as they are.
struct LocalizationState {
    std::function<std::string()> systemLanguage = [] { return Application::SystemLanguage(); };
};

bool Contains(const std::vector<SystemLanguage>& list, SystemLanguage language) {
    return std::find(list.begin(), list.end(), language) != list.end();
}

}  // namespace

std::function<std::string()>& LocalizationAssistant::systemLanguage() {
    return WorldState::Of<LocalizationState>().systemLanguage;
}

// Returns a copy, which stays valid after the table is replaced.
std::string LocalizationAssistant::Get(std::string_view key) {
    LocalizationAssistant* assistant = main();
    return assistant ? (*assistant)[key] : std::string(key);
}

// The reference points into `phrases`: later insertions leave it valid, but the next LearnLanguage
// replaces the table and ends it.
const std::string& LocalizationAssistant::operator[](std::string_view key) {
    const auto found = phrases.find(std::string(key));
    if (found != phrases.end()) return found->second;
    // Kept in the table, so the key is shown (and logged) once until the next language loads.
    Log::Warning("no {} phrase for the key \"{}\": the key is shown", LanguageName(current_language), key);
    return phrases.emplace(std::string(key), std::string(key)).first->second;
}

std::vector<SystemLanguage> LocalizationAssistant::Languages() const {
    std::vector<SystemLanguage> list;
    for (const std::string& name : languages) {
        const std::optional<SystemLanguage> language = ParseLanguage(name);
        if (!language) Log::Warning("LocalizationAssistant: \"{}\" is no language; it is left out", name);
        else if (!Contains(list, *language)) list.push_back(*language);
    }
    return list;
}

void LocalizationAssistant::OnCreate() {
    std::vector<SystemLanguage> list = Languages();
    // An empty list is an authoring slip; the game then speaks English (or shows keys).
    if (list.empty()) list.push_back(SystemLanguage::English);

    PreferenceStore& store = Preferences::store();
    std::optional<SystemLanguage> chosen;
    if (const std::optional<std::string> stored = store.GetString(kLanguageKey)) {
        // A stored name that does not parse leaves `chosen` empty; the device's language is not
        // asked for in that case, and the choice falls to the listed languages below.
        chosen = ParseLanguage(*stored);
        if (!chosen) Log::Warning("the stored language \"{}\" is no language; another is chosen", *stored);
    } else {
        // The first pair of parentheses fetches the replaceable function, the second calls it.
        const std::string wanted = use_system_language_by_default ? systemLanguage()() : default_language;
        chosen = ParseLanguage(wanted).value_or(SystemLanguage::Unknown);
        store.SetString(kLanguageKey, LanguageName(*chosen));
    }
    SystemLanguage language = chosen.value_or(SystemLanguage::Unknown);
    // A stored German with English and French listed becomes English; with French and Italian
    // listed it becomes French. front() has an element because an empty list was given English
    // above.
    if (!Contains(list, language)) language = SystemLanguage::English;
    if (!Contains(list, language)) language = list.front();
    LearnLanguage(language);
}

// The name is stored before the phrases load, so the choice is kept even if the table comes out
// empty. At creation this also overwrites a stored name that was invalid or not listed.
void LocalizationAssistant::LearnLanguage(SystemLanguage language) {
    current_language = language;
    Preferences::store().SetString(kLanguageKey, LanguageName(language));
    // Replaces everything, including phrases added through Set and the keys kept for missing
    // phrases.
    phrases = Load(language);
    Log::Debug("language {}: {} phrases", LanguageName(language), phrases.size());
}

LocalizationAssistant::PhraseTable LocalizationAssistant::Load(SystemLanguage language) {
    const std::string path = "Languages/" + std::string(LanguageName(language));
    std::optional<std::string> text;
    try {
        text = Resources::TryLoadText(path);
    } catch (const std::exception& e) {
        // After a read error `text` stays empty, so the error takes the same way out as a missing
        // file.
        Log::Error("the phrases of {} cannot be read: {}", LanguageName(language), e.what());
    }
    if (!text || text->empty()) return {};
    return Parse(*text, path);
}

LocalizationAssistant::PhraseTable LocalizationAssistant::Parse(std::string_view xml, std::string_view name) {
    PhraseTable table;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        Log::Error("{}:{}: the phrases are not XML ({}); every text shows its key", name,
                   LineOfOffset(xml, parsed.offset), parsed.description());
        return table;
    }
    for (pugi::xml_node phrase : document.document_element().children("phrase")) {
        const pugi::xml_attribute key = phrase.first_attribute();
        // On a phrase without attributes `key` is a null handle; pugixml then returns another null
        // handle here, so the one check below covers both.
        const pugi::xml_attribute text = key.next_attribute();
        if (!key || !text) {
            Log::Warning("{}:{}: a phrase needs a key and a text; it is left out", name,
                         LineOfOffset(xml, phrase.offset_debug()));
            continue;
        }
        // An attribute that is present but empty passes the check, so such a phrase shows as empty
        // text and not as its key.
        table[key.value()] = text.value();
    }
    return table;
}

}  // namespace cascade
