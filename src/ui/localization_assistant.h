// LocalizationAssistant: the phrase table of the current language and the choice of language. Every
// text the player reads is looked up here by key:
//
//   const std::string title = LocalizationAssistant::Get("no-more-moves/title");
//
// A key without a phrase shows as itself (it is added to the table and logged once); with no
// assistant in the world (headless tools, small test worlds) every key shows as itself.
//
// Phrases live in data/Languages/<language name>.xml: every "phrase" child of the root element adds
// one entry, the value of its first attribute the key and of its second the text (attributes are
// taken by position); a later entry replaces an earlier one with the same key.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/singleton_assistant.h"
#include "platform/scene/part_class.h"
#include "ui/system_language.h"

namespace cascade {

class LocalizationAssistant : public SingletonAssistant<LocalizationAssistant> {
    CASCADE_PART(LocalizationAssistant)
public:
    using PhraseTable = std::unordered_map<std::string, std::string>;
    // The preference key holding the player's language, by name.
    static constexpr const char* kLanguageKey = "Language";

    // Authored: the shipped languages by name, in the order the selector steps through them.
    std::vector<std::string> languages;
    std::string default_language = "English";
    bool use_system_language_by_default = true;

    SystemLanguage current_language = SystemLanguage::English;
    PhraseTable phrases;

    // The phrase for `key` in the running world's language (the key itself when there is none).
    static std::string Get(std::string_view key);
    // The phrase for `key`; a missing one becomes the key itself, logged the first time.
    const std::string& operator[](std::string_view key);
    // Sets one phrase of the loaded table.
    void Set(std::string_view key, std::string text) { phrases[std::string(key)] = std::move(text); }

    // Makes `language` current, stores its name under kLanguageKey and loads its phrases. Labels are
    // not refreshed by this alone (LanguageSelector does that).
    void LearnLanguage(SystemLanguage language);
    // The phrases of data/Languages/<name>.xml; an empty table when the file is missing, empty or
    // broken (the last is logged).
    static PhraseTable Load(SystemLanguage language);
    // The phrases of one phrase document; `name` names it in the log.
    static PhraseTable Parse(std::string_view xml, std::string_view name);

    // The authored list as languages (names that are no language are left out, with a warning).
    std::vector<SystemLanguage> Languages() const;

    // Where the device's language comes from, by name: the environment by default; tests replace it.
    static std::function<std::string()>& systemLanguage();

protected:
    // Chooses the language: the stored one, else the device's (or the default), else English, else
    // the first listed; then learns it.
    void OnCreate() override;
};

}  // namespace cascade
